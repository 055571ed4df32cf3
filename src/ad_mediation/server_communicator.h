// The two HTTP exchanges with the mediation back end: the start-up fetch of the app's configuration
// (bounded by a deadline) and the push of the whole configuration.
//
// Settings: LINK_BASE (the back end's base address, ending in "/"), MEDIATION_CA_FILE (an extra
// trusted root for a back end with its own certificate) and MEDIATION_PUSH_TOKEN (the secret the
// back end asks of a push). Plain http:// is only used towards this machine; anything else must be
// https://, since the push carries the network keys.
#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

class HttpRequest;

namespace FennockStudio {

// A push that did not reach the back end or that it refused.
class ServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ServerCommunicator {
 public:
  static constexpr const char* DEFAULT_LINK_BASE = "http://127.0.0.1:8377/";
  static constexpr double SERVER_REQUEST_TIME_OUT = 4.0;

  // The back end's base address from the settings.
  static std::string LINK_BASE();

  // Fetches the app's configuration; empty text when nothing usable arrived (unreachable back end,
  // an error status, or a reply not complete by the deadline). Blocks: the game itself polls a
  // NetworkIdsFetch instead, which works where nothing may block (the browser).
  static std::string GetNetworkIdsJson(const std::string& bundleId, const std::string& platform);
  // Pushes the configuration document as the form field "data"; returns the back end's reply.
  // Throws ServerError on a transport failure or an error status.
  static std::string SyncAppWithServer(const std::string& appDataJson);
};

// The start-up fetch of the configuration, in flight. Done() waits for the reply as long as the
// platform lets a thread wait, up to the deadline (a desktop: until the outcome is known, in the
// same call; the browser: not at all, so it is asked again in a later frame) and says whether the
// outcome is known; reply() is then what GetNetworkIdsJson returns.
class NetworkIdsFetch {
 public:
  NetworkIdsFetch(const std::string& bundleId, const std::string& platform);
  ~NetworkIdsFetch();
  bool Done();
  const std::string& reply() const { return reply_; }

 private:
  void Finish();
  std::unique_ptr<HttpRequest> request_;
  std::chrono::steady_clock::time_point deadline_;
  bool done_ = false;
  std::string reply_;
};

}  // namespace FennockStudio

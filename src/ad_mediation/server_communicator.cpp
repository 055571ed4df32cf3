#include "ad_mediation/server_communicator.h"

#include <algorithm>
#include <chrono>

#include "ad_mediation/secret_redaction.h"
#include "platform/http/http_client.h"
#include "platform/http/http_request.h"
#include "platform/core/log.h"
#include "platform/storage/settings.h"

namespace FennockStudio {
namespace {
constexpr const char* kDownloadFailed = "ERROR: Couldn't download the json. ";

// Plain http:// only to this machine: the push carries the keys and the token.
bool SafeBase(const std::string& base) { return HttpClient::IsHttps(base) || HttpClient::IsPlainLoopback(base); }

HttpOptions Options(double timeout) {
  HttpOptions o;
  o.timeoutSeconds = timeout;
  o.caFile = AppSettings::Get("MEDIATION_CA_FILE");
  o.maxBodyBytes = 1u << 20;
  return o;
}
}  // namespace

std::string ServerCommunicator::LINK_BASE() {
  std::string base = AppSettings::Get("LINK_BASE", DEFAULT_LINK_BASE);
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

std::string ServerCommunicator::GetNetworkIdsJson(const std::string& bundleId, const std::string& platform) {
  const std::string base = LINK_BASE();
  if (!SafeBase(base)) {
    Debug::Log(std::string(kDownloadFailed) + "The back-end address must start with https:// (plain http only to this machine)");
    return "";
  }
  const std::string url = base + "api/fetch-app-data.php?b_id=" + HttpClient::UrlEncode(bundleId) +
                          "&platform=" + HttpClient::UrlEncode(platform);
  const auto sent = std::chrono::steady_clock::now();
  auto request = HttpRequest::Get(url, Options(SERVER_REQUEST_TIME_OUT));
  const auto deadline = sent + std::chrono::duration<double>(SERVER_REQUEST_TIME_OUT);
  while (!request->isDone()) {
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    request->WaitFor(std::min(left, 0.05));
  }
  // The transfer carries the same time-out, so either side may notice the deadline first.
  if (!request->isDone() || request->response().timedOut) {
    Debug::Log("========== TIME OUT FETCHING JSON ==========");
    // Whatever part of the body has arrived is not the document: a cut-off reply counts as none.
    request.reset();
    Debug::Log(std::string(kDownloadFailed) + "No complete reply within " + std::to_string(static_cast<int>(SERVER_REQUEST_TIME_OUT)) + " s");
    return "";
  }
  const HttpResponse r = request->response();
  request.reset();
  if (!r.ok() || r.body.empty()) {
    Debug::Log(std::string(kDownloadFailed) + (r.error.empty() ? "The reply has no body" : r.error));
    return "";
  }
  Debug::Log(SecretRedaction::Redact(r.body));
  return r.body;
}

std::string ServerCommunicator::SyncAppWithServer(const std::string& appDataJson) {
  const std::string base = LINK_BASE();
  if (!SafeBase(base)) throw ServerError("The back-end address must start with https:// (plain http only to this machine)");
  HttpOptions o = Options(30.0);
  o.bearerToken = AppSettings::Get("MEDIATION_PUSH_TOKEN");
  HttpClient client(o);
  const HttpResponse r = client.PostForm(base + "api/push-app-data.php", {{"data", appDataJson}});
  if (r.transportError) throw ServerError("The push did not reach the back end: " + r.error);
  if (!r.ok()) throw ServerError("The back end refused the push: " + r.error + " " + r.body);
  Debug::Log(r.body);
  return r.body;
}

}  // namespace FennockStudio

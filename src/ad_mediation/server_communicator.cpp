/*
 * Talks to the back end in two ways: a fetch bounded by a deadline and a blocking form post. Both
 * build their address on LINK_BASE and give up before any request is made if SafeBase rejects it.
 * They report failure differently: the fetch logs it and leaves an empty reply, while the push
 * throws ServerError. The constructor of NetworkIdsFetch starts the request, Done waits or polls,
 * and Finish settles the outcome; reply() has its final value only after Done has returned true.
 */
#include "ad_mediation/server_communicator.h"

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
  // 1u << 20 is 1,048,576, so the body limit is one mebibyte.
  o.maxBodyBytes = 1u << 20;
  return o;
}
}  // namespace

std::string ServerCommunicator::LINK_BASE() {
  std::string base = AppSettings::Get("LINK_BASE", DEFAULT_LINK_BASE);
  // Callers append paths such as "api/push-app-data.php" without a leading slash, so the base has
  // to end in one.
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

std::string ServerCommunicator::GetNetworkIdsJson(const std::string& bundleId, const std::string& platform) {
  NetworkIdsFetch fetch(bundleId, platform);
  // The waiting happens inside Done, so the loop needs no body.
  while (!fetch.Done()) {
  }
  return fetch.reply();
}

NetworkIdsFetch::NetworkIdsFetch(const std::string& bundleId, const std::string& platform) {
  const std::string base = ServerCommunicator::LINK_BASE();
  if (!SafeBase(base)) {
    Debug::Log(std::string(kDownloadFailed) +
               "The back-end address must start with https:// (plain http only to this machine)");
    // Done then returns true without touching request_, which stays null on this path.
    done_ = true;
    return;
  }
  const std::string url = base + "api/fetch-app-data.php?b_id=" + HttpClient::UrlEncode(bundleId) +
                          "&platform=" + HttpClient::UrlEncode(platform);
  const double timeout = ServerCommunicator::SERVER_REQUEST_TIME_OUT;
  // The steady clock keeps a change of the system time from stretching or shortening the wait. The
  // cast is needed because fractional seconds do not convert implicitly to the clock's own ticks.
  deadline_ = std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeout));
  request_ = HttpRequest::Get(url, Options(timeout));
}

NetworkIdsFetch::~NetworkIdsFetch() = default;

bool NetworkIdsFetch::Done() {
  if (done_) return true;
  // The extra millisecond makes it likely that the deadline has really passed when the wait
  // returns false, so that Finish runs in this same call.
  const double left = std::chrono::duration<double>(deadline_ - std::chrono::steady_clock::now()).count();
  // A platform whose threads may not wait (the browser) returns at once: a later frame asks again.
  if (left > 0 && !request_->WaitFor(left + 0.001) && std::chrono::steady_clock::now() < deadline_) return false;
  Finish();
  return true;
}

void NetworkIdsFetch::Finish() {
  done_ = true;
  const double timeout = ServerCommunicator::SERVER_REQUEST_TIME_OUT;
  // The transfer carries the same time-out, so either side may notice the deadline first.
  if (!request_->isDone() || request_->response().timedOut) {
    Debug::Log("========== TIME OUT FETCHING JSON ==========");
    // Whatever part of the body has arrived is not the document: a cut-off reply counts as none.
    request_.reset();
    Debug::Log(std::string(kDownloadFailed) + "No complete reply within " + std::to_string(static_cast<int>(timeout)) +
               " s");
    return;
  }
  // Copied out before the request that holds it is destroyed.
  const HttpResponse r = request_->response();
  request_.reset();
  if (!r.ok() || r.body.empty()) {
    Debug::Log(std::string(kDownloadFailed) + (r.error.empty() ? "The reply has no body" : r.error));
    return;
  }
  // Only the logged text is redacted; reply_ keeps the body exactly as it came.
  Debug::Log(SecretRedaction::Redact(r.body));
  reply_ = r.body;
}

std::string ServerCommunicator::SyncAppWithServer(const std::string& appDataJson) {
  const std::string base = LINK_BASE();
  if (!SafeBase(base))
    throw ServerError("The back-end address must start with https:// (plain http only to this machine)");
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

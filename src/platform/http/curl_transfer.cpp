/*
 * Prepares a libcurl easy handle for one transfer and turns its outcome into an HttpResponse.
 * Configure binds a caller-owned sink to the handle, Write fills that sink while the transfer
 * runs, and Finish reads the status, error and body afterwards. The sink and the header list must
 * therefore outlive the transfer.
 */
#include "platform/http/curl_transfer.h"

#include <curl/curl.h>

#include <mutex>

namespace curl_transfer {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {
size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  // Checked before appending, so the body never passes the limit: with 8 of 10 bytes stored, a
  // chunk of 3 is refused whole.
  if (sink->body.size() + n > sink->limit) {
    sink->overflow = true;
    return 0;  // ends the transfer with a write error
  }
  sink->body.append(data, n);
  return n;
}
long Millis(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0; }
}  // namespace

void Configure(CURL* h, const std::string& url, const HttpOptions& o, Sink& sink, curl_slist** headers) {
  sink.limit = o.maxBodyBytes;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Without this libcurl may use signals for time-outs, which is unsafe when transfers run on
  // worker threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Write);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, Millis(o.timeoutSeconds));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                   Millis(o.connectTimeoutSeconds > 0 ? o.connectTimeoutSeconds : o.timeoutSeconds));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!o.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, o.caFile.c_str());
  if (!o.bearerToken.empty()) {
    *headers = curl_slist_append(*headers, ("Authorization: Bearer " + o.bearerToken).c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, *headers);
  }
}

void Finish(CURL* h, int code, Sink& sink, HttpResponse& r) {
  const auto c = static_cast<CURLcode>(code);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  // Tested before the code, since the refused write also arrives as a curl error whose text would
  // hide the cause.
  if (sink.overflow) {
    r.transportError = true;
    r.error = "the reply is longer than " + std::to_string(sink.limit) + " bytes";
  } else if (c != CURLE_OK) {
    r.transportError = true;
    r.timedOut = c == CURLE_OPERATION_TIMEDOUT;
    r.error = curl_easy_strerror(c);
  } else if (status < 200 || status >= 300) {
    r.error = "HTTP " + std::to_string(status);
  }
  // A reply with an error status such as 404 still hands over its body.
  if (!r.transportError) r.body = std::move(sink.body);
}

}  // namespace curl_transfer

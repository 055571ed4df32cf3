// Internal: the libcurl set-up shared by the request and the client.
#pragma once

#include <string>

#include "platform/http/http_response.h"

typedef void CURL;
struct curl_slist;

namespace curl_transfer {
void GlobalInit();
// Buffer a transfer writes its body into, bounded by the options.
struct Sink {
  std::string body;
  size_t limit = 0;
  bool overflow = false;
};
// Sets URL, protocols, time-outs, TLS and the body sink on an easy handle.
void Configure(CURL* h, const std::string& url, const HttpOptions& o, Sink& sink, curl_slist** headers);
// Fills the response from the finished transfer's code (a CURLcode).
void Finish(CURL* h, int code, Sink& sink, HttpResponse& r);
}  // namespace curl_transfer

// The blocking client over libcurl's easy interface; the encodings and URL checks are in http_client.cpp.
#include <curl/curl.h>

#include "platform/http/curl_transfer.h"
#include "platform/http/http_client.h"

// The global set-up must come before the first easy handle. A failed curl_easy_init leaves curl_
// null, which Perform reports as a transport error.
HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
  curl_transfer::GlobalInit();
  curl_ = curl_easy_init();
}

HttpClient::~HttpClient() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

HttpResponse HttpClient::Get(const std::string& url) { return Perform(url, nullptr); }

HttpResponse HttpClient::PostForm(const std::string& url, const Fields& fields) {
  const std::string body = FormEncode(fields);
  return Perform(url, &body);
}

// Runs one transfer to its end on the client's single handle, so two threads must not use one
// client at the same time.
HttpResponse HttpClient::Perform(const std::string& url, const std::string* postBody) {
  HttpResponse r;
  if (!curl_) {
    r.transportError = true;
    r.error = "the HTTP client could not start";
    return r;
  }
  CURL* h = static_cast<CURL*>(curl_);
  curl_easy_reset(h);  // keeps the open connection, forgets the last request's options
  curl_transfer::Sink sink;
  curl_slist* headers = nullptr;
  curl_transfer::Configure(h, url, options_, sink, &headers);
  if (postBody) {
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    // Set again because the list may have been empty until now; with a bearer token it carries
    // both headers.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so the body in PostForm must live until the
    // transfer ends.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
  }
  const CURLcode code = curl_easy_perform(h);
  curl_transfer::Finish(h, code, sink, r);
  if (headers) curl_slist_free_all(headers);
  return r;
}

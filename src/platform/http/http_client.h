// A blocking HTTP client on the calling thread: GET and form POST. One client keeps its connection
// open between requests to the same host.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http/http_response.h"

class HttpClient {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  explicit HttpClient(HttpOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpResponse Get(const std::string& url);
  // POSTs the fields as an application/x-www-form-urlencoded body.
  HttpResponse PostForm(const std::string& url, const Fields& fields);

  // Percent-encodes everything but the unreserved characters (letters, digits, "-._~").
  static std::string UrlEncode(std::string_view text);
  // name=value pairs joined by '&', both sides percent-encoded.
  static std::string FormEncode(const Fields& fields);
  // Whether the URL is plain http:// to a loopback host (127.0.0.0/8, localhost, [::1]).
  static bool IsPlainLoopback(const std::string& url);
  static bool IsHttps(const std::string& url);

 private:
  HttpResponse Perform(const std::string& url, const std::string* postBody);
  HttpOptions options_;
  void* curl_ = nullptr;
};

// Which web pages may call the API from another origin: the exact origins of the settings
// (`cors_origins`), none by default. An allowed origin is named back in
// Access-Control-Allow-Origin; any other gets no CORS header at all, so a browser keeps the reply
// from its page. An Origin is never reflected unless it is on the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <httplib.h>

namespace mediation {

class CorsPolicy {
 public:
  explicit CorsPolicy(std::vector<std::string> origins) : origins_(std::move(origins)) {}

  bool enabled() const { return !origins_.empty(); }
  bool Allows(std::string_view origin) const;
  // The request's one Origin when it is allowed; "" otherwise (none, two, or another).
  std::string AllowedOrigin(const httplib::Request& req) const;

  // For a reply of a route open to other origins: "Vary: Origin" whenever any origin is allowed
  // (a shared cache must keep the replies apart), and Access-Control-Allow-Origin for an
  // allowed one.
  void Decorate(const httplib::Request& req, httplib::Response& res) const;
  // The answer to a preflight (OPTIONS) for a route taking `methods` (comma-separated) with the
  // request headers `headers`: 200 with the CORS headers for an allowed origin asking for one of
  // the methods, and "" returned; otherwise the status set without any CORS header (403 for
  // another origin or method, 400 for an OPTIONS that is not a preflight) and the refusal's text.
  std::string Preflight(const httplib::Request& req, httplib::Response& res, std::string_view methods,
                        std::string_view headers) const;

  // Whether a text is an origin as a browser sends it: "http" or "https", "://", a lower-case
  // host name or address, an optional port, nothing after ("https://play.example.com:8443").
  static bool IsOrigin(std::string_view text);

 private:
  std::vector<std::string> origins_;
};

}  // namespace mediation

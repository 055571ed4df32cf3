/*
 * Decides which cross-origin requests get CORS headers, by comparing the Origin header with a
 * fixed list. AllowedOrigin is the one gate: Decorate uses it for ordinary replies and Preflight
 * for OPTIONS, and both name an origin only when it returns one. IsOrigin stands apart and checks
 * the syntax of an origin text without consulting the list.
 */
#include "cors_policy.h"

#include <algorithm>

namespace mediation {
namespace {

// Whether a comma-separated list of method names holds `method` exactly.
bool ListHolds(std::string_view list, std::string_view method) {
  // Takes one item per pass and trims spaces around it: "GET, POST" gives "GET", then " POST" cut
  // to "POST". The comparison is case-sensitive, so "post" is not found.
  while (!list.empty()) {
    const size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item == method) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

bool CorsPolicy::Allows(std::string_view origin) const {
  return std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

std::string CorsPolicy::AllowedOrigin(const httplib::Request& req) const {
  // Two Origin headers are refused even if one is on the list, since it would be unclear which one
  // counts.
  if (!enabled() || req.get_header_value_count("Origin") != 1) return "";
  std::string origin = req.get_header_value("Origin");
  return Allows(origin) ? origin : "";
}

void CorsPolicy::Decorate(const httplib::Request& req, httplib::Response& res) const {
  if (!enabled()) return;
  const std::string origin = AllowedOrigin(req);
  if (!origin.empty()) res.set_header("Access-Control-Allow-Origin", origin);
  // Set for refused origins too, or a cache could hand a reply without the allow header to an
  // allowed origin.
  res.set_header("Vary", "Origin");
}

std::string CorsPolicy::Preflight(const httplib::Request& req, httplib::Response& res, std::string_view methods,
                                  std::string_view headers) const {
  if (!req.has_header("Origin") || !req.has_header("Access-Control-Request-Method")) {
    res.status = 400;
    return "OPTIONS here is a CORS preflight: it needs Origin and Access-Control-Request-Method";
  }
  const std::string origin = AllowedOrigin(req);
  // With an empty list AllowedOrigin gives "", so a disabled policy answers 403 here.
  if (origin.empty() || !ListHolds(methods, req.get_header_value("Access-Control-Request-Method"))) {
    res.status = 403;
    return "this origin may not call this route";
  }
  res.status = 200;  // not 204: cpp-httplib would send a Content-Length with it
  res.set_header("Access-Control-Allow-Origin", origin);
  res.set_header("Access-Control-Allow-Methods", std::string(methods));
  res.set_header("Access-Control-Allow-Headers", std::string(headers));
  res.set_header("Access-Control-Max-Age", "600");
  res.set_header("Vary", "Origin");
  return "";
}

bool CorsPolicy::IsOrigin(std::string_view text) {
  std::string_view rest;
  if (text.substr(0, 7) == "http://")
    rest = text.substr(7);
  else if (text.substr(0, 8) == "https://")
    rest = text.substr(8);
  else
    return false;
  size_t hostEnd;
  if (!rest.empty() && rest.front() == '[') {  // an IPv6 address
    hostEnd = rest.find(']');
    // At least two characters must stand between the brackets: "[::]" has its ']' at index 3 and
    // passes, "[:]" at 2 does not.
    if (hostEnd == std::string_view::npos || hostEnd < 3) return false;
    for (const char c : rest.substr(1, hostEnd - 1))
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.')) return false;
    ++hostEnd;
  } else {
    hostEnd = std::min(rest.find(':'), rest.size());
    if (hostEnd == 0) return false;
    for (const char c : rest.substr(0, hostEnd))
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '.')) return false;
  }
  const std::string_view port = rest.substr(hostEnd);
  if (port.empty()) return true;
  // The port still has its colon, so sizes 2 to 6 mean one to five digits, too few to overflow
  // value. A leading 0 is refused, and port 0 with it.
  if (port.front() != ':' || port.size() < 2 || port.size() > 6 || port[1] == '0') return false;
  long value = 0;
  for (const char c : port.substr(1)) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= 65535;
}

}  // namespace mediation

/*
 * Encodes text for URLs and form bodies, and classifies URLs by scheme and host without touching
 * the network. FormEncode builds on UrlEncode, while IsPlainLoopback cuts out the host with HostOf
 * before comparing it. No state is kept between calls.
 */
#include "platform/http/http_client.h"

#include <cctype>

std::string HttpClient::UrlEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first: a space (0x20) becomes %20, and the two UTF-8 bytes of é become
      // %C3%A9.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string HttpClient::FormEncode(const Fields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // After one pair the text holds at least '=', so even an empty name and value are followed by
    // '&'.
    if (!out.empty()) out += '&';
    out += UrlEncode(name);
    out += '=';
    out += UrlEncode(value);
  }
  return out;
}

namespace {
// The host part of scheme://host[:port]/..., brackets kept for IPv6.
std::string HostOf(const std::string& url, size_t schemeLength) {
  const size_t start = schemeLength;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  // An address without its closing bracket gives an empty host, since npos + 1 is 0.
  if (!authority.empty() && authority[0] == '[') return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}
// The prefix must be lower case, as only s is lowered.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool HttpClient::IsHttps(const std::string& url) { return StartsWithNoCase(url, "https://"); }

bool HttpClient::IsPlainLoopback(const std::string& url) {
  if (!StartsWithNoCase(url, "http://")) return false;
  const std::string host = HostOf(url, 7);
  if (host == "localhost" || host == "[::1]") return true;
  if (host.rfind("127.", 0) != 0) return false;
  // Only a dotted IPv4 address: "127.example.com" is not loopback.
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3;
}

/*
 * Works on views into the receive buffer and hands views back, so that buffer must outlive
 * whatever the callers keep. ScanHead runs as bytes arrive and reports when the head is whole or
 * breaks a cap. A whole head can then go to ParseFastGet, which takes a plain GET or answers
 * false. RequestLineForLog needs no complete head and copes with whatever part of the first line
 * is there.
 */
#include "request_head.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace mediation {
namespace {

bool IsTchar(unsigned char c) { return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr; }

// Folds `name` alone, so `lower` has to be given in lower case.
bool NameIs(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != lower[i]) return false;
  return true;
}

std::string_view Trimmed(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

}  // namespace

HeadScan ScanHead(std::string_view input, size_t lineCap, size_t headCap, size_t& scanned) {
  HeadScan r;
  // The request line counts with its line end, as cpp-httplib counts it.
  if (input.substr(0, lineCap).find('\n') == std::string_view::npos && input.size() >= lineCap) {
    r.state = HeadScan::State::LineTooLong;
    return r;
  }
  // Steps back three bytes because the four-byte end may straddle two reads: with 100 bytes
  // scanned the search resumes at 97, where "\r\n\r" may already be waiting for its "\n".
  const size_t end = input.find("\r\n\r\n", scanned >= 3 ? scanned - 3 : 0);
  if (end == std::string_view::npos) {
    scanned = input.size();
    if (input.size() > headCap) r.state = HeadScan::State::TooLarge;
    return r;
  }
  r.length = end + 4;
  r.state = r.length > headCap ? HeadScan::State::TooLarge : HeadScan::State::Complete;
  return r;
}

// Needs the exact bytes of a Complete head, as the searches for line ends count on finding one.
// After false, `req` may be half filled.
bool ParseFastGet(std::string_view v, FastRequest& req, bool& close) {
  if (v.substr(0, 4) != "GET ") return false;
  const size_t lineEnd = v.find("\r\n");
  constexpr std::string_view kVersion = " HTTP/1.1";
  // For "GET / HTTP/1.1" the line ends at 14, the version starts at 5 and the target is the one
  // byte at 4.
  if (lineEnd < 4 + kVersion.size() || v.substr(lineEnd - kVersion.size(), kVersion.size()) != kVersion) return false;
  req.target = v.substr(4, lineEnd - kVersion.size() - 4);
  if (req.target.empty() || req.target[0] != '/' || req.target.size() > 8192) return false;
  for (const char c : req.target)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  close = false;
  req.hasIfNoneMatch = req.hasOrigin = false;
  // The last header's CRLF touches the blank line's, so the loop stops when `at` lands on it.
  const size_t end = v.size() - 2;  // the blank line's CRLF
  for (size_t at = lineEnd + 2; at < end;) {
    const size_t eol = v.find("\r\n", at);
    const std::string_view line = v.substr(at, eol - at);
    at = eol + 2;
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos || line.size() > 8192) return false;
    const std::string_view name = line.substr(0, colon);
    for (const char c : name)
      if (!IsTchar(static_cast<unsigned char>(c))) return false;
    const std::string_view raw = line.substr(colon + 1);
    for (const char c : raw)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) return false;
    const std::string_view value = Trimmed(raw);
    if (NameIs(name, "content-length")) {
      if (value != "0") return false;
    } else if (NameIs(name, "transfer-encoding") || NameIs(name, "expect")) {
      return false;
    } else if (NameIs(name, "connection")) {
      if (value == "close") close = true;  // cpp-httplib's test, letter for letter
    } else if (NameIs(name, "if-none-match") && !req.hasIfNoneMatch) {
      req.ifNoneMatch = value;
      req.hasIfNoneMatch = true;
    } else if (NameIs(name, "origin")) {
      if (req.hasOrigin) return false;  // two origins: the route decides (and allows neither)
      req.origin = value;
      req.hasOrigin = true;
    }
  }
  return true;
}

void RequestLineForLog(std::string_view input, std::string_view& method, std::string_view& path) {
  const std::string_view line = input.substr(0, input.find_first_of("\r\n"));
  const size_t space = line.find(' ');
  // Without a space yet, npos loses to 16 and the method is what has arrived, cut there.
  method = line.substr(0, std::min<size_t>(space, 16));
  path = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  path = path.substr(0, std::min(path.find_first_of(" ?"), size_t{256}));
}

}  // namespace mediation

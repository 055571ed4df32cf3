// What the server reads from a request before it is routed: where its head (request line and
// headers) ends and whether it stays within the caps, and the simple GET the hot path may answer
// from memory. Pure functions over the bytes received so far, so the event loop can run them on
// every read without copying.
#pragma once

#include <cstddef>
#include <string_view>

namespace mediation {

struct HeadScan {
  enum class State {
    Partial,      // no end of the head yet, and within the caps
    Complete,     // `length` bytes: request line, headers and the blank line
    LineTooLong,  // the request line is over the line cap (414)
    TooLarge,     // the head is over the head cap (400)
  };
  State state = State::Partial;
  size_t length = 0;
};

// Looks for the end of the head ("\r\n\r\n") in `input`, which starts at a request's first byte.
// `scanned` carries how far an earlier call on the same request got, so that a head dripping in
// byte by byte is scanned once; reset it to 0 for the next request.
HeadScan ScanHead(std::string_view input, size_t lineCap, size_t headCap, size_t& scanned);

// The hot path's request: a "GET <target> HTTP/1.1" head with no body, no Expect and no header
// line that cpp-httplib would refuse.
struct FastRequest {
  std::string_view target;       // path and query, as sent
  std::string_view ifNoneMatch;  // the first If-None-Match header's value
  bool hasIfNoneMatch = false;
  std::string_view origin;  // the Origin header's value
  bool hasOrigin = false;
};

// Parses a complete head for the hot path; false for anything it is not sure of (the request then
// goes to cpp-httplib's routing). `close` is set when the client asked to close.
bool ParseFastGet(std::string_view head, FastRequest& req, bool& close);

// The method and the path (without the query) of a head's first line, as far as they arrived:
// for the access-log line of a request refused before it was parsed.
void RequestLineForLog(std::string_view input, std::string_view& method, std::string_view& path);

}  // namespace mediation

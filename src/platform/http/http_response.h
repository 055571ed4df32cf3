// The outcome of one HTTP exchange.
#pragma once

#include <string>

struct HttpResponse {
  long status = 0;    // HTTP status; 0 when no reply arrived
  std::string body;   // the reply's body (empty on a transport error)
  std::string error;  // the transport error text, or "HTTP <status>" for an error status
  bool transportError = false;
  bool timedOut = false;  // the transfer hit its time-out
  bool ok() const { return !transportError && status >= 200 && status < 300; }
};

// How a request is made. Peer and host checks of HTTPS are always on; caFile adds a trusted root
// (a local back end with its own certificate).
struct HttpOptions {
  double timeoutSeconds = 0;         // whole transfer; 0 = none
  double connectTimeoutSeconds = 0;  // 0 = the transfer's time-out
  std::string caFile;
  std::string bearerToken;         // sent as "Authorization: Bearer ..." when set
  size_t maxBodyBytes = 8u << 20;  // a longer reply is a transport error
};

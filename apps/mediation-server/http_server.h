// The back end's HTTP(S) server: cpp-httplib's request parsing and routing, over connections this
// class runs itself so that
//   - a whole request (request line, headers and body) must arrive within one deadline, however
//     slowly its bytes drip in (cpp-httplib's own time-out bounds each read, not the request);
//   - the request line and headers are capped in bytes, and a body may only be read after a
//     handler allowed it (AllowBody), up to what it allowed;
//   - a connection is served by a pool that grows to `maxThreads` and shrinks when idle, so that
//     slow or idle kept-alive clients do not hold every worker;
//   - replies are written with one send per response (headers and body in one buffer), reads go
//     to the socket only when the buffer is empty, and TCP_NODELAY is on;
//   - keep-alive lasts `keepAliveMaxRequests` requests (cpp-httplib's default is 5).
// HTTPS is done here too (OpenSSL, non-blocking, under the same deadlines).
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

typedef struct ssl_ctx_st SSL_CTX;

namespace mediation {

struct ConnectionLimits {
  std::chrono::milliseconds requestTimeout{10000};    // from the first byte (or the accept) to the whole body
  std::chrono::milliseconds keepAliveTimeout{5000};   // idle time allowed between two requests
  std::chrono::milliseconds writeTimeout{10000};      // to send one reply
  size_t keepAliveMaxRequests = 10000;                // requests on one connection
  size_t headerBytes = 64 * 1024;                     // request line and headers
  size_t maxThreads = 1024;                           // connections served at once
  size_t idleThreads = 8;                             // workers kept when idle
};

// The hot path. A "GET <target> HTTP/1.1" request whose request line and headers are all in the
// connection's read buffer, without a body, Expect or a header line cpp-httplib would refuse,
// goes to the fast handler before cpp-httplib parses anything. The handler answers with a cached
// document (200, or 304 for a matching If-None-Match) or declines; a declined request is served
// by cpp-httplib's routing like any other, so the handler only takes the cases it is sure of.
struct FastRequest {
  std::string_view target;       // path and query, as sent
  std::string_view ifNoneMatch;  // the first If-None-Match header's value
  bool hasIfNoneMatch = false;
};
struct FastReply {
  int status = 200;  // 200 or 304
  std::string_view cacheControl, contentType, etag, body;
  std::shared_ptr<const void> hold;  // keeps the views alive while the reply is written
};
using FastGetHandler = std::function<bool(const FastRequest&, FastReply&)>;
// One access-log line: method, path without query, status.
using FastLogger = std::function<void(std::string_view method, std::string_view path, int status)>;

class MediationHttpServer : public httplib::Server {
 public:
  // tls: a server context with certificate and key, or null for plain HTTP. Takes ownership.
  MediationHttpServer(ConnectionLimits limits, SSL_CTX* tls);
  ~MediationHttpServer() override;

  // Loads a PEM certificate (chain) and key; null with `error` set when they cannot be used.
  static SSL_CTX* LoadTls(const std::string& certFile, const std::string& keyFile, std::string& error);

  // From a handler, for the request it serves: the body may be read, up to `bytes` of it
  // (transfer framing included).
  static void AllowBody(size_t bytes);
  // From a handler: the connection closes after this reply (for a reply sent before the body was
  // read). Unread input is drained for a moment first, so that the client sees the reply.
  static void CloseAfterReply();

  // After bind_to_port: a listen backlog of SOMAXCONN (cpp-httplib listens with 5, so a burst of
  // connections has its SYNs dropped and retried a second later).
  void WidenBacklog();

  // Stops accepting and ends every connection's wait; safe from a signal handler.
  void Shutdown();

  size_t threadsNow() const;

  // The hot path above, and its log line (cpp-httplib's logger is not called for it).
  void SetFastGet(FastGetHandler handler, FastLogger logger) {
    fastGet_ = std::move(handler);
    fastLog_ = std::move(logger);
  }

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool ServeFast(httplib::Stream& conn, bool last, bool& close);

  ConnectionLimits limits_;
  SSL_CTX* tls_;
  FastGetHandler fastGet_;
  FastLogger fastLog_;
  std::string keepAliveHeader_;
  int stop_[2] = {-1, -1};
  class Pool;
  Pool* pool_ = nullptr;  // owned by cpp-httplib (new_task_queue), alive while listening
};

}  // namespace mediation

// The back end's HTTP(S) server: event loops that hold the connections, and cpp-httplib's request
// parsing and routing run by a pool of workers for the requests that need it.
//   - The loops (one per core the process may run on) read without blocking: a connection that
//     waits for its next request, or whose request is still arriving, costs no thread. Only a
//     request whose head (request line and headers) is complete goes to a worker, which runs
//     cpp-httplib's routing over it and hands the connection back once the reply is sent.
//   - The hot path: a cached GET (see FastRequest) is answered on the loop itself.
//   - A whole request (request line, headers and body) must arrive within one deadline, however
//     slowly its bytes drip in; the request line and headers are capped in bytes (a longer
//     request line gets 414), and a body may only be read after a handler allowed it
//     (AllowBody), up to what it allowed.
//   - Replies are written with one send per response (headers and body in one buffer; replies
//     to pipelined requests go out together), and TCP_NODELAY is on.
//   - Keep-alive lasts `keepAliveMaxRequests` requests (cpp-httplib's default is 5).
// HTTPS is done here too (OpenSSL, non-blocking, under the same deadlines).
//
// Routes are cpp-httplib's own (Get, Post, set_mount_point for static files, ...); they run on a
// worker, so a handler may block for a moment (the store's write) without holding up the loops.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "request_head.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace mediation {

class Connection;

struct ConnectionLimits {
  std::chrono::milliseconds requestTimeout{10000};   // from the first byte (or the accept) to the whole body
  std::chrono::milliseconds keepAliveTimeout{5000};  // idle time allowed between two requests
  std::chrono::milliseconds writeTimeout{10000};     // to send one reply
  size_t keepAliveMaxRequests = 10000;               // requests on one connection
  size_t requestLineBytes = 8192;                    // longer: 414 (cpp-httplib's own limit)
  size_t headerBytes = 64 * 1024;                    // request line and headers
  size_t maxThreads = 1024;                          // requests routed at once (the workers)
  size_t idleThreads = 8;                            // workers kept when idle
};

// The hot path. A complete head that ParseFastGet takes goes to the fast handler before
// cpp-httplib parses anything. The handler answers with a cached document (200, or 304 for a
// matching If-None-Match) or declines; a declined request is served by cpp-httplib's routing like
// any other, so the handler only takes the cases it is sure of.
struct FastReply {
  int status = 200;  // 200 or 304
  std::string_view cacheControl, contentType, etag, body;
  std::string_view allowOrigin;      // Access-Control-Allow-Origin, when not empty
  bool varyOrigin = false;           // Vary: Origin
  std::shared_ptr<const void> hold;  // keeps the views alive while the reply is written
};
using FastGetHandler = std::function<bool(const FastRequest&, FastReply&)>;
// One access-log line: method, path without query, status.
using AccessLogger = std::function<void(std::string_view method, std::string_view path, int status)>;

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

  // Serves the bound socket until Shutdown(); returns once every loop and worker has ended.
  // `serving` is called once every loop runs. (Instead of listen_after_bind, which would serve a
  // connection per thread.)
  void Serve(const std::function<void()>& serving = {});
  // Stops serving; safe from a signal handler.
  void Shutdown();

  // The hot path above.
  void SetFastGet(FastGetHandler handler) { fastGet_ = std::move(handler); }
  // The access log of what cpp-httplib's logger does not see: the hot path's replies and the
  // refusals made before a request is routed.
  void SetAccessLog(AccessLogger logger) { accessLog_ = std::move(logger); }

 private:
  class Loop;
  class Pool;
  class RequestStream;

  // On a loop: the hot path's reply to a complete head, added to the connection's output;
  // false when the request is not one for it.
  bool ServeFast(Connection& c, std::string_view head);
  // On a loop: a reply of the server's own to a request it does not route (its head is too
  // long, or it timed out); the connection closes after it.
  void Refuse(Connection& c, int status, const std::string& message, bool drain);
  // On a worker: cpp-httplib's processing of the request whose head is the connection's input.
  void Route(Connection& c);

  ConnectionLimits limits_;
  SSL_CTX* tls_;
  FastGetHandler fastGet_;
  AccessLogger accessLog_;
  std::string keepAliveHeader_;
  int stop_[2] = {-1, -1};
  std::unique_ptr<Pool> pool_;
  std::vector<std::unique_ptr<Loop>> loops_;
};

}  // namespace mediation

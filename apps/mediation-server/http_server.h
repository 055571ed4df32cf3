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
#include <memory>
#include <string>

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

 private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionLimits limits_;
  SSL_CTX* tls_;
  int stop_[2] = {-1, -1};
  class Pool;
  Pool* pool_ = nullptr;  // owned by cpp-httplib (new_task_queue), alive while listening
};

}  // namespace mediation

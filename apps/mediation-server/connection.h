// One accepted connection, plain or TLS, on a non-blocking socket: its input and output buffers,
// the raw reads and writes (each returns at once), and the state the event loop keeps for it. A
// connection belongs to one thread at a time: its event loop, or the worker the loop handed a
// request to, which hands it back when the reply is written.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

typedef struct ssl_st SSL;

namespace mediation {

class Connection {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Io {
    Done,    // some bytes moved (or the handshake finished)
    Again,   // nothing now: wait for want()
    Closed,  // the peer closed
    Failed,
  };
  enum class Phase {
    Handshake,  // TLS handshake under way
    Idle,       // between requests
    Reading,    // part of a request has arrived
    Writing,    // the loop waits to send the rest of its replies
    Worker,     // a worker serves a request
    Draining,   // after a refusal: unread input dropped for a moment before the close
  };

  // Takes ownership of the socket and of the TLS session (null for plain HTTP).
  Connection(uint64_t id, int fd, SSL* ssl);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Io Handshake();
  // One read of what the socket has, appended to the input.
  Io Receive();
  // Reads what the socket has and drops it, adding the bytes to `dropped`.
  Io Discard(size_t& dropped);
  // Sends pending output; Done once all of it is sent.
  Io Send();
  // After Again: POLLIN or POLLOUT, what the socket must become (TLS may read to write, or write to read).
  short want() const { return want_; }
  // Decrypted input that the socket no longer signals.
  bool TlsPending() const;
  bool tls() const { return ssl_ != nullptr; }
  // For a close after a refusal: no more output (plain), or the TLS close notification.
  void EndOutput();

  std::string_view Unread() const { return std::string_view(in_).substr(inPos_); }
  void Consume(size_t n);
  void DropInput();
  void Append(std::string_view bytes) { out_.append(bytes); }
  size_t PendingOutput() const { return out_.size() - outPos_; }

  int fd() const { return fd_; }
  void Address(bool peer, std::string& ip, int& port) const;

  // The event loop's state of the connection.
  const uint64_t id;
  Phase phase = Phase::Idle;
  size_t served = 0;                                       // requests answered
  bool inRequest = false;                                  // a request's first byte has arrived
  size_t scanned = 0;                                      // how much of that request's head was searched
  Clock::time_point requestDeadline;                       // when that request must be whole
  Clock::time_point deadline = Clock::time_point::max();   // the current wait's end
  Clock::time_point scheduled = Clock::time_point::max();  // the loop's timer for it
  uint32_t armed = 0;                                      // the epoll events asked for (0: not registered)
  bool closeAfterWrite = false;                            // close once the output is sent...
  bool drainAfterWrite = false;                            // ...after dropping unread input for a moment
  bool failed = false;                                     // a worker could not send its reply
  size_t drained = 0;

 private:
  ssize_t RawRecv(char* buf, size_t n);
  ssize_t RawSend(const char* buf, size_t n);
  Io Outcome(ssize_t n);

  int fd_;
  SSL* ssl_;
  short want_ = 0;
  std::string in_, out_;
  size_t inPos_ = 0, outPos_ = 0;
  mutable std::string peerIp_, localIp_;
  mutable int peerPort_ = -1, localPort_ = -1;
};

}  // namespace mediation

/*
 * Moves bytes between a non-blocking socket, plain or through OpenSSL, and two string buffers.
 * RawRecv and RawSend hide the difference: they return a count, 0 for an orderly end of input or
 * -1, and leave in want_ the readiness to wait for, or 0 for a real failure. Outcome and Send turn
 * that into an Io, so want_ must be read before the next raw call resets it. inPos_ and outPos_
 * mark how much of each buffer is used, and a buffer used up is freed.
 */
#include "connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace mediation {
namespace {
constexpr size_t kReadChunk = 16 * 1024;
constexpr size_t kCompactAfter = 32 * 1024;  // consumed input kept before a long pipeline's buffer is compacted

// What the socket must become for an OpenSSL call that did not finish: POLLIN, POLLOUT, or 0 when
// it failed.
short TlsWant(int sslError) {
  return sslError == SSL_ERROR_WANT_READ ? POLLIN : sslError == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
}

// An emptied buffer is given back, so that a connection between requests holds no memory for them.
void Release(std::string& buffer) { std::string().swap(buffer); }
}  // namespace

Connection::Connection(uint64_t connectionId, int fd, SSL* ssl) : id(connectionId), fd_(fd), ssl_(ssl) {}

Connection::~Connection() {
  if (ssl_) SSL_free(ssl_);
  ::close(fd_);
}

// Called again after each Again; SSL_accept resumes where it stopped.
Connection::Io Connection::Handshake() {
  // SSL_get_error also looks at this thread's error queue, where an entry left by another
  // connection would pass for a failure of this call.
  ERR_clear_error();
  const int r = SSL_accept(ssl_);
  if (r == 1) return Io::Done;
  want_ = TlsWant(SSL_get_error(ssl_, r));
  return want_ ? Io::Again : Io::Failed;
}

Connection::Io Connection::Outcome(ssize_t n) {
  if (n > 0) return Io::Done;
  if (n == 0) return Io::Closed;
  return want_ ? Io::Again : Io::Failed;
}

Connection::Io Connection::Receive() {
  char buf[kReadChunk];
  const ssize_t n = RawRecv(buf, sizeof buf);
  if (n > 0) {
    // Erasing moves the unread tail, so it waits until the used part is the larger one: with 40000
    // of 60000 bytes used it moves 20000, with 40000 of 100000 it leaves them.
    if (inPos_ > kCompactAfter && inPos_ * 2 > in_.size()) {
      in_.erase(0, inPos_);
      inPos_ = 0;
    }
    in_.append(buf, static_cast<size_t>(n));
  }
  return Outcome(n);
}

Connection::Io Connection::Discard(size_t& dropped) {
  char buf[kReadChunk];
  const ssize_t n = RawRecv(buf, sizeof buf);
  if (n > 0) dropped += static_cast<size_t>(n);
  return Outcome(n);
}

Connection::Io Connection::Send() {
  // On Again, outPos_ keeps what was sent, so the next call goes on from there.
  while (outPos_ < out_.size()) {
    const ssize_t n = RawSend(out_.data() + outPos_, out_.size() - outPos_);
    if (n <= 0) return want_ ? Io::Again : Io::Failed;
    outPos_ += static_cast<size_t>(n);
  }
  Release(out_);
  outPos_ = 0;
  return Io::Done;
}

bool Connection::TlsPending() const { return ssl_ && SSL_pending(ssl_) > 0; }

void Connection::EndOutput() {
  if (ssl_) {
    ERR_clear_error();
    SSL_shutdown(ssl_);  // one try: the close notification, if the socket takes it now
  } else {
    ::shutdown(fd_, SHUT_WR);
  }
}

void Connection::Consume(size_t n) {
  inPos_ += n;
  // Views from Unread() point into in_ and die when it is freed here.
  if (inPos_ >= in_.size()) DropInput();
}

void Connection::DropInput() {
  Release(in_);
  inPos_ = 0;
}

ssize_t Connection::RawRecv(char* buf, size_t n) {
  want_ = 0;
  if (ssl_) {
    ERR_clear_error();
    // SSL_read takes an int length, hence the cap at 2^30.
    const int r = SSL_read(ssl_, buf, static_cast<int>(std::min<size_t>(n, 1 << 30)));
    if (r > 0) return r;
    const int e = SSL_get_error(ssl_, r);
    if (e == SSL_ERROR_ZERO_RETURN) return 0;
    want_ = TlsWant(e);
    return -1;
  }
  while (true) {
    const ssize_t r = ::recv(fd_, buf, n, 0);
    if (r >= 0) return r;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) want_ = POLLIN;
    return -1;
  }
}

ssize_t Connection::RawSend(const char* buf, size_t n) {
  want_ = 0;
  if (ssl_) {
    ERR_clear_error();
    const int r = SSL_write(ssl_, buf, static_cast<int>(std::min<size_t>(n, 1 << 30)));
    if (r > 0) return r;
    want_ = TlsWant(SSL_get_error(ssl_, r));
    return -1;
  }
  while (true) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE, which by
    // default ends the process.
    const ssize_t r = ::send(fd_, buf, n, MSG_NOSIGNAL);
    if (r >= 0) return r;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) want_ = POLLOUT;
    return -1;
  }
}

void Connection::Address(bool peer, std::string& ip, int& port) const {
  std::string& cachedIp = peer ? peerIp_ : localIp_;
  int& cachedPort = peer ? peerPort_ : localPort_;
  // -1 means not asked yet. The port becomes 0 before the call, so a failed lookup is not repeated
  // and gives an empty address with port 0.
  if (cachedPort < 0) {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    cachedPort = 0;
    auto* sa = reinterpret_cast<sockaddr*>(&a);
    if ((peer ? ::getpeername(fd_, sa, &len) : ::getsockname(fd_, sa, &len)) == 0) {
      char text[INET6_ADDRSTRLEN] = "";
      if (a.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        cachedPort = ntohs(v4->sin_port);
      } else if (a.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        cachedPort = ntohs(v6->sin6_port);
      }
      cachedIp = text;
    }
  }
  ip = cachedIp;
  port = cachedPort;
}

}  // namespace mediation

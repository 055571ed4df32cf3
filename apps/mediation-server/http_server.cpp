#include "http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace mediation {
namespace {

using Clock = std::chrono::steady_clock;

bool IsTchar(unsigned char c) {
  return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool NameIs(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != lower[i]) return false;
  return true;
}

int MillisUntil(Clock::time_point t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
  return ms <= 0 ? 0 : static_cast<int>(std::min<long long>(ms, 1 << 30));
}

// One accepted connection: buffered, deadline-bound reads and writes over a non-blocking socket,
// plain or TLS.
class Connection final : public httplib::Stream {
 public:
  Connection(int fd, SSL* ssl, int stopFd, const ConnectionLimits& limits)
      : fd_(fd), ssl_(ssl), stopFd_(stopFd), limits_(limits), readDeadline_(Clock::now() + limits.requestTimeout) {
    rbuf_.resize(16 * 1024);
    wbuf_.reserve(8 * 1024);
  }

  // TLS handshake within the first request's deadline.
  bool Handshake() {
    while (true) {
      ERR_clear_error();
      const int r = SSL_accept(ssl_);
      if (r == 1) return true;
      const int e = SSL_get_error(ssl_, r);
      short want = e == SSL_ERROR_WANT_READ ? POLLIN : e == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
      if (!want || !Wait(want, readDeadline_)) return false;
    }
  }

  // Waits until the next request's first bytes are there; false on time-out, close or stop.
  bool WaitForRequest(Clock::time_point until) {
    if (rpos_ < rlen_ || (ssl_ && SSL_pending(ssl_) > 0)) return true;
    if (!Flush()) return false;
    return Wait(POLLIN, until);
  }

  // Reads what the socket has now into an empty buffer, without waiting.
  void FillIfEmpty() {
    if (rpos_ < rlen_) return;
    short want = 0;
    const ssize_t n = RawRecv(rbuf_.data(), rbuf_.size(), want);
    if (n > 0) {
      rpos_ = 0;
      rlen_ = static_cast<size_t>(n);
    }
  }

  // A whole "GET ... HTTP/1.1" request in the buffer that the hot path may serve: its target, its
  // If-None-Match, whether it asks to close, and its length. False for anything else.
  bool ParseFast(FastRequest& req, bool& close, size_t& length) const {
    const std::string_view v(rbuf_.data() + rpos_, rlen_ - rpos_);
    const size_t end = v.find("\r\n\r\n");
    if (end == std::string_view::npos || v.substr(0, 4) != "GET ") return false;
    const size_t lineEnd = v.find("\r\n");
    constexpr std::string_view kVersion = " HTTP/1.1";
    if (lineEnd < 4 + kVersion.size() || v.substr(lineEnd - kVersion.size(), kVersion.size()) != kVersion) return false;
    req.target = v.substr(4, lineEnd - kVersion.size() - 4);
    if (req.target.empty() || req.target[0] != '/' || req.target.size() > 8192) return false;
    for (const char c : req.target)
      if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    close = false;
    req.hasIfNoneMatch = false;
    for (size_t at = lineEnd + 2; at < end + 2;) {
      const size_t eol = v.find("\r\n", at);
      const std::string_view line = v.substr(at, eol - at);
      at = eol + 2;
      const size_t colon = line.find(':');
      if (colon == 0 || colon == std::string_view::npos || line.size() > 8192) return false;
      const std::string_view name = line.substr(0, colon);
      for (const char c : name)
        if (!IsTchar(static_cast<unsigned char>(c))) return false;
      std::string_view value = line.substr(colon + 1);
      for (const char c : value)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) return false;
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      if (NameIs(name, "content-length")) {
        if (value != "0") return false;
      } else if (NameIs(name, "transfer-encoding") || NameIs(name, "expect")) {
        return false;
      } else if (NameIs(name, "connection")) {
        if (value == "close") close = true;  // cpp-httplib's test, letter for letter
      } else if (NameIs(name, "if-none-match") && !req.hasIfNoneMatch) {
        req.ifNoneMatch = value;
        req.hasIfNoneMatch = true;
      }
    }
    length = end + 4;
    return true;
  }
  void Consume(size_t n) { rpos_ += n; }

  void BeginRequest(Clock::time_point deadline) {
    readDeadline_ = deadline;
    budget_ = limits_.headerBytes;
    closeAfter_ = timedOut_ = exhausted_ = false;
  }
  void AllowBody(size_t bytes) { budget_ += bytes; }
  // The request ran out of time or of its byte budget: its reply is the last on this connection.
  bool broken() const { return timedOut_ || exhausted_; }
  void CloseAfter() { closeAfter_ = true; }
  bool closeAfter() const { return closeAfter_; }

  bool Flush() {
    if (failed_) return false;
    size_t off = 0;
    const auto deadline = Clock::now() + limits_.writeTimeout;
    while (off < wbuf_.size()) {
      short want = 0;
      const ssize_t n = RawSend(wbuf_.data() + off, wbuf_.size() - off, want);
      if (n > 0) {
        off += static_cast<size_t>(n);
      } else if (!want || !Wait(want, deadline)) {
        failed_ = true;
        return false;
      }
    }
    wbuf_.clear();
    return true;
  }

  // Sends what is buffered, then ends the connection; unread input is read and dropped for a
  // moment (at most 1 s and 1 MiB) so that a client still sending sees the reply, not a reset.
  void Close() {
    Flush();
    if (ssl_) {
      SSL_shutdown(ssl_);
    } else if (closeAfter_ || exhausted_) {
      ::shutdown(fd_, SHUT_WR);
      const auto until = Clock::now() + std::chrono::seconds(1);
      size_t drained = 0;
      char sink[16 * 1024];
      while (drained < (1u << 20)) {
        const ssize_t n = ::recv(fd_, sink, sizeof sink, 0);
        if (n > 0) {
          drained += static_cast<size_t>(n);
          continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
        if (!Wait(POLLIN, until)) break;
      }
    }
  }

  // httplib::Stream
  bool is_readable() const override {
    return rpos_ < rlen_ || (ssl_ && SSL_pending(ssl_) > 0) || const_cast<Connection*>(this)->Wait(POLLIN, readDeadline_);
  }
  bool is_writable() const override { return !failed_; }

  ssize_t read(char* ptr, size_t size) override {
    if (rpos_ >= rlen_) {
      if (budget_ == 0) {
        exhausted_ = true;
        return -1;
      }
      if (!Flush()) return -1;  // a reply (100 Continue) may be awaited before the body comes
      while (true) {
        short want = 0;
        const ssize_t n = RawRecv(rbuf_.data(), rbuf_.size(), want);
        if (n > 0) {
          rpos_ = 0;
          rlen_ = static_cast<size_t>(n);
          break;
        }
        if (n == 0) return 0;
        if (!want) return -1;
        if (!Wait(want, readDeadline_)) {
          timedOut_ = true;
          return -1;
        }
      }
    }
    const size_t n = std::min({size, rlen_ - rpos_, budget_});
    if (n == 0) {
      exhausted_ = true;
      return -1;
    }
    std::memcpy(ptr, rbuf_.data() + rpos_, n);
    rpos_ += n;
    budget_ -= n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (failed_) return -1;
    wbuf_.append(ptr, size);
    if (wbuf_.size() >= 64 * 1024 && !Flush()) return -1;
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
  socket_t socket() const override { return fd_; }

 private:
  // Waits for the socket (or the stop signal); false on time-out, stop or error.
  bool Wait(short events, Clock::time_point until) {
    while (true) {
      pollfd p[2] = {{fd_, events, 0}, {stopFd_, POLLIN, 0}};
      const int r = ::poll(p, 2, MillisUntil(until));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0 || p[1].revents) return false;
      return true;  // readable, writable, or an error that the next call reports
    }
  }

  // >0: bytes; 0: the peer closed; -1 with `want` set: try again when the socket is ready;
  // -1 with want 0: failed.
  ssize_t RawRecv(char* buf, size_t n, short& want) {
    want = 0;
    if (ssl_) {
      ERR_clear_error();
      const int r = SSL_read(ssl_, buf, static_cast<int>(std::min<size_t>(n, 1 << 30)));
      if (r > 0) return r;
      const int e = SSL_get_error(ssl_, r);
      if (e == SSL_ERROR_ZERO_RETURN) return 0;
      if (e == SSL_ERROR_WANT_READ) want = POLLIN;
      if (e == SSL_ERROR_WANT_WRITE) want = POLLOUT;
      return -1;
    }
    while (true) {
      const ssize_t r = ::recv(fd_, buf, n, 0);
      if (r >= 0) return r;
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) want = POLLIN;
      return -1;
    }
  }

  ssize_t RawSend(const char* buf, size_t n, short& want) {
    want = 0;
    if (ssl_) {
      ERR_clear_error();
      const int r = SSL_write(ssl_, buf, static_cast<int>(std::min<size_t>(n, 1 << 30)));
      if (r > 0) return r;
      const int e = SSL_get_error(ssl_, r);
      if (e == SSL_ERROR_WANT_READ) want = POLLIN;
      if (e == SSL_ERROR_WANT_WRITE) want = POLLOUT;
      return -1;
    }
    while (true) {
      const ssize_t r = ::send(fd_, buf, n, MSG_NOSIGNAL);
      if (r >= 0) return r;
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) want = POLLOUT;
      return -1;
    }
  }

  void Address(bool peer, std::string& ip, int& port) const {
    std::string& cachedIp = peer ? peerIp_ : localIp_;
    int& cachedPort = peer ? peerPort_ : localPort_;
    if (cachedPort < 0) {
      sockaddr_storage a{};
      socklen_t len = sizeof a;
      cachedPort = 0;
      if ((peer ? ::getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &len) : ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len)) == 0) {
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

  int fd_;
  SSL* ssl_;
  int stopFd_;
  const ConnectionLimits& limits_;
  Clock::time_point readDeadline_;
  size_t budget_ = 0;
  bool closeAfter_ = false;
  bool failed_ = false;
  bool timedOut_ = false, exhausted_ = false;
  std::vector<char> rbuf_;
  size_t rpos_ = 0, rlen_ = 0;
  std::string wbuf_;
  mutable std::string peerIp_, localIp_;
  mutable int peerPort_ = -1, localPort_ = -1;
};

thread_local Connection* tl_connection = nullptr;
}  // namespace

// Workers on demand: a job goes to an idle worker, else to a new one while fewer than `max` run,
// else it waits for the next free one. A worker idle for 30 s ends while more than `keep` run.
class MediationHttpServer::Pool final : public httplib::TaskQueue {
 public:
  Pool(size_t max, size_t keep) : max_(std::max<size_t>(1, max)), keep_(keep) {}
  ~Pool() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(mutex_);
    jobs_.push_back(std::move(fn));
    if (jobs_.size() > idle_ && running_ < max_) {
      ReapLocked();
      ++running_;
      threads_.emplace_back([this] { Work(); });
    } else {
      cond_.notify_one();
    }
  }

  void shutdown() override {
    std::vector<std::thread> all;
    {
      std::unique_lock lock(mutex_);
      stopping_ = true;
      cond_.notify_all();
      all.swap(threads_);
    }
    for (auto& t : all)
      if (t.joinable()) t.join();
    std::unique_lock lock(mutex_);
    ReapLocked();
  }

  size_t running() const {
    std::unique_lock lock(mutex_);
    return running_;
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      const bool got = cond_.wait_for(lock, std::chrono::seconds(30), [this] { return !jobs_.empty() || stopping_; });
      --idle_;
      if (!jobs_.empty()) {
        auto fn = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        fn();
        lock.lock();
        continue;
      }
      if (stopping_ || (!got && running_ > keep_)) break;
    }
    --running_;
    finished_.push_back(std::this_thread::get_id());
  }

  // Joins the workers that ended by themselves.
  void ReapLocked() {
    if (finished_.empty()) return;
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (std::find(finished_.begin(), finished_.end(), it->get_id()) != finished_.end()) {
        it->join();  // it has left Work(): only its return is left
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
    finished_.clear();
  }

  const size_t max_, keep_;
  mutable std::mutex mutex_;
  std::condition_variable cond_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::vector<std::thread::id> finished_;
  size_t running_ = 0, idle_ = 0;
  bool stopping_ = false;
};

MediationHttpServer::MediationHttpServer(ConnectionLimits limits, SSL_CTX* tls) : limits_(limits), tls_(tls) {
  if (::pipe2(stop_, O_CLOEXEC | O_NONBLOCK) != 0) stop_[0] = stop_[1] = -1;
  new_task_queue = [this] {
    pool_ = new Pool(limits_.maxThreads, std::min(limits_.idleThreads, limits_.maxThreads));
    return pool_;
  };
  const time_t keepAliveSeconds = std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits_.keepAliveTimeout).count());
  set_keep_alive_max_count(limits_.keepAliveMaxRequests);
  set_keep_alive_timeout(keepAliveSeconds);
  keepAliveHeader_ = "Keep-Alive: timeout=" + std::to_string(keepAliveSeconds) + ", max=" + std::to_string(limits_.keepAliveMaxRequests) + "\r\n";
  set_tcp_nodelay(true);
}

MediationHttpServer::~MediationHttpServer() {
  if (tls_) SSL_CTX_free(tls_);
  ::close(stop_[0]);
  ::close(stop_[1]);
}

SSL_CTX* MediationHttpServer::LoadTls(const std::string& certFile, const std::string& keyFile, std::string& error) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) {
    error = "cannot create a TLS context";
    return nullptr;
  }
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
  SSL_CTX_set_mode(ctx, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
    error = "the certificate or key cannot be used";
    SSL_CTX_free(ctx);
    return nullptr;
  }
  return ctx;
}

void MediationHttpServer::AllowBody(size_t bytes) {
  if (tl_connection) tl_connection->AllowBody(bytes);
}

void MediationHttpServer::CloseAfterReply() {
  if (tl_connection) tl_connection->CloseAfter();
}

void MediationHttpServer::Shutdown() {
  const char b = 1;
  [[maybe_unused]] const ssize_t n = ::write(stop_[1], &b, 1);
  stop();
}

void MediationHttpServer::WidenBacklog() {
  const socket_t sock = svr_sock_;
  if (sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN);
}

size_t MediationHttpServer::threadsNow() const { return pool_ ? pool_->running() : 0; }

// The reply of the hot path, in the order and form of cpp-httplib's (its headers sorted by name).
bool MediationHttpServer::ServeFast(httplib::Stream& stream, bool last, bool& close) {
  auto& conn = static_cast<Connection&>(stream);
  conn.FillIfEmpty();
  FastRequest req;
  size_t length = 0;
  if (!conn.ParseFast(req, close, length)) return false;
  FastReply reply;
  if (!fastGet_(req, reply)) return false;
  conn.Consume(length);
  close = close || last;
  std::string head;
  head.reserve(256);
  head += reply.status == 304 ? "HTTP/1.1 304 Not Modified\r\n" : "HTTP/1.1 200 OK\r\n";
  head += "Cache-Control: ";
  head += reply.cacheControl;
  head += "\r\n";
  if (close) head += "Connection: close\r\n";
  head += "Content-Length: ";
  head += std::to_string(reply.body.size());  // a 304 names the length of the 200 it stands for
  head += "\r\n";
  if (reply.status != 304) {
    head += "Content-Type: ";
    head += reply.contentType;
    head += "\r\n";
  }
  head += "ETag: ";
  head += reply.etag;
  head += "\r\n";
  if (!close) head += keepAliveHeader_;
  head += "\r\n";
  conn.write(head.data(), head.size());
  if (reply.status != 304) conn.write(reply.body.data(), reply.body.size());
  if (fastLog_) fastLog_("GET", req.target.substr(0, req.target.find('?')), reply.status);
  return true;
}

bool MediationHttpServer::process_and_close_socket(socket_t sock) {
  const auto accepted = Clock::now();
  ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
  int one = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  SSL* ssl = nullptr;
  if (tls_) {
    ssl = SSL_new(tls_);
    if (!ssl || SSL_set_fd(ssl, sock) != 1) {
      if (ssl) SSL_free(ssl);
      ::close(sock);
      return false;
    }
  }
  bool ok = true;
  {
    Connection conn(sock, ssl, stop_[0], limits_);
    tl_connection = &conn;
    if (!ssl || conn.Handshake()) {
      for (size_t served = 0; is_running(); ++served) {
        // The first request must be whole within the time-out from the accept; a later one within
        // the time-out from its first byte, which must come within the keep-alive time.
        const auto deadline = served == 0 ? accepted + limits_.requestTimeout : Clock::now() + limits_.keepAliveTimeout;
        if (!conn.WaitForRequest(deadline)) break;
        const bool last = served + 1 >= limits_.keepAliveMaxRequests;
        bool close = false;
        if (fastGet_ && ServeFast(conn, last, close)) {
          if (!conn.Flush() || close) break;
          continue;
        }
        conn.BeginRequest(served == 0 ? deadline : Clock::now() + limits_.requestTimeout);
        bool closed = false;
        ok = process_request(conn, last, closed, nullptr);
        if (!conn.Flush() || !ok || closed || last || conn.closeAfter() || conn.broken()) break;
      }
    } else {
      ok = false;
    }
    conn.Close();
    tl_connection = nullptr;
  }
  if (ssl) SSL_free(ssl);
  ::close(sock);
  return ok;
}

}  // namespace mediation

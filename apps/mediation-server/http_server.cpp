#include "http_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <latch>
#include <mutex>
#include <optional>
#include <queue>
#include <thread>
#include <unordered_map>

#include "connection.h"

namespace mediation {
namespace {

using Clock = std::chrono::steady_clock;
using Io = Connection::Io;
using Phase = Connection::Phase;

constexpr uint64_t kListenId = 1, kWakeId = 2, kStopId = 3, kFirstConnectionId = 16;
constexpr size_t kBatchedOutput = 64 * 1024;                   // output sent before more is written
constexpr size_t kDrainBytes = 1 << 20;                        // dropped at most after a refusal...
constexpr auto kDrainTime = std::chrono::seconds(1);           // ...for at most this long
constexpr auto kAcceptPause = std::chrono::milliseconds(100);  // out of file descriptors: accept again after

// Rounded up, so that a wait never ends just before its deadline.
int MillisUntil(Clock::time_point t) {
  const auto left = t - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<long long>(ms, 1 << 30));
}

size_t CoresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<size_t>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

const char* StatusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 414: return "URI Too Long";
    default: return "Error";
  }
}

std::string Seconds(std::chrono::milliseconds ms) {
  std::string text = std::to_string(ms.count() / 1000.0);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// cpp-httplib's view of a connection while a worker serves one request on it: reads come from the
// input the loop buffered, then from the socket within the request's deadline and byte budget;
// writes are buffered and sent together.
class MediationHttpServer::RequestStream final : public httplib::Stream {
 public:
  RequestStream(Connection& c, const ConnectionLimits& limits, int stopFd)
      : c_(c), limits_(limits), stopFd_(stopFd), budget_(limits.headerBytes) {}

  void AllowBody(size_t bytes) { budget_ += bytes; }
  void CloseAfter() { closeAfter_ = true; }
  bool closeAfter() const { return closeAfter_; }
  bool exhausted() const { return exhausted_; }
  // The request ran out of time or of its byte budget: its reply is the last on this connection.
  bool broken() const { return timedOut_ || exhausted_; }

  bool Flush() {
    if (failed_) return false;
    const auto deadline = Clock::now() + limits_.writeTimeout;
    while (true) {
      const Io r = c_.Send();
      if (r == Io::Done) return true;
      if (r != Io::Again || !Wait(c_.want(), deadline)) {
        failed_ = true;
        return false;
      }
    }
  }

  bool is_readable() const override {
    return !c_.Unread().empty() || c_.TlsPending() ||
           const_cast<RequestStream*>(this)->Wait(POLLIN, c_.requestDeadline);
  }
  bool is_writable() const override { return !failed_; }

  ssize_t read(char* ptr, size_t size) override {
    if (c_.Unread().empty()) {
      if (budget_ == 0) {
        exhausted_ = true;
        return -1;
      }
      if (!Flush()) return -1;  // a reply (100 Continue) may be awaited before the body comes
      while (true) {
        const Io r = c_.Receive();
        if (r == Io::Done) break;
        if (r == Io::Closed) return 0;
        if (r == Io::Failed) return -1;
        if (!Wait(c_.want(), c_.requestDeadline)) {
          timedOut_ = true;
          return -1;
        }
      }
    }
    const std::string_view in = c_.Unread();
    const size_t n = std::min({size, in.size(), budget_});
    if (n == 0) {
      exhausted_ = true;
      return -1;
    }
    std::memcpy(ptr, in.data(), n);
    c_.Consume(n);
    budget_ -= n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (failed_) return -1;
    c_.Append(std::string_view(ptr, size));
    if (c_.PendingOutput() >= kBatchedOutput && !Flush()) return -1;
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { c_.Address(true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { c_.Address(false, ip, port); }
  socket_t socket() const override { return c_.fd(); }

 private:
  // Waits for the socket (or the stop signal); false on time-out, stop or error.
  bool Wait(short events, Clock::time_point until) {
    while (true) {
      pollfd p[2] = {{c_.fd(), events, 0}, {stopFd_, POLLIN, 0}};
      const int r = ::poll(p, 2, MillisUntil(until));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0 || p[1].revents) return false;
      return true;  // ready, or an error that the next call reports
    }
  }

  Connection& c_;
  const ConnectionLimits& limits_;
  int stopFd_;
  size_t budget_;
  bool closeAfter_ = false, failed_ = false, timedOut_ = false, exhausted_ = false;
};

// Workers on demand: a job goes to an idle worker, else to a new one while fewer than `max` run,
// else it waits for the next free one. A worker idle for 30 s ends while more than `keep` run.
class MediationHttpServer::Pool {
 public:
  Pool(size_t max, size_t keep) : max_(std::max<size_t>(1, max)), keep_(keep) {}
  ~Pool() { Shutdown(); }

  void Enqueue(std::function<void()> fn) {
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

  void Shutdown() {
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
  std::mutex mutex_;
  std::condition_variable cond_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::vector<std::thread::id> finished_;
  size_t running_ = 0, idle_ = 0;
  bool stopping_ = false;
};

// One event loop: an epoll set of connections, their deadlines, and the hand-over to workers. The
// first loop also accepts, and deals the new connections out to all loops in turn.
class MediationHttpServer::Loop {
 public:
  explicit Loop(MediationHttpServer& server) : server_(server), limits_(server.limits_) {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    Watch(wake_, kWakeId);
    Watch(server.stop_[0], kStopId);
  }
  ~Loop() {
    conns_.clear();
    for (const int fd : adopted_) ::close(fd);  // dealt to this loop after it stopped
    if (wake_ >= 0) ::close(wake_);
    if (epoll_ >= 0) ::close(epoll_);
  }
  bool ok() const { return epoll_ >= 0 && wake_ >= 0; }

  void Accept(int listenFd, std::vector<Loop*> loops) {
    listen_ = listenFd;
    loops_ = std::move(loops);
    Watch(listen_, kListenId);
  }

  void Run() {
    epoll_event events[256];
    while (true) {
      const int n = ::epoll_wait(epoll_, events, 256, NextTimeout());
      if (n < 0 && errno != EINTR) return;
      for (int i = 0; i < n; ++i) {
        const uint64_t id = events[i].data.u64;
        if (id == kStopId) return;
        if (id == kWakeId) {
          TakeHandOvers();
        } else if (id == kListenId) {
          AcceptSome();
        } else if (auto it = conns_.find(id); it != conns_.end()) {
          OnReady(*it->second);
        }
      }
      Expire();
    }
  }

  // From the accepting loop's thread.
  void Adopt(std::vector<int> fds) {
    Post([&] { adopted_.insert(adopted_.end(), fds.begin(), fds.end()); });
  }
  // From a worker's thread: its request is answered.
  void Return(Connection& c) {
    Post([&] { returned_.push_back(&c); });
  }

 private:
  struct Timer {
    Clock::time_point at;
    uint64_t id;
    bool operator>(const Timer& o) const { return at > o.at; }
  };

  void Watch(int fd, uint64_t id) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = id;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
  }

  template <class F>
  void Post(F add) {
    bool wasEmpty;
    {
      std::lock_guard lock(mutex_);
      wasEmpty = adopted_.empty() && returned_.empty();
      add();
    }
    if (wasEmpty) {
      const uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    }
  }

  void TakeHandOvers() {
    uint64_t count;
    [[maybe_unused]] const ssize_t n = ::read(wake_, &count, sizeof count);
    std::vector<int> fds;
    std::vector<Connection*> back;
    {
      std::lock_guard lock(mutex_);
      fds.swap(adopted_);
      back.swap(returned_);
    }
    for (const int fd : fds) Add(fd);
    for (Connection* c : back) {
      if (c->failed) {
        Close(*c);
        continue;
      }
      c->phase = Phase::Idle;
      Advance(*c);
    }
  }

  void AcceptSome() {
    std::vector<std::vector<int>> dealt(loops_.size());
    for (int k = 0; k < 256; ++k) {
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          // Out of descriptors: the backlog keeps the connections until some close.
          ::epoll_ctl(epoll_, EPOLL_CTL_DEL, listen_, nullptr);
          acceptAgainAt_ = Clock::now() + kAcceptPause;
        }
        break;
      }
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      dealt[nextLoop_++ % loops_.size()].push_back(fd);
    }
    for (size_t i = 0; i < loops_.size(); ++i) {
      if (dealt[i].empty()) continue;
      if (loops_[i] == this) {
        for (const int fd : dealt[i]) Add(fd);
      } else {
        loops_[i]->Adopt(std::move(dealt[i]));
      }
    }
  }

  void Add(int fd) {
    SSL* ssl = nullptr;
    if (server_.tls_) {
      ssl = SSL_new(server_.tls_);
      if (!ssl || SSL_set_fd(ssl, fd) != 1) {
        if (ssl) SSL_free(ssl);
        ::close(fd);
        return;
      }
    }
    auto owned = std::make_unique<Connection>(nextId_++, fd, ssl);
    Connection& c = *owned;
    conns_.emplace(c.id, std::move(owned));
    // The first request must be whole within the time-out from the accept, TLS handshake included.
    c.requestDeadline = Clock::now() + limits_.requestTimeout;
    SetDeadline(c, c.requestDeadline);
    if (ssl) {
      c.phase = Phase::Handshake;
      Handshake(c);
    } else {
      Arm(c, EPOLLIN);
    }
  }

  void OnReady(Connection& c) {
    switch (c.phase) {
      case Phase::Handshake: return Handshake(c);
      case Phase::Idle:
      case Phase::Reading: return Read(c);
      case Phase::Writing: return Advance(c);
      case Phase::Draining: return Drain(c);
      case Phase::Worker: return;
    }
  }

  void Handshake(Connection& c) {
    const Io r = c.Handshake();
    if (r == Io::Again) return Arm(c, c.want() == POLLOUT ? EPOLLOUT : EPOLLIN);
    if (r != Io::Done) return Close(c);
    c.phase = Phase::Idle;
    Read(c);  // the request may have come with the handshake's last flight
  }

  void Read(Connection& c) {
    bool got = false;
    Io r;
    do {
      r = c.Receive();
      got = got || r == Io::Done;
    } while (r == Io::Done && c.TlsPending() && c.Unread().size() <= limits_.headerBytes);
    if (r == Io::Closed || r == Io::Failed) return Close(c);  // a partial request goes with it
    if (got) return Advance(c);
    Arm(c, c.want() == POLLOUT ? EPOLLOUT : EPOLLIN);
  }

  // Serves what the input holds (hot-path replies here, anything else handed to a worker), sends
  // the replies, then waits for what comes next: more input, a writable socket or the close.
  void Advance(Connection& c) {
    const auto now = Clock::now();
    while (true) {
      bool more = false;  // input left over once the output was large enough to send first
      while (!c.closeAfterWrite && !c.Unread().empty()) {
        const std::string_view input = c.Unread();
        if (!c.inRequest) {
          c.inRequest = true;
          c.scanned = 0;
          if (c.served > 0) c.requestDeadline = now + limits_.requestTimeout;
        }
        const HeadScan head = ScanHead(input, limits_.requestLineBytes, limits_.headerBytes, c.scanned);
        if (head.state == HeadScan::State::Partial) break;
        if (head.state == HeadScan::State::LineTooLong) {
          server_.Refuse(
              c, 414, "the request line is longer than " + std::to_string(limits_.requestLineBytes) + " bytes", true);
          break;
        }
        if (head.state == HeadScan::State::TooLarge) {
          server_.Refuse(
              c, 400, "the request line and headers are longer than " + std::to_string(limits_.headerBytes) + " bytes",
              true);
          break;
        }
        if (!server_.ServeFast(c, input.substr(0, head.length))) return ToWorker(c);
        c.Consume(head.length);
        c.inRequest = false;
        ++c.served;
        if (c.PendingOutput() >= kBatchedOutput) {
          more = true;
          break;
        }
      }
      if (c.PendingOutput() > 0) {
        const Io r = c.Send();
        if (r == Io::Again) {
          c.phase = Phase::Writing;
          SetDeadline(c, now + limits_.writeTimeout);
          return Arm(c, c.want() == POLLIN ? EPOLLIN : EPOLLOUT);
        }
        if (r != Io::Done) return Close(c);
      }
      if (c.closeAfterWrite) return Finish(c);
      if (!more) break;
    }
    c.phase = c.inRequest ? Phase::Reading : Phase::Idle;
    // Between requests a connection may wait the keep-alive time; a request started must be whole
    // by its deadline.
    SetDeadline(c, c.inRequest || c.served == 0 ? c.requestDeadline : now + limits_.keepAliveTimeout);
    Arm(c, EPOLLIN);
  }

  void ToWorker(Connection& c) {
    c.phase = Phase::Worker;
    c.deadline = Clock::time_point::max();  // the worker keeps the request's deadlines
    Arm(c, 0);
    server_.pool_->Enqueue([this, &c] {
      server_.Route(c);
      Return(c);
    });
  }

  void Finish(Connection& c) {
    c.EndOutput();
    if (!c.drainAfterWrite || c.tls()) return Close(c);
    // Unread input is read and dropped for a moment so that a client still sending sees the
    // reply, not a reset.
    c.phase = Phase::Draining;
    c.drained = 0;
    c.DropInput();
    SetDeadline(c, Clock::now() + kDrainTime);
    Arm(c, EPOLLIN);
  }

  void Drain(Connection& c) {
    for (int k = 0; k < 16; ++k) {
      const Io r = c.Discard(c.drained);
      if (r == Io::Again) return;
      if (r != Io::Done || c.drained >= kDrainBytes) return Close(c);
    }
  }

  void OnDeadline(Connection& c) {
    if (c.phase != Phase::Reading) return Close(c);  // idle, handshaking, not reading its replies, draining
    server_.Refuse(c, 408, "the request did not arrive whole within " + Seconds(limits_.requestTimeout) + " s", false);
    Advance(c);
  }

  void Close(Connection& c) { conns_.erase(c.id); }

  void Arm(Connection& c, uint32_t events) {
    if (events == c.armed) return;
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = c.id;
    ::epoll_ctl(epoll_, events == 0 ? EPOLL_CTL_DEL : c.armed == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, c.fd(), &ev);
    c.armed = events;
  }

  // One timer per connection at most: a deadline moved later is rescheduled when its timer fires.
  void SetDeadline(Connection& c, Clock::time_point at) {
    c.deadline = at;
    if (at < c.scheduled) {
      c.scheduled = at;
      timers_.push({at, c.id});
    }
  }

  void Expire() {
    const auto now = Clock::now();
    while (!timers_.empty() && timers_.top().at <= now) {
      const Timer t = timers_.top();
      timers_.pop();
      const auto it = conns_.find(t.id);
      if (it == conns_.end() || it->second->scheduled != t.at) continue;  // closed, or a stale timer
      Connection& c = *it->second;
      c.scheduled = Clock::time_point::max();
      if (c.deadline == Clock::time_point::max()) continue;  // with a worker
      if (c.deadline > now) {
        SetDeadline(c, c.deadline);
      } else {
        OnDeadline(c);
      }
    }
    if (acceptAgainAt_ && now >= *acceptAgainAt_) {
      acceptAgainAt_.reset();
      Watch(listen_, kListenId);
    }
  }

  int NextTimeout() const {
    Clock::time_point next = Clock::time_point::max();
    if (!timers_.empty()) next = timers_.top().at;
    if (acceptAgainAt_) next = std::min(next, *acceptAgainAt_);
    return next == Clock::time_point::max() ? -1 : MillisUntil(next);
  }

  MediationHttpServer& server_;
  const ConnectionLimits& limits_;
  int epoll_ = -1, wake_ = -1, listen_ = -1;
  std::vector<Loop*> loops_;  // the loops new connections are dealt to (the accepting loop only)
  size_t nextLoop_ = 0;
  std::optional<Clock::time_point> acceptAgainAt_;
  uint64_t nextId_ = kFirstConnectionId;
  std::unordered_map<uint64_t, std::unique_ptr<Connection>> conns_;
  std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> timers_;
  std::mutex mutex_;  // guards the two hand-over lists
  std::vector<int> adopted_;
  std::vector<Connection*> returned_;
};

namespace {
thread_local httplib::Stream* tl_request = nullptr;  // the request a worker serves
}  // namespace

MediationHttpServer::MediationHttpServer(ConnectionLimits limits, SSL_CTX* tls) : limits_(limits), tls_(tls) {
  if (::pipe2(stop_, O_CLOEXEC | O_NONBLOCK) != 0) stop_[0] = stop_[1] = -1;
  const time_t keepAliveSeconds =
      std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits_.keepAliveTimeout).count());
  set_keep_alive_max_count(limits_.keepAliveMaxRequests);
  set_keep_alive_timeout(keepAliveSeconds);
  keepAliveHeader_ = "Keep-Alive: timeout=" + std::to_string(keepAliveSeconds) +
                     ", max=" + std::to_string(limits_.keepAliveMaxRequests) + "\r\n";
  set_tcp_nodelay(true);
}

MediationHttpServer::~MediationHttpServer() {
  loops_.clear();
  pool_.reset();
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
  if (tl_request) static_cast<RequestStream*>(tl_request)->AllowBody(bytes);
}

void MediationHttpServer::CloseAfterReply() {
  if (tl_request) static_cast<RequestStream*>(tl_request)->CloseAfter();
}

void MediationHttpServer::Shutdown() {
  const char b = 1;
  [[maybe_unused]] const ssize_t n = ::write(stop_[1], &b, 1);
}

void MediationHttpServer::WidenBacklog() {
  const socket_t sock = svr_sock_;
  if (sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN);
}

void MediationHttpServer::Serve(const std::function<void()>& serving) {
  const socket_t sock = svr_sock_;
  if (sock == INVALID_SOCKET || stop_[0] < 0) return;
  ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
  pool_ = std::make_unique<Pool>(limits_.maxThreads, std::min(limits_.idleThreads, limits_.maxThreads));
  const size_t count = CoresAvailable();  // one loop per core this process may run on
  std::vector<Loop*> all;
  for (size_t i = 0; i < count; ++i) {
    loops_.push_back(std::make_unique<Loop>(*this));
    if (!loops_.back()->ok()) {
      loops_.pop_back();
      break;
    }
    all.push_back(loops_.back().get());
  }
  if (loops_.empty()) return;
  loops_.front()->Accept(sock, all);
  std::latch running(static_cast<std::ptrdiff_t>(loops_.size()));
  std::vector<std::thread> threads;
  for (auto& loop : loops_)
    threads.emplace_back([&loop, &running] {
      running.count_down();
      loop->Run();
    });
  running.wait();
  if (serving) serving();
  for (auto& t : threads) t.join();
  pool_->Shutdown();  // a worker's waits end with the stop signal; it hands back to a loop that no longer runs
  loops_.clear();     // closes every connection
  pool_.reset();
  ::close(svr_sock_.exchange(INVALID_SOCKET));
}

// The reply of the hot path, in the order and form of cpp-httplib's (its headers sorted by name).
bool MediationHttpServer::ServeFast(Connection& c, std::string_view head) {
  if (!fastGet_) return false;
  FastRequest req;
  bool close = false;
  if (!ParseFastGet(head, req, close)) return false;
  FastReply reply;
  if (!fastGet_(req, reply)) return false;
  close = close || c.served + 1 >= limits_.keepAliveMaxRequests;
  auto header = [&c](std::string_view name, std::string_view value) {
    c.Append(name);
    c.Append(": ");
    c.Append(value);
    c.Append("\r\n");
  };
  c.Append(reply.status == 304 ? "HTTP/1.1 304 Not Modified\r\n" : "HTTP/1.1 200 OK\r\n");
  if (!reply.allowOrigin.empty()) header("Access-Control-Allow-Origin", reply.allowOrigin);
  header("Cache-Control", reply.cacheControl);
  if (close) header("Connection", "close");
  char digits[24];
  const char* digitsEnd = std::to_chars(digits, digits + sizeof digits, reply.body.size()).ptr;
  header("Content-Length",
         std::string_view(digits, static_cast<size_t>(digitsEnd - digits)));  // a 304: the 200's length
  if (reply.status != 304) header("Content-Type", reply.contentType);
  header("ETag", reply.etag);
  if (!close) c.Append(keepAliveHeader_);
  if (reply.varyOrigin) header("Vary", "Origin");
  c.Append("\r\n");
  if (reply.status != 304) c.Append(reply.body);
  if (accessLog_) accessLog_("GET", req.target.substr(0, req.target.find('?')), reply.status);
  if (close) c.closeAfterWrite = true;
  return true;
}

void MediationHttpServer::Refuse(Connection& c, int status, const std::string& message, bool drain) {
  std::string_view method, path;
  RequestLineForLog(c.Unread(), method, path);
  if (accessLog_) accessLog_(method, path, status);
  const std::string body = "{\"error\":\"" + message + "\"}";
  c.Append("HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nContent-Type: application/json\r\n\r\n" + body);
  c.DropInput();
  c.inRequest = false;
  c.closeAfterWrite = true;
  c.drainAfterWrite = drain;
}

void MediationHttpServer::Route(Connection& c) {
  RequestStream stream(c, limits_, stop_[0]);
  tl_request = &stream;
  const bool last = c.served + 1 >= limits_.keepAliveMaxRequests;
  bool closed = false;
  const bool ok = process_request(stream, last, closed, nullptr);
  const bool sent = stream.Flush();
  tl_request = nullptr;
  ++c.served;
  c.inRequest = false;
  c.failed = !sent;
  c.closeAfterWrite = !ok || closed || last || stream.closeAfter() || stream.broken();
  c.drainAfterWrite = stream.closeAfter() || stream.exhausted();
}

}  // namespace mediation

// A new client of the mediation server among many kept-alive ones: 10,000 connections that
// fetched once and stay open without a word, and 1,000 polite clients on connections of their own
// fetching every 4 s. What a new client waits for its fetch (connect, request, whole reply), at
// the 50th and 99th percentile and the slowest, beside the same measurement on the quiet server
// before the crowd arrived (the anchor), in the same run. Goal: under 50 ms at the 99th
// percentile among the crowd. Every reply is checked to be the pushed document.
//
// The process needs a file descriptor per connection: it raises its open-file limit to the hard
// limit and, when that is too low, scales the idle crowd down and says so.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ad_server_process.h"

namespace {
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

bool SendAll(int fd, const std::string& data) {
  for (size_t off = 0; off < data.size();) {
    const ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

// A reply whose head and Content-Length body are in `buffer`: its length, or 0 while incomplete.
size_t ReplyLength(const std::string& buffer) {
  const size_t end = buffer.find("\r\n\r\n");
  if (end == std::string::npos) return 0;
  const size_t at = buffer.find("Content-Length: ");
  if (at == std::string::npos || at > end) return 0;
  const size_t length = end + 4 + std::stoul(buffer.substr(at + 16));
  return buffer.size() >= length ? length : 0;
}

// One whole reply from a blocking socket within the time; "" when none came.
std::string ReadReply(int fd, int timeoutMs) {
  std::string buffer;
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    if (const size_t n = ReplyLength(buffer)) return buffer.substr(0, n);
    pollfd p{fd, POLLIN, 0};
    const int left =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
    if (left <= 0 || ::poll(&p, 1, left) <= 0) return "";
    char buf[8192];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return "";
    buffer.append(buf, static_cast<size_t>(n));
  }
}

struct Percentiles {
  double p50 = 0, p99 = 0, max = 0;
};
Percentiles Of(std::vector<double> v) {
  Percentiles p;
  if (v.empty()) return p;
  std::sort(v.begin(), v.end());
  p.p50 = v[v.size() / 2];
  p.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  p.max = v.back();
  return p;
}

// New clients one after another, `every` apart: each connects, fetches and closes.
std::vector<double> NewClients(int port, const std::string& request, const std::string& expected, int count,
                               std::chrono::milliseconds every, std::atomic<int>& wrong) {
  std::vector<double> took;
  auto next = Clock::now();
  for (int k = 0; k < count; ++k) {
    std::this_thread::sleep_until(next);
    next += every;
    const auto t0 = Clock::now();
    const int fd = Connect(port);
    const std::string reply = fd >= 0 && SendAll(fd, request) ? ReadReply(fd, 5000) : "";
    took.push_back(MsSince(t0));
    if (fd >= 0) ::close(fd);
    if (reply != expected) ++wrong;
  }
  return took;
}

// Clients on kept-alive connections, each fetching every `period`, their starts spread over one
// period; the latency of each fetch.
class PoliteClients {
 public:
  PoliteClients(int port, int count, std::chrono::milliseconds period, std::string request, std::string expected)
      : request_(std::move(request)), expected_(std::move(expected)) {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    const auto start = Clock::now();
    for (int k = 0; k < count; ++k) {
      Client c;
      c.fd = Connect(port);
      if (c.fd < 0) {
        ++wrong;
        continue;
      }
      c.next = start + period * k / count;
      epoll_event ev{};
      ev.events = EPOLLIN;
      ev.data.u64 = clients_.size();
      ::epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &ev);
      clients_.push_back(std::move(c));
    }
    thread_ = std::thread([this, period] { Run(period); });
  }
  ~PoliteClients() {
    stop_ = true;
    thread_.join();
    for (auto& c : clients_) ::close(c.fd);
    ::close(epoll_);
  }
  std::vector<double> Latencies() {
    std::lock_guard lock(mutex_);
    return latencies_;
  }
  std::atomic<int> wrong{0};

 private:
  struct Client {
    int fd = -1;
    Clock::time_point next, sent;
    bool waiting = false;
    std::string buffer;
  };
  void Run(std::chrono::milliseconds period) {
    epoll_event events[256];
    while (!stop_) {
      const auto now = Clock::now();
      for (auto& c : clients_) {
        if (c.waiting || now < c.next) continue;
        c.sent = now;
        c.next += period;
        c.waiting = SendAll(c.fd, request_);
        if (!c.waiting) ++wrong;
      }
      const int n = ::epoll_wait(epoll_, events, 256, 2);
      for (int i = 0; i < n; ++i) {
        Client& c = clients_[events[i].data.u64];
        char buf[8192];
        const ssize_t got = ::recv(c.fd, buf, sizeof buf, 0);
        if (got <= 0) {  // the server closed a connection that should stay
          ++wrong;
          ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
          continue;
        }
        c.buffer.append(buf, static_cast<size_t>(got));
        if (const size_t length = ReplyLength(c.buffer)) {
          if (c.buffer.substr(0, length) != expected_) ++wrong;
          c.buffer.erase(0, length);
          c.waiting = false;
          std::lock_guard lock(mutex_);
          latencies_.push_back(MsSince(c.sent));
        }
      }
    }
  }
  std::string request_, expected_;
  int epoll_ = -1;
  std::vector<Client> clients_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<double> latencies_;
};

// A number of /proc/PID/status ("Threads", "VmRSS" in KiB); -1 when unknown.
long ProcessStatus(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}
}  // namespace

static void BM_NewClientAmongIdleOnes(benchmark::State& state) {
  int idleCount = static_cast<int>(state.range(0));
  const int politeCount = static_cast<int>(state.range(1));
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);
  const long room = static_cast<long>(files.rlim_cur) - politeCount - 100;  // what the idle crowd may use
  if (room < idleCount) {
    std::printf(
        "the open-file limit (%ld, the hard limit) leaves room for %ld idle connections, not %d: measuring with %ld "
        "(raise it with ulimit -Hn, or in /etc/security/limits.conf)\n",
        static_cast<long>(files.rlim_cur), std::max(0L, room), idleCount, std::max(0L, room));
    idleCount = static_cast<int>(std::max(0L, room));
  }
  BenchServer server(R"("keep_alive_timeout": 600)");  // the idle crowd must outlast the run
  if (server.base().empty() || !server.PushShippedConfig()) {
    state.SkipWithError("the mediation server did not start, or refused the push");
    return;
  }
  const int port = std::atoi(server.base().c_str() + server.base().rfind(':') + 1);
  const std::string target = "/api/fetch-app-data.php?b_id=com.fennockstudio.mergegame&platform=Google";
  const std::string kept = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const std::string once = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  std::string expectedKept, expectedOnce;
  {
    const int fd = Connect(port);
    SendAll(fd, kept);
    expectedKept = ReadReply(fd, 5000);
    SendAll(fd, once);
    expectedOnce = ReadReply(fd, 5000);
    ::close(fd);
  }
  if (expectedKept.find(" 200 OK") == std::string::npos || expectedOnce.find(" 200 OK") == std::string::npos) {
    state.SkipWithError("the pushed document is not served");
    return;
  }

  for (auto _ : state) {
    std::atomic<int> wrong{0};
    const long quietRss = ProcessStatus(server.pid(), "VmRSS");
    const Percentiles quiet = Of(NewClients(port, once, expectedOnce, 200, std::chrono::milliseconds(10), wrong));

    const auto t0 = Clock::now();
    std::vector<int> idle;
    idle.reserve(static_cast<size_t>(idleCount));
    for (int k = 0; k < idleCount; ++k) {
      const int fd = Connect(port);
      if (fd < 0 || !SendAll(fd, kept) || ReadReply(fd, 5000) != expectedKept) ++wrong;
      if (fd >= 0) idle.push_back(fd);
    }
    const double openedSeconds = MsSince(t0) / 1000;
    {
      PoliteClients polite(port, politeCount, std::chrono::seconds(4), kept, expectedKept);
      std::this_thread::sleep_for(std::chrono::seconds(4));  // every polite client has started
      const Percentiles crowd = Of(NewClients(port, once, expectedOnce, 500, std::chrono::milliseconds(20), wrong));
      const Percentiles politeTook = Of(polite.Latencies());
      const long threads = ProcessStatus(server.pid(), "Threads");
      const double rssPerConnection =
          (ProcessStatus(server.pid(), "VmRSS") - quietRss) * 1024.0 / (idleCount + politeCount);
      wrong += polite.wrong.load();
      state.counters["idle"] = static_cast<double>(idle.size());
      state.counters["polite"] = politeCount;
      state.counters["quiet_p50_ms"] = quiet.p50;
      state.counters["quiet_p99_ms"] = quiet.p99;
      state.counters["crowd_p50_ms"] = crowd.p50;
      state.counters["crowd_p99_ms"] = crowd.p99;
      state.counters["crowd_max_ms"] = crowd.max;
      state.counters["polite_p99_ms"] = politeTook.p99;
      state.counters["server_threads"] = static_cast<double>(threads);
      state.counters["server_bytes_per_connection"] = rssPerConnection;
      std::printf(
          "%zu idle connections opened in %.1f s, %d polite clients every 4 s; server threads: %ld, resident bytes per "
          "connection: %.0f\n"
          "new client's fetch, quiet server: p50 %.2f ms, p99 %.2f ms, slowest %.2f ms\n"
          "new client's fetch, among them:   p50 %.2f ms, p99 %.2f ms, slowest %.2f ms (goal: p99 under 50 ms: %s)\n"
          "the polite clients' fetches:      p50 %.2f ms, p99 %.2f ms\n",
          idle.size(), openedSeconds, politeCount, threads, rssPerConnection, quiet.p50, quiet.p99, quiet.max,
          crowd.p50, crowd.p99, crowd.max, crowd.p99 < 50 ? "met" : "NOT met", politeTook.p50, politeTook.p99);
    }
    for (const int fd : idle) ::close(fd);
    if (wrong > 0) {
      state.SkipWithError((std::to_string(wrong.load()) + " replies were missing or not the pushed document").c_str());
      return;
    }
  }
}
BENCHMARK(BM_NewClientAmongIdleOnes)
    ->ArgNames({"idle", "polite"})
    ->Args({10000, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

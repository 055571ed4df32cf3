// Test back ends: the real mediation server started from its built binary on a free loopback port,
// and a canned HTTP responder (raw sockets) for replies the real server never gives: late, cut off,
// malformed. Both stop and clean up with their objects; the server process dies with the test
// process too.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "ad_test_support.h"
#include "support/temp_dir.h"
#include "platform/storage/json.h"

namespace adtest {

inline std::string ServerBinary() { return std::string(MG_APPS_DIR) + "/mediation-server/mediation-server"; }

using TempFolder = TempDir;

// The built mediation-server on a port of its choosing.
class ServerProcess {
 public:
  // settings: the JSON settings file's text (port and database are filled in when missing).
  ServerProcess(const TempFolder& dir, Json settings, std::vector<std::string> extraArgs = {}) {
    if (!settings.contains("database")) settings["database"] = dir.path() + "/mediation.db";
    settings["port"] = 0;
    const std::string file = dir.Write("server-" + std::to_string(counter_++) + ".json", settings.dump());
    int out[2];
    if (::pipe(out) != 0) return;
    const std::string log = dir.path() + "/server.log";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(out[1], 1);
      const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (err >= 0) ::dup2(err, 2);
      ::close(out[0]);
      std::vector<std::string> args = {ServerBinary(), "--settings", file};
      args.insert(args.end(), extraArgs.begin(), extraArgs.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line names the address: "mediation-server: listening on http://127.0.0.1:PORT/".
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    const auto at = line.find("listening on ");
    if (at != std::string::npos) base_ = line.substr(at + 13, line.find('\n') - at - 13);
  }
  ~ServerProcess() { Stop(); }
  // Stops the server; returns its exit status (-1 when it did not exit normally).
  int Stop() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGTERM);
    int st = 0;
    for (int k = 0; k < 50; ++k) {
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        pid_ = 0;
        return status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &st, 0);
    pid_ = 0;
    return status_ = -1;
  }
  // Waits for a server that is expected to refuse to start; its exit status.
  int WaitExit() {
    int st = 0;
    ::waitpid(pid_, &st, 0);
    pid_ = 0;
    return status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  const std::string& base() const { return base_; }  // "http://127.0.0.1:PORT/", "" when it did not start

 private:
  static inline int counter_ = 0;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string base_;
};

// Answers every connection with the same bytes after a delay; bodyBytes < body.size() sends only
// that much of a body announced in full and then holds the connection until stopped.
class CannedServer {
 public:
  CannedServer(std::string status, std::string body, double delaySeconds = 0, size_t bodyBytes = std::string::npos)
      : status_(std::move(status)), body_(std::move(body)), delay_(delaySeconds), bodyBytes_(bodyBytes) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~CannedServer() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    cv_.notify_all();
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string base() const { return LoopbackBase(port_); }
  std::string lastRequestLine() {
    std::lock_guard<std::mutex> l(m_);
    return requestLine_;
  }

 private:
  void Serve() {
    while (true) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string req;
      char buf[1024];
      while (req.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<size_t>(n));
      }
      {
        std::unique_lock<std::mutex> l(m_);
        requestLine_ = req.substr(0, req.find("\r\n"));
        if (cv_.wait_for(l, std::chrono::duration<double>(delay_), [this] { return stop_; })) {
          ::close(c);
          return;
        }
      }
      std::string head = "HTTP/1.1 " + status_ + "\r\nContent-Type: application/json\r\nContent-Length: " +
                         std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n";
      const std::string sent = head + body_.substr(0, bodyBytes_);
      ::send(c, sent.data(), sent.size(), MSG_NOSIGNAL);
      if (bodyBytes_ < body_.size()) {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [this] { return stop_; });
      }
      ::close(c);
    }
  }
  std::string status_, body_;
  double delay_;
  size_t bodyBytes_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::string requestLine_;
};

}  // namespace adtest

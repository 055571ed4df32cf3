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

#include <cctype>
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
#include "../apps/game_process.h"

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
  int port() const { return PortOf(base_); }
  pid_t pid() const { return pid_; }
  // A line of /proc/PID/status in KiB ("VmHWM": the peak resident size, "VmRSS", "Threads"); -1 when unknown.
  long Status(const std::string& key) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
  }
  static int PortOf(const std::string& base) {
    const size_t colon = base.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(base.c_str() + colon + 1);
  }

 private:
  static inline int counter_ = 0;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string base_;
};

// A raw HTTP/1.1 exchange over loopback, for what HttpClient does not send: any header, chunked or
// slow bodies, an exact body size.
struct RawReply {
  int status = 0;  // 0: no reply
  std::string head, body;
  std::string header(const std::string& name) const {  // the first header of that name (case ignored), "" when absent
    std::string lower = head;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string key = "\r\n" + name + ":";
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find(key);
    if (at == std::string::npos) return "";
    size_t start = at + key.size();
    while (start < head.size() && head[start] == ' ') ++start;
    return head.substr(start, head.find("\r\n", start) - start);
  }
};

class RawConnection {
 public:
  explicit RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Sends everything; false when the peer closed or reset the connection.
  bool Send(const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
      const ssize_t n = ::send(fd_, data.data() + off, data.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return false;
      off += static_cast<size_t>(n);
    }
    return true;
  }
  // Reads one reply (head and a Content-Length body) within the time.
  RawReply Read(double seconds = 5) {
    RawReply r;
    const auto until =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    while (true) {
      const size_t end = buffer_.find("\r\n\r\n");
      if (end != std::string::npos) {
        r.head = buffer_.substr(0, end);
        const int status = r.head.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(r.head.c_str() + 9) : 0;
        const std::string length = r.header("Content-Length");
        // A 304's Content-Length names the 200 it stands for: no body follows.
        const size_t want = length.empty() || status == 304 || status == 204 ? 0 : std::stoul(length);
        if (buffer_.size() >= end + 4 + want) {
          r.body = buffer_.substr(end + 4, want);
          buffer_.erase(0, end + 4 + want);
          r.status = status;
          return r;
        }
      }
      if (!Fill(until)) return r;
    }
  }
  // Whether the server closed the connection within the time (input before the close is dropped).
  bool ClosedWithin(double seconds) {
    const auto until =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    while (Fill(until)) buffer_.clear();
    return closed_;
  }

 private:
  bool Fill(std::chrono::steady_clock::time_point until) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buf[16384];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
      closed_ = true;
      return false;
    }
    buffer_.append(buf, static_cast<size_t>(n));
    return true;
  }
  int fd_ = -1;
  std::string buffer_;
  bool closed_ = false;
};

// One request on a fresh connection, and its reply.
inline RawReply RawExchange(int port, const std::string& request, double seconds = 5) {
  RawConnection c(port);
  if (!c.ok() || !c.Send(request)) return {};
  return c.Read(seconds);
}

// A PostgreSQL cluster of the test's own: initdb in a temporary folder, the server listening only on
// a Unix socket in that folder (no TCP port), stopped with the object. PostgreSQL refuses to run
// as root, so under root (as in CI) initdb and pg_ctl run as the user nobody through runuser (or
// setpriv), with the folders given to that user. skipReason() says why no cluster could be made.
class PostgresCluster {
 public:
  explicit PostgresCluster(const TempFolder& dir) : root_(dir.path() + "/pg") {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& v : fs::directory_iterator("/usr/lib/postgresql", ec))
      if (fs::exists(v.path() / "bin/initdb") && v.path().string() > bin_) bin_ = v.path().string();
    if (bin_.empty()) {
      skip_ = "no PostgreSQL server under /usr/lib/postgresql/*/bin (scripts/setup.sh installs the package postgresql)";
      return;
    }
    bin_ += "/bin/";
    fs::create_directories(root_ + "/data");
    fs::create_directories(root_ + "/socket");
    if (::geteuid() == 0) {
      if (RunCommand("command -v runuser").status == 0) {
        as_ = "runuser -u nobody -- ";
      } else if (RunCommand("command -v setpriv").status == 0) {
        as_ = "setpriv --reuid=nobody --regid=nogroup --clear-groups -- ";
      } else {
        skip_ = "running as root without runuser or setpriv: PostgreSQL cannot be started as another user";
        return;
      }
      // nobody must reach its folders: the test folder is opened for traversal, the cluster's own
      // folders are given to it.
      fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, ec);
      RunCommand("chown -R nobody:nogroup " + ShellQuote(root_));
    }
    // The socket's file is named after the port; with no TCP listener any number does.
    port_ = 20000 + static_cast<int>(::getpid() % 20000);
    const ProcessResult init =
        RunCommand("cd " + ShellQuote(root_) + " && " + as_ + ShellQuote(bin_ + "initdb") + " -D " +
                   ShellQuote(root_ + "/data") + " -U postgres --auth=trust -E UTF8 --no-sync");
    if (init.status != 0) {
      error_ = "initdb failed: " + init.output;
      return;
    }
    const std::string options =
        "-p " + std::to_string(port_) + " -k " + root_ + "/socket -c listen_addresses='' -c fsync=off";
    const ProcessResult start = RunCommand("cd " + ShellQuote(root_) + " && " + as_ + ShellQuote(bin_ + "pg_ctl") +
                                           " -D " + ShellQuote(root_ + "/data") + " -l " + ShellQuote(root_ + "/log") +
                                           " -w -t 30 -o " + ShellQuote(options) + " start");
    if (start.status != 0) {
      error_ = "pg_ctl start failed: " + start.output;
      return;
    }
    started_ = true;
  }
  ~PostgresCluster() {
    if (started_)
      RunCommand("cd " + ShellQuote(root_) + " && " + as_ + ShellQuote(bin_ + "pg_ctl") + " -D " +
                 ShellQuote(root_ + "/data") + " -m immediate -w stop");
  }
  const std::string& skipReason() const { return skip_; }
  const std::string& error() const { return error_; }  // set when the server binaries exist but did not start
  bool running() const { return started_; }
  // A libpq connection string for the cluster's database "postgres".
  std::string url() const {
    return "host=" + root_ + "/socket port=" + std::to_string(port_) + " user=postgres dbname=postgres";
  }
  // The same as a postgresql:// URI.
  std::string uri() const {
    return "postgresql://postgres@/postgres?host=" + root_ + "/socket&port=" + std::to_string(port_);
  }

 private:
  std::string root_, bin_, as_, skip_, error_;
  int port_ = 0;
  bool started_ = false;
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
      std::string head = "HTTP/1.1 " + status_ +
                         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body_.size()) +
                         "\r\nConnection: close\r\n\r\n";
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

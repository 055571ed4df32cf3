// Starts the built mediation-server for a benchmark: on a free loopback port, in a fresh folder,
// with a push token; stopped (and the folder removed) with the object.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/files.h"
#include "platform/http/http_client.h"

class BenchServer {
 public:
  static constexpr const char* TOKEN = "bench-push-token";

  // extraSettings: more members of the settings file, as JSON text ("\"keep_alive_timeout\": 300").
  explicit BenchServer(const std::string& extraSettings = "") {
    // build/bench/bench_x -> build/apps/mediation-server/mediation-server
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string binary = (self.parent_path().parent_path() / "apps/mediation-server/mediation-server").string();
    std::string t = (std::filesystem::temp_directory_path() / "mg-bench-XXXXXX").string();
    dir_ = ::mkdtemp(t.data()) ? t : "/tmp";
    const std::string settings = dir_ + "/settings.json";
    std::ofstream(settings) << R"({"port":0,"push_token":")" << TOKEN << R"(","database":")" << dir_ << "/m.db\""
                            << (extraSettings.empty() ? "" : ",") << extraSettings << "}";
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(out[1], 1);
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 2);
      ::execl(binary.c_str(), binary.c_str(), "--settings", settings.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    for (int k = 0; k < 100 && line.find('\n') == std::string::npos; ++k) {
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    if (auto at = line.find("listening on "); at != std::string::npos)
      base_ = line.substr(at + 13, line.find('\n') - at - 13);
  }
  ~BenchServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& base() const { return base_; }
  pid_t pid() const { return pid_; }
  // Pushes the shipped configuration, as an integrator would; false when the server refused it.
  bool PushShippedConfig() const {
    HttpOptions o;
    o.bearerToken = TOKEN;
    HttpClient client(o);
    return client
        .PostForm(base_ + "api/push-app-data.php", {{"data", Files::ReadAllText(Assets::Path("ad_config.json"))}})
        .ok();
  }

 private:
  pid_t pid_ = -1;
  std::string dir_;
  std::string base_;
};

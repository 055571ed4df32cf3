/*
 * Checks a web address, finds the opener program and starts it as a separate process. Open runs
 * these steps in order and returns false at the first that fails. It does not wait for the opener,
 * so true means that the program was started, not that a page appeared.
 */
#include "platform/backends/system_browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace SystemBrowser {
namespace {
constexpr size_t MAX_URL = 4096;
constexpr const char* OPENER = "xdg-open";

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

std::string FindOpener(const std::string& searchPath) {
  size_t from = 0;
  while (from <= searchPath.size()) {
    // The last entry has no colon: find gives npos, min cuts it to the size, and from then passes
    // the size and ends the loop. In "/usr/bin:bin" the entries end at 8 and 12.
    const size_t to = std::min(searchPath.find(':', from), searchPath.size());
    const std::string dir = searchPath.substr(from, to - from);
    from = to + 1;
    if (dir.empty() || dir[0] != '/') continue;  // a relative entry would depend on where the game was started
    const std::string candidate = dir + "/" + OPENER;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

bool IsWebAddress(const std::string& url) {
  if (url.size() > MAX_URL || !(StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://"))) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    Debug::LogWarning("Not a web address, not opened: " + url.substr(0, 200));
    return false;
  }
  const char* path = std::getenv("PATH");
  const std::string opener = FindOpener(path ? path : "");
  if (opener.empty()) {
    Debug::Log(std::string("No ") + OPENER + " to open " + url);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawn does no PATH search, hence the full path from FindOpener. It returns an error
  // number, with 0 for success.
  const int failed = posix_spawn(&pid, opener.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    Debug::LogWarning(opener + " could not be started for " + url);
    return false;
  }
  // The opener hands the address to the browser and ends; someone must collect it.
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
  Debug::Log("Opened " + url + " with " + opener);
  return true;
}
}  // namespace SystemBrowser

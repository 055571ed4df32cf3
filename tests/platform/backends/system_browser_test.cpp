// Opening a link in the desktop's browser: the opener is found on PATH and gets the address as its
// one argument, untouched by any shell; what is no web address is never handed over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/backends/system_browser.h"
#include "support/temp_dir.h"

namespace {

// An xdg-open of the test's own, which writes down how many arguments it got and the first one.
std::string FakeOpener(const TempDir& dir) {
  const std::string bin = dir.path() + "/bin";
  std::filesystem::create_directories(bin);
  const std::string path = bin + "/xdg-open";
  // The script writes the argument count, a newline and the first argument to a side file, then
  // renames it, so a reader that polls for "opened" finds it whole. The unnamed stream closes at
  // the end of this statement, because a script still open for writing may fail to start.
  std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << dir.path() << "/opened.tmp\"\n"
                      << "mv \"" << dir.path() << "/opened.tmp\" \"" << dir.path() << "/opened\"\n";
  ::chmod(path.c_str(), 0755);
  return bin;
}

// Polls for up to 200 x 10 ms = 2 s, since the opener runs in its own time. If the file has not
// come by then, the result is an empty string, which fails the caller's comparison.
std::string WaitForFile(const std::string& path) {
  for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PathOverride {
 public:
  // The old value is copied into a string before setenv runs, as the pointer from getenv may not
  // outlast the change.
  explicit PathOverride(const std::string& path) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", path.c_str(), 1);
  }
  ~PathOverride() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

TEST(SystemBrowser, TheOpenerGetsTheAddressAsItsOneArgumentWithNoShellBetween) {
  TempDir dir;
  const std::string bin = FakeOpener(dir);
  EXPECT_EQ(SystemBrowser::FindOpener("relative/bin:/nowhere:" + bin), bin + "/xdg-open");
  EXPECT_EQ(SystemBrowser::FindOpener("/nowhere"), "");

  // The fake's folder comes first, ahead of any installed xdg-open; the system folders stay
  // because the script itself calls mv.
  PathOverride path(bin + ":/usr/bin:/bin");
  // The space would split the address in a shell, and the substitutions would create the file
  // "pwned". A count of 1 and an unchanged text rule out both.
  const std::string url = "https://example.com/a b?q=$(touch " + dir.path() + "/pwned);x=`id`&y='\"|;";
  ASSERT_TRUE(SystemBrowser::Open(url));
  EXPECT_EQ(WaitForFile(dir.path() + "/opened"), "1\n" + url);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/pwned")) << "no shell read the address";
}

TEST(SystemBrowser, OnlyWebAddressesAreOpenedAndWithoutAnOpenerNothingIs) {
  const struct {
    const char* url;
    bool web;
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=x", true},
      {"HTTP://example.com/", true},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"javascript:alert(1)", false},
      {"https://example.com/\nsecond line", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemBrowser::IsWebAddress(c.url), c.web) << c.url;

  // The two refusals have separate causes: first an opener is on PATH but the address is not a web
  // one, then the address is fine but PATH names a folder that holds no opener.
  TempDir dir;
  const std::string bin = FakeOpener(dir);
  {
    PathOverride path(bin);
    EXPECT_FALSE(SystemBrowser::Open("file:///etc/passwd"));
  }
  {
    PathOverride path(dir.path() + "/empty");
    EXPECT_FALSE(SystemBrowser::Open("https://example.com/"));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/opened")) << "the opener was never started";
}

}  // namespace

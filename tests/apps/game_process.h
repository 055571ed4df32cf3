// Runs the built game executable and collects what it printed, for end-to-end tests.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/prefs.h"
#include "support/temp_dir.h"

struct ProcessResult {
  int status = -1;     // exit status, or -1 when it did not exit normally
  std::string output;  // standard output and standard error together
};

inline std::string GameBinary() { return std::string(MG_APPS_DIR) + "/merge-game/merge-game"; }

inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// Runs a command line through the shell (arguments quoted by the caller).
inline ProcessResult RunCommand(const std::string& cmd) {
  ProcessResult r;
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// A battle player who finished the tutorial at level 1 with this many coins, in a data folder.
inline void SeedReturningBattlePlayer(const std::string& folder, int coins) {
  PreferenceStore p(folder);
  p.SetInt("VIRTUAL_CURRENCY", coins);
  p.SetInt("LEVELS_KEY", 0);
  p.SetInt("LEVEL_NO_KEY", 1);
  p.SetInt("LEVEL_TUTORIAL_KEY", 6);
  p.Flush();
}

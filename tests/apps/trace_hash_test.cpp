// A pinned hash of the trace of one scripted session of each mode, so that any change of behaviour is
// seen: when a change is meant, the new hash goes into this file in the same commit.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>

#include "game_process.h"

namespace {

// Update here (the failure message gives the new value).
constexpr uint64_t kFruitDropTraceHash = 0xd714ca0243e8ffe2;
constexpr uint64_t kBattleTraceHash = 0xf16e6c81dc993e70;

uint64_t Fnv1a(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Hex(uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%016" PRIx64, v);
  return buf;
}

// The trace with the data folder (which differs per run) named <data>.
std::string Session(const std::string& folder, const std::string& script) {
  const ProcessResult r =
      RunCommand(ShellQuote(GameBinary()) + " --headless --seed 3 --clock 2026-06-01T12:00:00+02:00" + " --data-dir " +
                 ShellQuote(folder) + " --script " + ShellQuote(std::string(MG_SOURCE_DIR) + "/examples/" + script));
  EXPECT_EQ(r.status, 0) << r.output;
  std::string out = r.output;
  for (size_t at; (at = out.find(folder)) != std::string::npos;) out.replace(at, folder.size(), "<data>");
  return out;
}

void ExpectPinned(const char* constant, uint64_t pinned, const std::string& trace) {
  const uint64_t now = Fnv1a(trace);
  EXPECT_EQ(Hex(now), Hex(pinned)) << "The trace changed. If the change of behaviour is meant, set " << constant
                                   << " in tests/apps/trace_hash_test.cpp to " << Hex(now)
                                   << " in the same commit. The trace now:\n"
                                   << trace;
}

TEST(TraceHash, AWholeFruitDropGame) {
  TempDir dir;
  const std::string folder = dir.path() + "/data";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/GameData.json") << "{ \"coins\": 100 }\n";
  ExpectPinned("kFruitDropTraceHash", kFruitDropTraceHash, Session(folder, "fruit_drop_game.script"));
}

TEST(TraceHash, BuyingAndMergingInTheBattle) {
  TempDir dir;
  const std::string folder = dir.path() + "/data";
  std::filesystem::create_directories(folder);
  SeedReturningBattlePlayer(folder, 1000);
  ExpectPinned("kBattleTraceHash", kBattleTraceHash, Session(folder, "battle_merge.script"));
}

}  // namespace

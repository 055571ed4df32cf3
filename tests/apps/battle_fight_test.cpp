// Whole fights in the real game: the example script presses play and watches. With the army the
// first-play tutorial leaves, every level is fought to its end: a won level advances the keys, a lost
// one changes none. The trace names every step of the fight, and the same seed gives the same trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "game_process.h"
#include "platform/storage/prefs.h"

namespace {

const std::string kFight = std::string(MG_SOURCE_DIR) + "/examples/battle_fight.script";

// A data folder at the given level number with the tutorial's army: an archer of generation 1 on
// "Quad (11)" and a swordsman on "Quad (13)".
std::string Seed(const TempDir& dir, int levelNo) {
  const std::string folder = dir.path() + "/data";
  std::filesystem::create_directories(folder);
  PreferenceStore p(folder);
  p.SetInt("LEVELS_KEY", levelNo - 1);
  p.SetInt("LEVEL_NO_KEY", levelNo);
  p.SetInt("LEVEL_TUTORIAL_KEY", 6);
  p.SetInt("ABS_START", 1);
  p.SetInt("archar", 1);
  p.SetInt("sword", 1);
  p.SetString("id_Quad (11)", "archar");
  p.SetInt("gen_Quad (11)", 1);
  p.SetString("id_Quad (13)", "sword");
  p.SetInt("gen_Quad (13)", 0);
  p.Flush();
  return folder;
}

ProcessResult Fight(const std::string& folder) {
  return RunCommand(ShellQuote(GameBinary()) + " --headless --seed 4 --data-dir " + ShellQuote(folder) + " --script " +
                    ShellQuote(kFight));
}

bool Has(const std::string& text, const std::string& pattern) { return std::regex_search(text, std::regex(pattern)); }

TEST(BattleFight, TheFirstLevelIsWonAndTheKeysAdvance) {
  TempDir dir;
  const std::string folder = Seed(dir, 1);
  const ProcessResult r = Fight(folder);
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* step : {
           R"(Fight starts: 2 against 1)",
           R"(P1 archar/1 targets O1 sword/0)",
           R"(O1 sword/0 targets P\d (archar/1|sword/0))",
           R"(P1 archar/1 attacks O1 sword/0)",
           R"(O1 sword/0 takes [0-9.]+ from P\d \w+/\d, [0-9.]+ of 600\.0 left, \+2 coins \(\d+ in this fight\))",
           R"(O1 sword/0 dies)",
           R"(Fight won)",
           R"(Level 1 won with \d+ coins earned; LEVELS_KEY 1, LEVEL_NO_KEY 2)",
       })
    EXPECT_TRUE(Has(r.output, step)) << step << "\n" << r.output;
  // The killing hit earns nothing.
  EXPECT_TRUE(Has(r.output, R"(O1 sword/0 takes [0-9.]+ from P\d \w+/\d, 0\.0 of 600\.0 left\n)")) << r.output;
  PreferenceStore p(folder);
  EXPECT_EQ(p.GetInt("LEVELS_KEY"), 1);
  EXPECT_EQ(p.GetInt("LEVEL_NO_KEY"), 2);
}

// With the tutorial's army the first two levels are won and the others lost; every one is decided.
TEST(BattleFight, EveryLevelIsFoughtToItsOutcomeAndOnlyAWinAdvances) {
  for (int levelNo = 1; levelNo <= 12; ++levelNo) {
    SCOPED_TRACE("level " + std::to_string(levelNo));
    const bool win = levelNo <= 2;
    TempDir dir;
    const std::string folder = Seed(dir, levelNo);
    const ProcessResult r = Fight(folder);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r.output, win ? "Fight won" : "Fight lost")) << r.output;
    const std::string ending = "Level " + std::to_string(levelNo) + (win ? " won" : " lost") +
                               R"( with \d+ coins earned; LEVELS_KEY )" + std::to_string(win ? levelNo : levelNo - 1) +
                               ", LEVEL_NO_KEY " + std::to_string(win ? levelNo + 1 : levelNo);
    EXPECT_TRUE(Has(r.output, ending)) << ending << "\n" << r.output;
    PreferenceStore p(folder);
    EXPECT_EQ(p.GetInt("LEVELS_KEY"), win ? levelNo : levelNo - 1);
    EXPECT_EQ(p.GetInt("LEVEL_NO_KEY"), win ? levelNo + 1 : levelNo);
  }
}

TEST(BattleFight, TheSameSeedGivesTheSameFight) {
  TempDir a, b;
  const std::string first = Fight(Seed(a, 5)).output, second = Fight(Seed(b, 5)).output;
  auto fight = [](const std::string& s) { return s.substr(s.find("Fight starts")); };
  ASSERT_NE(first.find("Fight starts"), std::string::npos) << first;
  EXPECT_EQ(fight(first), fight(second));
}

}  // namespace

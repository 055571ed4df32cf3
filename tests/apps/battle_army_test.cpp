// The battle's army across two runs of the real game: the example scripts buy three archers and merge
// two of them by dragging with the pointer through the camera; the next run restores the army cell by
// cell with the coins as they were, or starts the unfinished tutorial over.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_process.h"
#include "platform/storage/prefs.h"

namespace {

const std::string kMerge = std::string(MG_SOURCE_DIR) + "/examples/battle_merge.script";
const std::string kRestore = std::string(MG_SOURCE_DIR) + "/examples/battle_restore.script";

ProcessResult Play(const std::string& folder, const std::string& script) {
  return RunCommand(ShellQuote(GameBinary()) + " --headless --seed 3 --data-dir " + ShellQuote(folder) + " --script " +
                    ShellQuote(script));
}

// The data folder of a player who has 1000 coins and is at the given tutorial step of the first level.
void Seed(const std::string& folder, int tutorialStep) {
  std::filesystem::create_directories(folder);
  PreferenceStore p(folder);
  p.SetInt("VIRTUAL_CURRENCY", 1000);
  p.SetInt("LEVELS_KEY", 0);
  p.SetInt("LEVEL_NO_KEY", 1);
  p.SetInt("LEVEL_TUTORIAL_KEY", tutorialStep);
  p.Flush();
}

// "kind gen" saved on each of the first cells, "-" for none, and the coins.
std::string Army(const std::string& folder) {
  PreferenceStore p(folder);
  std::string out;
  for (int i = 0; i < 15; ++i) {
    const std::string cell = "Quad (" + std::to_string(i) + ")";
    if (p.HasKey("id_" + cell))
      out += cell + "=" + p.GetString("id_" + cell) + " " + std::to_string(p.GetInt("gen_" + cell)) + "; ";
  }
  return out + "coins " + std::to_string(p.GetInt("VIRTUAL_CURRENCY"));
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(BattleArmy, TheNextRunRestoresTheArmyCellByCellWithTheCoins) {
  TempDir dir;
  const std::string folder = dir.path() + "/data";
  Seed(folder, 6);

  const ProcessResult first = Play(folder, kMerge);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("scene GamePlay (build 0) loaded"), std::string::npos) << first.output;
  EXPECT_EQ(Count(first.output, "press Canvas/Pages/MenuPage/CardPanel/UnitCards/archar"), 3u) << first.output;
  EXPECT_EQ(Count(first.output, "Merge reveal: archar generation 1"), 1u) << first.output;
  // Three archers at 128, 128 and 256; the starting archer stands on Quad (11).
  EXPECT_EQ(Army(folder), "Quad (0)=archar 1; Quad (2)=archar 0; Quad (11)=archar 0; coins 488");

  const ProcessResult second = Play(folder, kRestore);
  ASSERT_EQ(second.status, 0) << second.output;
  const auto restored = [&](const std::string& what) {
    return second.output.find("Restoring " + what) != std::string::npos;
  };
  EXPECT_TRUE(restored("archar generation 1 on Quad (0)")) << second.output;
  EXPECT_TRUE(restored("archar generation 0 on Quad (2)"));
  EXPECT_TRUE(restored("archar generation 0 on Quad (11)"));
  EXPECT_EQ(Count(second.output, "Restoring "), 3u);
  // The restored archers are live units: the second script merges two of them. Their card was
  // revealed in the first run, so this merge reveals nothing.
  EXPECT_EQ(Count(second.output, "Merge reveal: "), 0u) << second.output;
  EXPECT_EQ(Army(folder), "Quad (0)=archar 1; Quad (11)=archar 1; coins 488");
}

TEST(BattleArmy, AnUnfinishedTutorialStartsOverInTheNextRunWithTheCoinsKept) {
  TempDir dir;
  const std::string folder = dir.path() + "/data";
  Seed(folder, 6);
  const ProcessResult first = Play(folder, kMerge);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(Army(folder), "Quad (0)=archar 1; Quad (2)=archar 0; Quad (11)=archar 0; coins 488");
  {
    PreferenceStore p(folder);  // the player had left the tutorial at its third step
    p.SetInt("LEVEL_TUTORIAL_KEY", 3);
    p.Flush();
  }

  const ProcessResult second = Play(folder, kRestore);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(Count(second.output, "Restoring "), 0u) << second.output;
  // Only the starting army, placed anew; the archer counter back to its grant.
  EXPECT_EQ(Army(folder), "Quad (11)=archar 0; coins 488");
  PreferenceStore p(folder);
  EXPECT_EQ(p.GetInt("archar"), 1);
  EXPECT_EQ(p.GetInt("LEVEL_TUTORIAL_KEY"), 2);  // started over at 1, and the menu took step 1
}

TEST(BattleArmy, TheSameSeedAndScriptGiveTheSameTrace) {
  TempDir a, b;
  Seed(a.path() + "/data", 6);
  Seed(b.path() + "/data", 6);
  const ProcessResult first = Play(a.path() + "/data", kMerge);
  const ProcessResult second = Play(b.path() + "/data", kMerge);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("Merge reveal"), std::string::npos);
  auto normalized = [](std::string s, const std::string& folder) {
    for (size_t at; (at = s.find(folder)) != std::string::npos;) s.replace(at, folder.size(), "<data>");
    return s;
  };
  EXPECT_EQ(normalized(first.output, a.path()), normalized(second.output, b.path()));
}

}  // namespace

// The battle as a new player meets it, in the real game and through its screens alone: the example
// script plays the tutorial (checking the hint of each step), three more levels, a loss and its
// retry, the spinner and the free gift from a fresh data folder. Each game-over page's coins reach the store, the level
// advances, and the same seed gives the same trace.
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "game_process.h"
#include "platform/storage/prefs.h"

namespace {

const std::string kGame = std::string(MG_SOURCE_DIR) + "/examples/battle_game.script";

ProcessResult PlayFresh(const std::string& folder) {
  return RunCommand(ShellQuote(GameBinary()) + " --headless --seed 7 --clock 2026-06-01T12:00:00+02:00 --data-dir " +
                    ShellQuote(folder) + " --script " + ShellQuote(kGame));
}

// Every match of a pattern's first group, in order.
std::vector<std::string> All(const std::string& text, const std::string& pattern) {
  std::vector<std::string> out;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

TEST(BattleGame, AFreshInstallPlaysTheTutorialAndThreeMoreLevelsThroughTheScreens) {
  TempDir dir;
  const std::string folder = dir.path() + "/data";
  const ProcessResult r = PlayFresh(folder);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find(": line "), std::string::npos) << "a step failed\n" << r.output;

  EXPECT_EQ(All(r.output, R"(Tutorial step (\d))"), (std::vector<std::string>{"2", "3", "4", "5", "6"})) << r.output;
  // The script checks each step's hint (expect-text); the cell a lesson's drag goes to glows before
  // the drag and no longer once it is done.
  EXPECT_EQ(All(r.output, R"(print Level \d\(Clone\)/PlayerGridHolder/(Quad \(\d+\)/Glow: (?:shown|not shown)))"),
            (std::vector<std::string>{"Quad (12)/Glow: shown", "Quad (12)/Glow: not shown", "Quad (1)/Glow: shown",
                                      "Quad (1)/Glow: not shown"}));
  // The level each menu shows and the balance it starts with; and what each game-over page paid.
  EXPECT_EQ(All(r.output, R"(Main menu: LEVEL (\d+),)"), (std::vector<std::string>{"1", "1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(All(r.output, R"(info: (Level \d+ (?:won|lost)): \+\d+ coins)"),
            (std::vector<std::string>{"Level 1 lost", "Level 1 won", "Level 2 won", "Level 3 won", "Level 4 won",
                                      "Level 5 won"}));
  const std::vector<std::string> menus = All(r.output, R"(Main menu: LEVEL \d+, (\d+) coins)");
  const std::vector<std::string> paid = All(r.output, R"(Level \d+ (?:won|lost): \+(\d+) coins)");
  ASSERT_EQ(menus.size(), 7u);
  ASSERT_EQ(paid.size(), 6u);
  EXPECT_EQ(paid[0], "14") << "a lost first level";
  EXPECT_EQ(paid[1], "40") << "a won first level";
  EXPECT_NE(r.output.find("Level complete bonus: 400 coins in all"), std::string::npos)
      << "the second level, ten times over";
  EXPECT_EQ(menus[0], "0");
  EXPECT_EQ(menus[1], paid[0]) << "the retry sees the coins of the lost level";
  // Level 5 is fought with the army as it is: the next menu has exactly what its page paid more.
  EXPECT_EQ(std::stoi(menus[6]), std::stoi(menus[5]) + std::stoi(paid[5]));
  EXPECT_NE(r.output.find("Reward notice: 50 COINS!"), std::string::npos) << "the free gift";
  const std::vector<std::string> spinner = All(r.output, R"(Spinner bonus: \+(\d+) coins)");
  ASSERT_EQ(spinner.size(), 1u);
  EXPECT_NE(r.output.find("Reward notice: " + spinner[0] + " COINS!"), std::string::npos);
  EXPECT_NE(r.output.find("scene MainMenu (build 1) loaded"), r.output.rfind("scene MainMenu (build 1) loaded"))
      << "home and back";
  EXPECT_NE(r.output.find("Pop-up: ARE YOU SURE YOU WANT TO EXIT??"), std::string::npos);

  PreferenceStore p(folder);
  EXPECT_EQ(p.GetInt("VIRTUAL_CURRENCY"), std::stoi(menus[6]));
  EXPECT_EQ(p.GetInt("LEVEL_NO_KEY"), 6);
  EXPECT_EQ(p.GetInt("LEVELS_KEY"), 5);
  EXPECT_EQ(p.GetInt("LEVEL_TUTORIAL_KEY"), 6);
  EXPECT_EQ(p.GetInt("FIRST_TIME_OFFER"), 1);
  EXPECT_EQ(p.GetString("DAILY_OFFER_TIME").rfind("2026_6_1_", 0), 0u);
  EXPECT_EQ(p.GetInt("ArcherGenUnlocked"), 2);
  EXPECT_EQ(p.GetInt("MeleeGenUnlocked"), 2);
}

TEST(BattleGame, TheSameSeedPlaysTheSameGame) {
  TempDir a, b;
  const ProcessResult first = PlayFresh(a.path() + "/data");
  const ProcessResult second = PlayFresh(b.path() + "/data");
  ASSERT_EQ(first.status, 0) << first.output;
  auto normalized = [](std::string s, const std::string& folder) {
    for (size_t at; (at = s.find(folder)) != std::string::npos;) s.replace(at, folder.size(), "<data>");
    return s;
  };
  EXPECT_EQ(normalized(first.output, a.path()), normalized(second.output, b.path()));
}

}  // namespace

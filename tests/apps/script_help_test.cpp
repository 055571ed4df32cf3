// `--help-script` names the buttons a script presses most; each one is there to press, in its scene
// at the moment the help names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "content/scenes.h"
#include "game_process.h"

namespace {
// Presses each button path from content::MainScriptButtons in its own run of the real game. Ways
// maps a group's heading to the script that reaches it and to a seed that fills the data folder;
// the test looks the heading up, appends one press and searches the trace for it. The headings tie
// the two together: a group whose text has no entry in the map fails the test.
const std::string kFruitDrop =
    "wait-scene MainMenu 20\npress Canvas/ModeSelection/Play2D\nwait-scene MergeGameplay 10\nwait 2.5\n";
const std::string kBattle =
    "wait-scene MainMenu 20\npress Canvas/ModeSelection/Play3D\nwait-scene GamePlay 10\n"
    "wait-object Canvas/Pages/MenuPage/Play 10\nwait 0.7\n";

// The example game's drops until its box first overflows (with seed 3, as the trace test plays it).
std::string Overflow() {
  std::ifstream in(std::string(MG_SOURCE_DIR) + "/examples/fruit_drop_game.script");
  std::string s;
  for (std::string line; std::getline(in, line);) {
    s += line + "\n";
    // Checked after the line is appended, so the script still ends by waiting for the fail panel.
    // Without such a line the whole file is returned.
    if (line.rfind("wait-object Canvas/FailPanel", 0) == 0) break;
  }
  return s;
}

// How a script gets to each group of buttons, and what the data folder holds first.
struct Reach {
  std::string script;
  // The default does nothing, so an entry may give a script alone and the test can call seed
  // without checking for an empty function.
  std::function<void(const std::string& dataDir)> seed = [](const std::string&) {};
};

void ReturningBattlePlayer(const std::string& dir) { SeedReturningBattlePlayer(dir, 1000); }

// Each key must equal the heading the test builds, character for character. The seeds write
// through a temporary ofstream, which closes at the end of its statement, so the file is complete
// before the game starts.
std::map<std::string, Reach> Ways() {
  return {
      {"MainMenu", {"wait-scene MainMenu 20\n"}},
      {"MergeGameplay", {kFruitDrop}},
      {"MergeGameplay, once the box has overflowed",
       {Overflow(), [](const std::string& dir) { std::ofstream(dir + "/GameData.json") << R"({ "coins": 100 })"; }}},
      {"MergeGameplay, paused (Canvas/Pause or the back key)", {kFruitDrop + "press Canvas/Pause\n"}},
      {"MainMenu or MergeGameplay, while an offer asks to confirm its purchase",
       {kFruitDrop + "press Canvas/GamePlayPanel/Store\npress Canvas/Store/Coins500\n"}},
      {"MergeGameplay, at its start after a lost game",
       {kFruitDrop + "wait-object Canvas/SpawnInGroupPanel 5\n",
        [](const std::string& dir) { std::ofstream(dir + "/GameData.json") << R"({ "failCount": 1 })"; }}},
      {"GamePlay", {kBattle, ReturningBattlePlayer}},
      {"GamePlay, once the fight is over",
       {kBattle + "press Canvas/Pages/MenuPage/Play\nwait-object Canvas/Pages/GameOverPage/Next 120\n",
        ReturningBattlePlayer}},
  };
}
}  // namespace

TEST(ScriptHelp, EveryButtonTheHelpNamesIsPressedWhereItSaysAndNoneElse) {
  TempDir dir;
  const ProcessResult help = RunCommand(ShellQuote(GameBinary()) + " --help-script");
  ASSERT_EQ(help.status, 0) << help.output;
  EXPECT_NE(help.output.find(content::DescribeScriptButtons()), std::string::npos) << help.output;
  // Paths the help must not mention. The comma in "Canvas/Play," keeps a longer path that merely
  // begins the same way from matching.
  for (const char* gone : {"Canvas/UnitCards", "Canvas/Play,", "Canvas/Coins", "Canvas/Level"})
    EXPECT_EQ(help.output.find(gone), std::string::npos) << gone;

  const std::map<std::string, Reach> ways = Ways();
  int run = 0;
  for (const content::ScriptButtons& g : content::MainScriptButtons()) {
    // An empty shownWhen leaves the scene name alone; it is dereferenced, so it must not be null.
    // GamePlay with "once the fight is over" becomes "GamePlay, once the fight is over".
    const std::string group = std::string(g.scene) + (*g.shownWhen ? std::string(", ") + g.shownWhen : "");
    const auto way = ways.find(group);
    if (way == ways.end()) {
      // Not fatal, so one run reports every group without an entry and still tries the others.
      ADD_FAILURE() << "the test knows no way to the buttons of " << group;
      continue;
    }
    for (const std::string& path : g.paths) {
      // The counter runs on across groups, so each press gets a data folder and script of its own
      // and no saved state carries over.
      const std::string data = dir.path() + "/run" + std::to_string(++run);
      std::filesystem::create_directories(data);
      // Has to follow create_directories, because an ofstream does not create missing folders, and
      // precede the run that reads the data.
      way->second.seed(data);
      const std::string script =
          dir.Write("press" + std::to_string(run) + ".script", way->second.script + "press " + path + "\nwait 0.5\n");
      const ProcessResult r = RunCommand(ShellQuote(GameBinary()) + " --headless --seed 3 --data-dir " +
                                         ShellQuote(data) + " --script " + ShellQuote(script));
      EXPECT_EQ(r.status, 0) << group << ": " << path << "\n" << r.output;
      // The bracket before and the newline after pin the whole path: a press of
      // Canvas/Store/Coins500 does not count as one of Canvas/Store.
      EXPECT_NE(r.output.find("] press " + path + "\n"), std::string::npos) << group << ": " << path << "\n"
                                                                            << r.output;
    }
  }
}

// The fruit-drop mode played start to finish by the game executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "game_process.h"

namespace {
const std::string kScript = std::string(MG_SOURCE_DIR) + "/examples/fruit_drop_game.script";

ProcessResult Play(const std::string& dataDir) {
  std::filesystem::create_directories(dataDir);
  std::ofstream(dataDir + "/GameData.json") << "{ \"coins\": 100 }\n";
  return RunCommand(ShellQuote(GameBinary()) + " --headless --seed 3 --data-dir " + ShellQuote(dataDir) + " --script " +
                    ShellQuote(kScript));
}

std::vector<std::string> Lines(const std::string& text, const std::string& fragment) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (l.find(fragment) != std::string::npos) out.push_back(l);
  return out;
}

size_t At(const std::string& text, const std::string& fragment, size_t from = 0) {
  const size_t p = text.find(fragment, from);
  EXPECT_NE(p, std::string::npos) << "no '" << fragment << "' after position " << from;
  return p;
}

int FileInt(const std::string& path, const std::string& member) {
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch m;
  if (!std::regex_search(text, m, std::regex("\"" + member + "\": (-?[0-9]+)"))) return -1;
  return std::stoi(m[1]);
}
}  // namespace

TEST(FruitDropGame, AGameOfDropsMergesLosesRevivesTwiceAndPlaysAgain) {
  TempDir dir;
  const std::string data = dir.path() + "/data";
  const ProcessResult r = Play(data);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string& t = r.output;

  // Merges reach at least id 6, each with its score.
  int largest = 0, best = 0;
  const std::regex merge("Merge: two of ([0-9]+) make ([0-9]+), score ([0-9]+)");
  for (const std::string& l : Lines(t, "Merge: ")) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(l, m, merge)) << l;
    EXPECT_EQ(std::stoi(m[2]), std::stoi(m[1]) + 1);
    largest = std::max(largest, std::stoi(m[2]));
    best = std::max(best, std::stoi(m[3]));
  }
  EXPECT_GE(largest, 6);

  // Lost by overflow, revived with coins, lost, revived with a video, lost, played again.
  const size_t lost = At(t, "Game over: score ");
  const size_t coins = At(t, "Revived with 100 coins, 0 left", lost);
  const size_t lostAgain = At(t, "Game over: score ", coins);
  const size_t video = At(t, "Revived with a video", lostAgain);
  const size_t lastLoss = At(t, "Game over: score ", video);
  const size_t again = At(t, "press Canvas/FailPanel/PlayAgain", lastLoss);
  At(t, "scene MergeGameplay (build 3) loaded", again);
  EXPECT_EQ(Lines(t, "Revive refused").size(), 0u) << t;
  // The bulk spawn offered after the loss ran from its rewarded video.
  At(t, "Bulk spawn: 40 fruits", again);

  // The best score reached is the saved high score; the revive paid its coins.
  EXPECT_EQ(FileInt(data + "/GameData.json", "highScore"), best);
  EXPECT_EQ(FileInt(data + "/GameData.json", "coins"), 0);
  EXPECT_EQ(FileInt(data + "/GameData.json", "failCount"), 0) << "the bulk spawn clears the fail count";

  // The same seed and script give the same trace.
  const ProcessResult second = Play(dir.path() + "/data2");
  ASSERT_EQ(second.status, 0);
  auto normalized = [](std::string s, const std::string& folder) {
    for (size_t at; (at = s.find(folder)) != std::string::npos;) s.replace(at, folder.size(), "<data>");
    return s;
  };
  EXPECT_EQ(normalized(t, data), normalized(second.output, dir.path() + "/data2"));
}

// The power-ups, the shops and the ad removals played through the screens by the game executable,
// and a start two days later.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "game_process.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"

namespace {
const std::string kScript = std::string(MG_SOURCE_DIR) + "/examples/fruit_drop_shop.script";
constexpr const char* kStart = "2026-12-30T09:00:00+01:00";
constexpr const char* kTwoDaysLater = "2027-01-01T10:00:00+01:00";

ProcessResult Play(const std::string& dataDir, const std::string& clock, const std::string& options) {
  std::filesystem::create_directories(dataDir);
  // The back end is not there: the ad service starts from its built-in configuration at once.
  return RunCommand(ShellQuote(GameBinary()) + " --headless --seed 1 --set LINK_BASE=http://127.0.0.1:1/ --data-dir " +
                    ShellQuote(dataDir) + " --clock " + clock + " " + options);
}
Json GameDataIn(const std::string& dataDir) { return JsonText::Parse(Files::ReadAllText(dataDir + "/GameData.json")); }

struct Check {
  std::string name;
  std::string at;  // the game time of the trace line, as printed
};
// The script's "check:" lines in the trace.
std::vector<Check> ChecksIn(const std::string& trace) {
  std::vector<Check> out;
  const std::regex line(R"(^\[ *([0-9.]+)\] check: (.*)$)");
  std::istringstream in(trace);
  for (std::string l; std::getline(in, l);)
    if (std::smatch m; std::regex_match(l, m, line)) out.push_back({m[2], m[1]});
  return out;
}
int Count(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}
}  // namespace

TEST(FruitDropShop, EachChangeOfTheScriptIsInTheGameDataRightAfterIt) {
  TempDir dir;
  const std::string data = dir.path() + "/play";
  const std::string script = "--script " + ShellQuote(kScript);
  const ProcessResult r = Play(data, kStart, script);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string& t = r.output;

  // Every power-up once with each payment, and each acted.
  for (const char* name : {"remove one", "remove group", "upgrade"}) {
    const std::string p = std::string("Power-up ") + name;
    EXPECT_EQ(Count(t, p + " armed with a charge, 0 left"), 1) << name;
    EXPECT_EQ(Count(t, p + " armed with a video"), 1) << name;
    EXPECT_EQ(Count(t, p + " armed with "), 3) << name << ": a charge, coins and a video";
  }
  EXPECT_EQ(Count(t, "Power-up remove one: fruit "), 3);
  EXPECT_EQ(Count(t, "Power-up upgrade: fruit "), 3);
  EXPECT_EQ(Count(t, "Power-up remove group: "), 3);
  EXPECT_EQ(Count(t, "Power-up upgrade refused: too few fruits"), 1) << "no video for nothing at the start";
  EXPECT_EQ(Count(t, "Power-up upgrade refused: 50 coins, 1 fruits"), 1);

  // Each point of the script against the file a run cut there leaves.
  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, Json>>>> expected = {
      {"coin bundle", {{"/coins", 550}}},
      {"skin pack bought", {{"/coins", 250}, {"/skinPackData/1/isLocked", false}, {"/selectedSkinIndex", 0}}},
      {"skin pack selected", {{"/selectedSkinIndex", 1}}},
      {"bomb charge spent", {{"/destroyFruit", 0}, {"/removeItemTutorial", false}}},
      {"bomb tutorial done", {{"/removeItemTutorial", true}}},
      {"upgrade charge spent", {{"/upgradeFruit", 0}, {"/UpgradeItemTutorial", false}}},
      {"upgrade tutorial done", {{"/UpgradeItemTutorial", true}}},
      {"group charge spent, tutorial done", {{"/destroySmallFruit", 0}, {"/removeGroupTutorial", true}}},
      {"upgrade paid with coins", {{"/coins", 190}, {"/upgradeFruit", 0}}},
      {"bomb paid with coins", {{"/coins", 140}, {"/destroyFruit", 0}}},
      {"group paid with coins", {{"/coins", 100}, {"/destroySmallFruit", 0}}},
      {"value bundle", {{"/coins", 600}, {"/destroyFruit", 5}, {"/destroySmallFruit", 5}, {"/upgradeFruit", 5}}},
      {"24-hour ad removal", {{"/removeAds24Hrs", true}}},
  };
  const std::vector<Check> checks = ChecksIn(t);
  ASSERT_EQ(checks.size(), expected.size()) << t;
  for (size_t i = 0; i < checks.size(); ++i) {
    const auto& [name, members] = expected[i];
    ASSERT_EQ(checks[i].name, name);
    // Stopping just before the printed time ends the run at the check, not a frame after it.
    const std::string cutDir = dir.path() + "/check" + std::to_string(i);
    const ProcessResult cut =
        Play(cutDir, kStart, script + " --seconds " + std::to_string(std::stod(checks[i].at) - 0.0005));
    ASSERT_EQ(cut.status, 0) << name << "\n" << cut.output;
    const Json file = GameDataIn(cutDir);
    for (const auto& [pointer, value] : members)
      EXPECT_EQ(file.at(Json::json_pointer(pointer)), value) << name << ": " << pointer;
  }
  const Json played = GameDataIn(data);
  EXPECT_EQ(played["selectedSkinIndex"], 1);
  EXPECT_EQ(played["coins"], 600);
  const std::string removalStart = played["removeAds24HrsTimeStart"];
  EXPECT_EQ(removalStart.rfind("2026-12-30T09:0", 0), 0u) << removalStart << ": a minute or so into the run";

  // Two days later the splash ends the 24-hour removal; the one bought in the menu stays.
  EXPECT_GT(Count(t.substr(0, t.find("ads removed for good")), "Showing banner ad"), 0) << "ads showed before";
  const ProcessResult later = Play(data, kTwoDaysLater, "--seconds 16");
  ASSERT_EQ(later.status, 0) << later.output;
  EXPECT_NE(later.output.find("scene MainMenu (build 1) loaded"), std::string::npos);
  EXPECT_EQ(Count(later.output, "Showing "), 0) << later.output;
  Json after = GameDataIn(data);
  EXPECT_EQ(after["removeAds24Hrs"], false);
  EXPECT_EQ(after["removeAds24HrsTimeStart"], removalStart);
  after["removeAds24Hrs"] = true;
  EXPECT_EQ(after, played) << "nothing else changed";
}

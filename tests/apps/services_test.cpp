// The platform services and the ad features in the real game, through its screens: a player (Ada)
// plays the battle's example game, earning score achievements; a second (Grace) on the same device
// runs the services script: the cross-promotion tile, the ad console by index and by name, the
// no-network panel, the leaderboard with both runs' scores, a share refused for good and the fruit
// board's timed interstitial; a third run shares the screenshot once the permission is granted.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game_process.h"

namespace {

const std::string kExamples = std::string(MG_SOURCE_DIR) + "/examples/";

ProcessResult PlayScript(const std::string& folder, const std::string& script, const std::string& sets, int seed) {
  return RunCommand(ShellQuote(GameBinary()) + " --headless --seed " + std::to_string(seed) +
                    " --clock 2026-06-01T12:00:00+02:00 --data-dir " + ShellQuote(folder) + " " + sets + " --script " +
                    ShellQuote(kExamples + script));
}

// The position of a fragment after another position, failing the test when it is not there.
size_t After(const std::string& text, const std::string& fragment, size_t from = 0) {
  const size_t at = text.find(fragment, from);
  EXPECT_NE(at, std::string::npos) << "no '" << fragment << "' after position " << from << "\n" << text;
  return at == std::string::npos ? from : at;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Services, TwoPlayersTheirScoresTheAdConsoleTheNetworkPanelSharingAndTheTimedInterstitial) {
  TempDir dir;
  const std::string folder = dir.path() + "/data";
  const ProcessResult ada =
      PlayScript(folder, "battle_game.script", "--set GAMES_SERVICE_PLAYER=Ada --set ANALYTICS_LOG=1", 7);
  ASSERT_EQ(ada.status, 0) << ada.output;
  const size_t signedIn = After(ada.output, "Games service: signed in as Ada");
  After(ada.output, "Games service: Ada unlocked achievement_score_100",
        After(ada.output, "Ada unlocked achievement_score_50", signedIn));
  EXPECT_NE(Read(folder + "/analytics.jsonl").find("\"event\":\"game_over_scene\""), std::string::npos);

  const ProcessResult grace =
      PlayScript(folder, "services.script",
                 "--set GAMES_SERVICE_PLAYER=Grace --set DEVELOPER_MODE=1 --set PERMISSION_REPLY=deny-forever", 2);
  ASSERT_EQ(grace.status, 0) << grace.output;
  const std::string& t = grace.output;
  EXPECT_EQ(t.find(": line "), std::string::npos) << "a step failed\n" << t;
  size_t at = After(t, "print Canvas/ModeSelection/CrossPromotion/AppName: \"");
  // The console: each format by index (0) and by name (MainMenu), and a miss that is only logged.
  at = After(t, "Showing banner ad", After(t, "type 0", at));
  at = After(t, "Showing interstitial ad", at);
  at = After(t, "Showing rewarded video ad", at);
  at = After(t, "Rewarded Video Completed! Here is the Reward!", at);
  at = After(t, "Showing MREC ad", After(t, "type MainMenu", at));
  at = After(t, "Hiding MREC ad", at);
  at = After(t, "Destroying MREC ad", at);
  at = After(t, "Ad console: no placement at index 42 for ShowInterstitial", at);
  // Without a network the panel shows, stays when the network is back, and goes with the retry.
  at = After(t, "print NetworkCanvas/NoNetworkPanel: \"No internet connection\"", After(t, "network off", at));
  at = After(t, "print NetworkCanvas/NoNetworkPanel: \"No internet connection\"", After(t, "network on", at));
  at = After(t, "print NetworkCanvas/NoNetworkPanel: not shown", After(t, "Retry", at));
  at = After(t, "Shared \"Hey!! Download this awesome game now!! #TarvosiGame\"",
             After(t, "the storage permission was refused for good; sharing without it", at));
  // Both runs on the leaderboard: Grace's sign-in reports the device's best score too.
  at = After(t, "print GamesServiceScreen/Shade/Title: \"Leaderboard\"", at);
  at = After(t, "print GamesServiceScreen/Shade/Row 0: \"1. Ada  ", at);
  at = After(t, "print GamesServiceScreen/Shade/Row 1: \"2. Grace  ", at);
  // The fruit board's countdown, then the interstitial and the panel gone.
  at = After(t, "Timer: \"0:03\"", After(t, "scene MergeGameplay", at));
  at = After(t, "Timer: \"0:00\"", After(t, "Timer: \"0:01\"", After(t, "Timer: \"0:02\"", at)));
  at = After(t, "Showing interstitial ad", at);
  After(t, "print Canvas/TimelyInterstitial/InterstitialPanel: not shown", at);

  // Granted, the share records the game's message (headless: no frame to picture, and it says so).
  const ProcessResult share =
      PlayScript(folder, "services.script",
                 "--set GAMES_SERVICE_PLAYER=Ada --set DEVELOPER_MODE=1 --set PERMISSION_REPLY=grant", 2);
  ASSERT_EQ(share.status, 0) << share.output;
  After(share.output, "Shared \"Hey!! Download this awesome game now!! #TarvosiGame\" without a picture");
  const std::string shares = Read(folder + "/shares.jsonl");
  EXPECT_NE(shares.find("\"title\":\"#TarvosiGame\""), std::string::npos) << shares;
}

}  // namespace

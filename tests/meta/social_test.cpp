// Sign-in, the leaderboard and achievements, and sharing behind the storage permission, against the
// games service's and the permission plug-in's stand-ins, in the battle scene that carries them.
#include <fstream>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "meta/native_activity.h"
#include "meta/pop_up.h"
#include "meta/score_manager.h"
#include "meta/social_service.h"
#include "platform/android/android_bridge.h"
#include "platform/core/application.h"
#include "platform/core/player_prefs.h"
#include "platform/social/games_service.h"
#include "platform/storage/files.h"
#include "platform/storage/settings.h"
#include "shell/game_data_manager.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

class SocialTest : public EngineTest {
 protected:
  void SetUp() override {
    AppSettings::Clear();
    EngineTest::SetUp();
    Start(dir_.path());
  }
  void TearDown() override {
    engine.reset();
    AppSettings::Clear();
  }
  // A run of the game on the same data folder: the battle scene with its social service.
  void Start(const std::string& folder) {
    MakeEngine(folder);
    content::StartGameServices(*engine);
    content::RegisterScenes(engine->registry());
    engine->LoadSceneNow("GamePlay");
    RunFor(1.0);  // the sign-in answers after 0.3 s
  }
  std::vector<std::string> Shares() {
    std::vector<std::string> out;
    std::ifstream in(Files::Combine(engine->dataDir(), "shares.jsonl"));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  bool ScreenShown(const std::string& title) {
    GameObject* t = GameObject::Find("GamesServiceScreen/Shade/Title");
    return t && t->GetComponent<Text>()->text == title;
  }
  SocialService& Social() { return *SocialService::Instance; }
  TempDir dir_;
};

TEST_F(SocialTest, AFailedSignInStopsTheAutomaticOneAtLaterStartsUntilAButtonSignsIn) {
  EXPECT_TRUE(GamesService::Get().authenticated()) << "a first start signs in by itself";
  EXPECT_EQ(PlayerPrefs::GetInt(SocialService::IS_LOGGED_IN), 0);

  AppSettings::SetFromCommandLine("GAMES_SERVICE_SIGN_IN", "failure");
  Start(dir_.path());
  EXPECT_FALSE(GamesService::Get().authenticated());
  EXPECT_EQ(PlayerPrefs::GetInt(SocialService::IS_LOGGED_IN), 1);

  AppSettings::SetFromCommandLine("GAMES_SERVICE_SIGN_IN", "success");
  Start(dir_.path());
  EXPECT_FALSE(GamesService::Get().authenticated()) << "no sign-in is attempted after a failed one";
  // The achievements button signs in and then shows the screen.
  SocialService::ShowAchievement();
  RunFor(0.5);
  EXPECT_TRUE(GamesService::Get().authenticated());
  EXPECT_TRUE(ScreenShown("Achievements"));
  EXPECT_EQ(PlayerPrefs::GetInt(SocialService::IS_LOGGED_IN), 0);
}

TEST_F(SocialTest, TheLeaderboardKeepsTheBestScoresOfTwoRunsAndAScoreKeyEarnsItsAchievement) {
  AppSettings::SetFromCommandLine("GAMES_SERVICE_PLAYER", "Ada");
  Start(dir_.path());
  ScoreManager::score = 60;
  Social().UnlockAchievement();  // no achievement is keyed 60
  ScoreManager::score = 50;
  Social().UnlockAchievement();
  ScoreManager::SetBestScore({});
  RunFor(0.5);
  EXPECT_EQ(GamesService::Get().Achievements(), (std::map<std::string, double>{{"achievement_score_50", 100}}));

  AppSettings::SetFromCommandLine("GAMES_SERVICE_PLAYER", "Grace");
  Start(dir_.path());
  ScoreManager::score = 80;
  ScoreManager::SetBestScore({});
  RunFor(0.5);
  const auto board = GamesService::Get().Leaderboard(SocialService::LeaderboardId());
  ASSERT_EQ(board.size(), 3u) << "the fixture's own first run signed in as Player with no score";
  EXPECT_EQ(board[0].player, "Grace");
  EXPECT_EQ(board[0].score, 80);
  EXPECT_EQ(board[1].player, "Ada");
  EXPECT_EQ(board[1].score, 50);
  EXPECT_EQ(board[2].score, 0);
  SocialService::ShowLeaderBoard();
  EXPECT_TRUE(ScreenShown("Leaderboard"));
  EXPECT_EQ(GameObject::Find("GamesServiceScreen/Shade/Row 0")->GetComponent<Text>()->text, "1. Grace  80");
}

TEST_F(SocialTest, SharingAsksForTheStoragePermissionAndActsOnlyOnItsOwnAnswer) {
  EXPECT_EQ(NativeActivity::GetPermissionString(AndroidPermission::WRITE_EXTERNAL_STORAGE),
            "android.permission.WRITE_EXTERNAL_STORAGE");
  // Granted: the screenshot share runs a frame later (headless: the texts, no picture).
  PermissionPlugin::Get().SetReply(PermissionReply::Grant);
  Social().Share(true);
  Frames(3);
  ASSERT_EQ(Shares().size(), 1u);
  EXPECT_NE(Shares()[0].find("Hey!! Download this awesome game now!! #TarvosiGame"), std::string::npos);
  EXPECT_NE(Shares()[0].find("\"picture\":null"), std::string::npos);
  // Once granted, no request: the share runs at once.
  Social().Share(true);
  Frames(2);
  EXPECT_EQ(Shares().size(), 2u);

  // Another feature's permission answer is not ours to act on.
  NativeActivity::Instance->_OnPermissionGranted("android.permission.CAMERA");
  Frames(2);
  EXPECT_EQ(Shares().size(), 2u);
}

TEST_F(SocialTest, ARefusalOnceAsksAgainAndARefusalForGoodSharesWithoutThePermission) {
  PermissionPlugin::Get().SetReply(PermissionReply::Deny);
  Social().Share(true);
  RunFor(0.5);
  ASSERT_TRUE(GameObject::Find("PopUpCanvas") || PopUp::Instance->IsOpen());
  EXPECT_EQ(PopUp::Instance->details->text, "TO SHARE SCREENSHOT WE NEED READ AND WRITE PERMISSION!");
  PopUp::Instance->Cancel();  // "SHARE ANYWAY"
  RunFor(1.0);
  EXPECT_EQ(Shares().size(), 1u);

  PermissionPlugin::Get().SetReply(PermissionReply::DenyForever);
  Social().Share(true);
  RunFor(1.0);
  EXPECT_FALSE(PopUp::Instance->IsOpen());
  ASSERT_EQ(Shares().size(), 2u);
  EXPECT_NE(Shares()[1].find("#TarvosiGame"), std::string::npos);
  EXPECT_TRUE(log.Contains("refused for good"));
}

TEST_F(SocialTest, AReloadedSceneSharesOncePerGrant) {
  engine->LoadSceneNow("GamePlay");  // a second visit: the first service is gone with its scene
  RunFor(0.5);
  PermissionPlugin::Get().SetReply(PermissionReply::Grant);
  Social().Share(true);
  Frames(3);
  EXPECT_EQ(Shares().size(), 1u);
}

}  // namespace

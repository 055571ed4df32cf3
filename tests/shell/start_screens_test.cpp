#include "ad_mediation/fennock_ads.h"
#include "content/scenes.h"
#include "platform/core/local_time.h"
#include "platform/core/application.h"
#include "platform/core/player_prefs.h"
#include "shell/game_data_manager.h"
#include "shell/mode_selection.h"
#include "shell/splash_screen.h"
#include "support/engine_fixture.h"

class StartScreensTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameDataManager::ResetInstance();
    content::RegisterScenes(engine->registry());
  }
  void TearDown() override {
    GameDataManager::ResetInstance();
    EngineTest::TearDown();
  }
  std::string Scene() { return engine->activeScene().name(); }
  // Runs frames until the active scene changes; returns the seconds it took.
  double SecondsUntilSceneChange(double limit = 10) {
    const std::string from = Scene();
    double t = 0;
    while (Scene() == from && t < limit) {
      engine->Tick(kFrame);
      t += kFrame;
    }
    return t;
  }
};

TEST_F(StartScreensTest, EachModeButtonLoadsItsSceneThreeAndAHalfSecondsAfterThePress) {
  struct Case {
    const char* button;
    const char* scene;
  } cases[] = {{"Canvas/ModeSelection/Play2D", "MergeGameplay"}, {"Canvas/ModeSelection/Play3D", "GamePlay"}};
  for (const auto& c : cases) {
    engine->LoadSceneNow("MainMenu");
    engine->Tick(kFrame);
    ASSERT_TRUE(GameObject::Find(c.button)->GetComponent<Button>()->Press());
    Text* label = GameObject::Find("Canvas/LoadingScreen/LoadingPercentage")->GetComponent<Text>();
    EXPECT_EQ(label->text, "0%");
    std::string lastLabel;
    double t = 0;
    while (Scene() == "MainMenu" && t < 10) {
      lastLabel = label->text;
      engine->Tick(kFrame);
      t += kFrame;
    }
    EXPECT_EQ(Scene(), c.scene);
    EXPECT_NEAR(t, 3.5, 0.05);
    const int percent = std::stoi(lastLabel);
    EXPECT_NEAR(percent, 70, 1) << lastLabel;
    EXPECT_EQ(lastLabel.back(), '%');
  }
}

TEST_F(StartScreensTest, LoadingStillRunsWhenTheGameWasLeftPaused) {
  engine->LoadSceneNow("MainMenu");
  engine->Tick(kFrame);
  Time::SetTimeScale(0.0f);
  GameObject::Find("Canvas/ModeSelection/Play3D")->GetComponent<Button>()->Press();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_NEAR(SecondsUntilSceneChange(), 3.5, 0.05);
  EXPECT_EQ(Scene(), "GamePlay");
}

TEST_F(StartScreensTest, TheGameBootsThroughBothSplashesIntoTheModeSelection) {
  engine->LoadSceneNow(content::FIRST_SCENE);
  EXPECT_EQ(Scene(), "Boot");
  EXPECT_NEAR(SecondsUntilSceneChange(), 6.0, 0.05);
  EXPECT_EQ(Scene(), "Splash");
  EXPECT_NEAR(SecondsUntilSceneChange(), 3.0, 0.05);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_NE(GameObject::Find("Canvas/ModeSelection/Play2D"), nullptr);
}

TEST_F(StartScreensTest, TheAdRemovalEndsAtTwentyFourHoursNotBefore) {
  struct Case {
    double hoursAgo;
    bool ends;
  } cases[] = {{23.9, false}, {24.0, true}, {30.0, true}, {-2.0, false}};
  for (const auto& c : cases) {
    GameDataManager::ResetInstance();
    PlayerPrefs::SetInt("REMOVE_ADS", 1);
    GameDataManager& m = GameDataManager::Instance();
    m.gameData.removeAds24Hrs = true;
    m.gameData.removeAds24HrsTimeStart = LocalTime::Now().AddHours(-c.hoursAgo);
    m.SaveProgress();
    Splash::EndExpiredAdRemoval();
    EXPECT_EQ(PlayerPrefs::GetInt("REMOVE_ADS"), 1) << c.hoursAgo << ": a removal bought for good stays";
    GameDataManager::ResetInstance();  // what was saved
    EXPECT_EQ(GameDataManager::Instance().gameData.removeAds24Hrs, !c.ends) << c.hoursAgo;
  }
}

TEST_F(StartScreensTest, MenuLinksAndRemoveAds) {
  engine->LoadSceneNow("MainMenu");
  engine->Tick(kFrame);
  GameObject::Find("Canvas/ModeSelection/MoreGames")->GetComponent<Button>()->Press();
  GameObject::Find("Canvas/ModeSelection/RateUs")->GetComponent<Button>()->Press();
  ASSERT_EQ(Application::openedUrls().size(), 2u);
  EXPECT_EQ(Application::openedUrls()[1], MainMenu::RATE_US_LINK);
  GameObject::Find("Canvas/ModeSelection/RemoveAds")->GetComponent<Button>()->Press();
  EXPECT_EQ(PlayerPrefs::GetInt("REMOVE_ADS"), 1);
}

TEST_F(StartScreensTest, ASplashNeverAsksForTheAppOpenAdWhenAPlacementIsNamedExtraScene2) {
  for (bool withExtraScene2 : {false, true}) {
    engine->LoadSceneNow("Splash");
    auto* ads = FennockStudio::FennockAds::Instance();
    if (withExtraScene2) {
      FennockStudio::Placement p;
      p.name = FennockStudio::PlacementName::ExtraScene2;
      ads->placements.push_back(p);
    }
    log.Clear();
    EXPECT_NEAR(SecondsUntilSceneChange(), 3.0, 0.05);
    EXPECT_TRUE(log.Contains("Showing banner ad")) << withExtraScene2;
    EXPECT_EQ(log.Contains("app-open ad"), !withExtraScene2) << withExtraScene2;
  }
}

#include <filesystem>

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

TEST_F(StartScreensTest, EachModeButtonAsksForTheInterstitialAtThreeSecondsAndLoadsItsSceneHalfASecondLater) {
  struct Case {
    const char* button;
    const char* scene;
  } cases[] = {{"Canvas/ModeSelection/Play2D", "MergeGameplay"}, {"Canvas/ModeSelection/Play3D", "GamePlay"}};
  for (const auto& c : cases) {
    engine->LoadSceneNow("MainMenu");
    engine->Tick(kFrame);
    // A placement whose interstitial network has no adapter: the request shows as its not-found line.
    FennockStudio::Placement levelSelection;
    levelSelection.name = FennockStudio::PlacementName::LevelSelection;
    levelSelection.interstitialAdSequence = {FennockStudio::InterstitialAdNetwork::Facebook};
    FennockStudio::FennockAds::Instance()->placements = {levelSelection};
    const double pressedAt = Time::realtimeSinceStartup();
    std::vector<double> askedAt;
    const int sink = Debug::AddSink([&](const LogLine& l) {
      if (l.text.find("Couldn't find interstitial ad network") != std::string::npos) askedAt.push_back(Time::realtimeSinceStartup());
    });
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
    Debug::RemoveSink(sink);
    EXPECT_EQ(Scene(), c.scene);
    EXPECT_NEAR(t, 3.5, 0.05);
    ASSERT_EQ(askedAt.size(), 1u) << c.button;
    EXPECT_NEAR(askedAt[0] - pressedAt, 3.0, 0.05) << c.button;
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

TEST_F(StartScreensTest, TheTwentyFourHourRemovalEndsAtTwentyFourHoursAndLeavesABoughtRemoval) {
  using FennockStudio::FennockAds;
  // The removal is kept twice: in the game data (recorded) and as the ad switch the service reads
  // (switched). A kill between the two writes leaves one without the other; the game data decides.
  struct Case {
    double hoursAgo;
    bool bought;
    bool adsOffAfterRestart;
    bool recorded = true, switched = true;
  } cases[] = {{23.9, false, true}, {24.0, false, false}, {30.0, false, false}, {-2.0, false, true},
               {30.0, true, true},  {23.9, true, true},   {1.0, false, true, true, false},
               {30.0, false, false, true, false},         {1.0, false, false, false, true},
               {1.0, true, true, false, true}};
  const std::string dir = engine->dataDir() + "-restart";
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.hoursAgo) + (c.bought ? " bought" : "") + (c.recorded ? " recorded" : "") +
                             (c.switched ? " switched" : "");
    MakeEngine(dir);
    content::RegisterScenes(engine->registry());
    PlayerPrefs::DeleteAll();
    GameDataManager::ResetInstance();
    GameObject* go = GameObject::Create("FennockAds");
    FennockAds* ads = go->AddComponent<FennockAds>();
    Frames(1);
    if (c.bought) ads->HideAllAds();
    if (c.switched) ads->HideAllAds(FennockAds::AdRemoval::For24Hrs);
    PlayerPrefs::Save();
    GameDataManager& m = GameDataManager::Instance();
    m.gameData.removeAds24Hrs = c.recorded;
    m.gameData.removeAds24HrsTimeStart = now.AddHours(-c.hoursAgo);  // the clock of the next start
    m.SaveProgress();

    // The next start: the first splash, then the ad service.
    MakeEngine(dir);
    content::RegisterScenes(engine->registry());
    GameDataManager::ResetInstance();
    Splash::EndExpiredAdRemoval();
    GameDataManager::ResetInstance();  // what was saved
    const bool running = c.recorded && c.hoursAgo < 24.0;
    EXPECT_EQ(GameDataManager::Instance().gameData.removeAds24Hrs, running) << what;
    EXPECT_EQ(FennockAds::Stored24HrsRemoval(), running) << what;
    ads = GameObject::Create("FennockAds")->AddComponent<FennockAds>();
    Frames(1);
    EXPECT_EQ(ads->stopShowingAds, c.adsOffAfterRestart) << what;
  }
  engine.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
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

/*
 * Drives the screens before play, the splash and the main menu, by pressing their buttons and
 * stepping frames, then looks at the scene, the log, the stored preferences and the ad service.
 * Time is counted in simulated frames, so a wait of seconds is exact to within a few frames and
 * does not depend on the machine's speed. The 24-hour ad removal is tested across two engines that
 * share one data folder, the second standing for the next start of the game.
 */
#include <filesystem>

#include "ad_mediation/fennock_ads.h"
#include "content/scenes.h"
#include "platform/core/local_time.h"
#include "platform/core/application.h"
#include "platform/core/player_prefs.h"
#include "shell/game_data_manager.h"
#include "shell/mode_selection.h"
#include "shell/splash_screen.h"
#include "shell/toaster.h"
#include "platform/ads/ad_simulation.h"
#include "platform/ui/interface_layer.h"
#include "support/engine_fixture.h"

class StartScreensTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::StartGameServices(*engine);
    content::RegisterScenes(engine->registry());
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

// Counted from the press, the request is due at 3.0 s and the scene change at 3.5 s, so the ad is
// asked for while the loading screen is still up.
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
    // The list is replaced, not added to, so this placement's request is the only one that can log
    // the line counted below.
    FennockStudio::FennockAds::Instance()->placements = {levelSelection};
    const double pressedAt = Time::realtimeSinceStartup();
    std::vector<double> askedAt;
    // The sink holds references to this pass's locals, so it has to be removed before the pass
    // ends.
    const int sink = Debug::AddSink([&](const LogLine& l) {
      if (l.text.find("Couldn't find interstitial ad network") != std::string::npos)
        askedAt.push_back(Time::realtimeSinceStartup());
    });
    ASSERT_TRUE(GameObject::Find(c.button)->GetComponent<Button>()->Press());
    Text* label = GameObject::Find("Canvas/LoadingScreen/LoadingPercentage")->GetComponent<Text>();
    EXPECT_EQ(label->text, "0%");
    std::string lastLabel;
    double t = 0;
    while (Scene() == "MainMenu" && t < 10) {
      // Read before the tick, because the tick that changes the scene may destroy the label; the
      // value kept is the one shown in the last frame of the menu.
      lastLabel = label->text;
      engine->Tick(kFrame);
      t += kFrame;
    }
    Debug::RemoveSink(sink);
    EXPECT_EQ(Scene(), c.scene);
    EXPECT_NEAR(t, 3.5, 0.05);
    ASSERT_EQ(askedAt.size(), 1u) << c.button;
    EXPECT_NEAR(askedAt[0] - pressedAt, 3.0, 0.05) << c.button;
    // The number parse stops at the percent sign, so "70%" gives 70. The bar is not full when the
    // scene changes: it stands near 70.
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
  // The press itself must restore the time scale before any frame runs; the load then takes its
  // usual 3.5 s.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_NEAR(SecondsUntilSceneChange(), 3.5, 0.05);
  EXPECT_EQ(Scene(), "GamePlay");
}

TEST_F(StartScreensTest, TheGameBootsThroughItsSplashIntoTheModeSelectionInTwoSeconds) {
  engine->LoadSceneNow(content::FIRST_SCENE);
  EXPECT_EQ(Scene(), "Boot");
  EXPECT_NEAR(SecondsUntilSceneChange(), 2.0, 0.05);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_NE(GameObject::Find("Canvas/ModeSelection/Play2D"), nullptr);
}

TEST_F(StartScreensTest, TheTwentyFourHourRemovalEndsAtTwentyFourHoursAndLeavesABoughtRemoval) {
  using FennockStudio::FennockAds;
  // The removal is kept twice: in the game data (recorded) and as the ad switch the service reads
  // (switched). A kill between the two writes leaves one without the other; the game data decides.
  struct Case {
    // hoursAgo is how long before the next start the removal began, and a negative value puts its
    // beginning in the future, as after a clock set back. bought is the permanent removal, which
    // must keep ads off whatever the 24-hour one does.
    double hoursAgo;
    bool bought;
    bool adsOffAfterRestart;
    // Both copies are present by default; the last four cases leave one out. Recorded alone, a
    // removal begun 1 hour ago switches ads off again; switched alone, it is cleared and ads
    // return unless they were bought off.
    bool recorded = true, switched = true;
  } cases[] = {{23.9, false, true},
               {24.0, false, false},
               {30.0, false, false},
               {-2.0, false, true},
               {30.0, true, true},
               {23.9, true, true},
               {1.0, false, true, true, false},
               {30.0, false, false, true, false},
               {1.0, false, false, false, true},
               {1.0, true, true, false, true}};
  // A folder of its own, shared by both starts of a case and reused by the next case.
  const std::string dir = engine->dataDir() + "-restart";
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.hoursAgo) + (c.bought ? " bought" : "") +
                             (c.recorded ? " recorded" : "") + (c.switched ? " switched" : "");
    MakeEngine(dir);
    content::StartGameServices(*engine);
    content::RegisterScenes(engine->registry());
    // The folder still holds the previous case's switches; a bought removal left over from there
    // would keep ads off in this one.
    PlayerPrefs::DeleteAll();
    GameObject* go = GameObject::Create("FennockAds");
    FennockAds* ads = go->AddComponent<FennockAds>();
    Frames(1);
    if (c.bought) ads->HideAllAds();
    if (c.switched) ads->HideAllAds(FennockAds::AdRemoval::For24Hrs);
    PlayerPrefs::Save();
    GameDataManager& m = GameDataManager::Instance();
    m.gameData.removeAds24Hrs = c.recorded;
    // With hoursAgo at 24.0 the removal has lasted exactly its full time and counts as ended; at
    // 23.9 it still runs.
    m.gameData.removeAds24HrsTimeStart = now.AddHours(-c.hoursAgo);  // the clock of the next start
    m.SaveProgress();

    // The next start: the splash, then the ad service.
    MakeEngine(dir);
    content::StartGameServices(*engine);
    content::RegisterScenes(engine->registry());
    // This comes before the ad service is created, so that the service starts from switches
    // already brought into line with the game data.
    Splash::EndExpiredAdRemoval();
    // The switch plays no part in the expected result, and both stored copies are compared with
    // the same value: whichever was missing or stale, they must agree afterwards.
    const bool running = c.recorded && c.hoursAgo < 24.0;
    EXPECT_EQ(GameDataFileHandler::LocalReadGameData()->removeAds24Hrs, running) << what;  // what was saved
    EXPECT_EQ(FennockAds::Stored24HrsRemoval(), running) << what;
    ads = GameObject::Create("FennockAds")->AddComponent<FennockAds>();
    Frames(1);
    // stopShowingAds combines both removals, so at 30 hours with a bought one it stays true
    // although the 24-hour switch is off.
    EXPECT_EQ(ads->stopShowingAds, c.adsOffAfterRestart) << what;
  }
  // The engine goes before its folder, so that nothing still has files open there; the error code
  // keeps a failed clean-up from throwing.
  engine.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST_F(StartScreensTest, MenuLinksOpenInTheBrowserAndNoAdsIsBoughtThroughTheConfirmation) {
  engine->LoadSceneNow("MainMenu");
  engine->Tick(kFrame);
  auto press = [](const std::string& path) { return GameObject::Find(path)->GetComponent<Button>()->Press(); };
  Toaster& toaster = *Toaster::Instance;
  // Here the links are only recorded: nothing is opened.
  press("Canvas/ModeSelection/MoreGames");
  press("Canvas/ModeSelection/RateUs");
  ASSERT_EQ(Application::openedUrls().size(), 2u);
  // The menu's links are recorded in the order pressed, so index 1 is the rating link.
  EXPECT_EQ(Application::openedUrls()[1], MainMenu::RATE_US_LINK);
  EXPECT_FALSE(toaster.toastObj->activeSelf());
  // Where no browser takes the link, a toast says so.
  std::vector<std::string> offered;
  // Returning false reports that the link was not taken, which is what brings up the toast;
  // offered shows that the link was still tried once.
  Application::SetUrlOpener([&](const std::string& url) {
    offered.push_back(url);
    return false;
  });
  press("Canvas/ModeSelection/MoreGames");
  EXPECT_EQ(offered.size(), 1u);
  EXPECT_TRUE(toaster.toastObj->activeSelf());
  EXPECT_EQ(toaster.toastText->text, MainMenu::NO_BROWSER_TEXT);

  // No Ads asks first: Cancel keeps the ads, Buy removes them for good.
  press("Canvas/ModeSelection/RemoveAds");
  EXPECT_TRUE(toaster.IsDialogShown());
  EXPECT_EQ(toaster.dialogDescription->text, "Remove all ads for $2.99");
  press("ToasterCanvas/Dialog/NegativeButton");
  // Gives the cancelled dialog time to go before the same button opens it again.
  RunFor(0.5);
  EXPECT_EQ(PlayerPrefs::GetInt("REMOVE_ADS"), 0);
  press("Canvas/ModeSelection/RemoveAds");
  press("ToasterCanvas/Dialog/PositiveButton");
  // Checked with no frame in between: the purchase is stored during the press itself.
  EXPECT_EQ(PlayerPrefs::GetInt("REMOVE_ADS"), 1);
}

TEST_F(StartScreensTest, TheBackKeyAsksWhetherToLeaveAndASecondBackTakesTheQuestionAway) {
  // The script goes through every way out of the question: back opens it and back closes it, back
  // opens it again and Stay closes it, and a last back followed by Leave quits.
  engine->LoadSceneNow("MainMenu");
  // The dialog's Leave at (740, 770), Stay at (340, 770).
  const std::string trace = Play(
      "wait 2.5\n"
      "back\n"
      "expect-text ToasterCanvas/Dialog/Title Leave the game?\n"
      "expect-text ToasterCanvas/Dialog/NegativeButton Stay\n"
      "back\n"
      "wait 0.5\n"
      "print ToasterCanvas/Dialog\n"
      "back\n"
      "wait 0.5\n"
      "down 340 770\nup 340 770\n"
      "wait 0.5\n"
      "print ToasterCanvas/Dialog\n"
      "back\n"
      "wait 0.5\n"
      "down 740 770\nup 740 770\n"
      "wait 1\n");
  EXPECT_NE(trace.find("print ToasterCanvas/Dialog: not shown"), std::string::npos) << trace;
  EXPECT_TRUE(Application::isQuitting()) << trace;
  // Leaving sets the quitting flag without loading another scene.
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(StartScreensTest, TheLoadingBarAndPercentageStayClearOfTheMediumRectangleWhereverItIsPlaced) {
  engine->LoadSceneNow("MainMenu");
  engine->Tick(kFrame);
  // Called directly to bring up the loading screen; the tick after it lets the screen take its
  // place before it is measured.
  GameObject::Find("Canvas/ModeSelection")->GetComponent<ModeSelection>()->Play2DMergeGame();
  engine->Tick(kFrame);
  // The ad's rectangle is in screen coordinates, so the corners of the canvas bounds are converted
  // before the two are compared.
  auto screenRect = [](const std::string& path) {
    const auto* rt = GameObject::Find(path)->GetComponent<RectTransform>();
    const Rect2 r = rt->CanvasBounds();
    const Vector2 a = rt->canvas()->CanvasToScreen(r.min()), b = rt->canvas()->CanvasToScreen(r.max());
    return Rect2{a.x, a.y, b.x - a.x, b.y - a.y};
  };
  const Rect2 bar = screenRect("Canvas/LoadingScreen/LoadingBarBg");
  const Rect2 percentage = screenRect("Canvas/LoadingScreen/LoadingPercentage");
  for (const char* position : {"Top", "TopLeft", "TopRight", "Bottom", "BottomLeft", "BottomRight"}) {
    SimView mrec;
    mrec.format = SimFormat::Mrec;
    mrec.position = position;
    const auto [x, y, w, h] = AdSimulation::ScreenRect(mrec);
    // Two rectangles are apart when one ends before the other begins on either axis. Touching
    // edges count as apart: a bar ending at x = 400 is clear of an ad starting at 400.
    for (const Rect2& r : {bar, percentage})
      EXPECT_TRUE(r.x + r.width <= x || x + w <= r.x || r.y + r.height <= y || y + h <= r.y)
          << position << ": (" << r.x << ", " << r.y << ") " << r.width << " x " << r.height
          << " meets the medium rectangle";
  }
}

// The same splash runs with and without the placement. The banner and the two seconds stay the
// same; only the app-open request depends on it, and the round without it shows that the request
// is otherwise made.
TEST_F(StartScreensTest, ASplashNeverAsksForTheAppOpenAdWhenAPlacementIsNamedExtraScene2) {
  for (bool withExtraScene2 : {false, true}) {
    engine->LoadSceneNow(content::FIRST_SCENE);
    auto* ads = FennockStudio::FennockAds::Instance();
    if (withExtraScene2) {
      FennockStudio::Placement p;
      p.name = FennockStudio::PlacementName::ExtraScene2;
      // Added after the scene is loaded but before its first frame, so it is in the list while the
      // splash runs.
      ads->placements.push_back(p);
    }
    // Without this the app-open line of the first round would still be in the log and fail the
    // second.
    log.Clear();
    EXPECT_NEAR(SecondsUntilSceneChange(), 2.0, 0.05);
    EXPECT_TRUE(log.Contains("Showing banner ad")) << withExtraScene2;
    EXPECT_EQ(log.Contains("app-open ad"), !withExtraScene2) << withExtraScene2;
  }
}

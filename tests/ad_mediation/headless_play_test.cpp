// The shipped configuration in the game's own start-up, with no back end running: the game starts
// at once, falls back to the configuration file and serves rewarded videos and interstitials from
// the simulated networks, the same way on every run.
#include <chrono>

#include "ad_test_support.h"
#include "content/scenes.h"
#include "shell/game_data_manager.h"
#include "platform/storage/files.h"

using namespace FennockStudio;

class HeadlessPlayTest : public AdServiceTest {
 protected:
  void SetUp() override {
    AdServiceTest::SetUp();
    // The simulation reads its settings when the engine boots it: boot again with the shipped ones.
    AppSettings::SetFromCommandLine("ADS_SIM_SETTINGS", Assets::Path("ad_networks.json"));
    MakeEngine();
    content::StartGameServices(*engine);
    content::RegisterScenes(engine->registry());
  }
  // Boots to the mode selection and plays one rewarded video by name and one by index 0; returns
  // the log of the run.
  std::vector<std::string> Play(int& paid) {
    engine->LoadSceneNow(content::FIRST_SCENE);
    for (int k = 0; k < 60 * 20 && engine->activeScene().name() != "MainMenu"; ++k) engine->Tick(kFrame);
    RunFor(2);
    FennockAds* ads = FennockAds::Instance();
    EXPECT_TRUE(ads->IsRewardedVideoLoaded(PlacementName::Gameplay));
    ads->ShowRewardedVideo(PlacementName::Gameplay, [&] { ++paid; });
    RunFor(5);
    EXPECT_TRUE(ads->IsRewardedVideoLoaded(0));
    ads->ShowRewardedVideo(0, [&] { ++paid; });
    RunFor(5);
    EXPECT_TRUE(ads->IsInterstitialLoaded(PlacementName::Gameplay));
    std::vector<std::string> lines;
    for (const LogLine& l : log.lines())
      if (l.text.rfind("File path", 0) != 0) lines.push_back(l.text);  // the saved-data line names a fresh folder
    return lines;
  }
};

TEST_F(HeadlessPlayTest, WithoutABackEndTheGameStartsAtOnceAndRewardedVideosPayAfterTheirRunDeterministically) {
  const auto t0 = std::chrono::steady_clock::now();
  int paid = 0;
  const std::vector<std::string> first = Play(paid);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 2.0);
  EXPECT_EQ(paid, 2);
  EXPECT_EQ(FennockAds::Instance()->adNetworks.size(), 3u);
  EXPECT_EQ(AdSimulation::Get().shown().back().format, SimFormat::Rewarded);

  log.Clear();
  MakeEngine();
  content::StartGameServices(*engine);
  content::RegisterScenes(engine->registry());
  int paidAgain = 0;
  EXPECT_EQ(Play(paidAgain), first);
  EXPECT_EQ(paidAgain, 2);
}

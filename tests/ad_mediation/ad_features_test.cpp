// The screen features around the ad service: the timed interstitial's countdown, the no-network
// panel, the connectivity probe, the cross-promotion tile and the developers' ad console.
#include "ad_mediation/ad_test_console.h"
#include "ad_mediation/check_internet_connection.h"
#include "ad_mediation/cross_promotion.h"
#include "ad_mediation/timely_interstitial.h"
#include "ad_test_support.h"
#include "platform/core/application.h"
#include "platform/core/time.h"
#include "platform/ui/interface_layer.h"

using namespace FennockStudio;

class AdFeaturesTest : public AdServiceTest {
 protected:
  // Builds the component on an inactive object so that its panel, texts and range are in place
  // before activation starts it. Equal minimum and maximum make the random wait exactly the given
  // number of seconds.
  TimelyInterstitial* MakeTimely(float seconds) {
    GameObject* go = GameObject::Create("Timely");
    go->SetActive(false);
    auto* t = go->AddComponent<TimelyInterstitial>();
    GameObject* panel = GameObject::Create("Panel", &go->transform());
    panel->SetActive(false);
    t->interstitialPanel = panel;
    t->timerText = GameObject::Create("Timer", &panel->transform())->AddComponent<Text>();
    t->radialFill = GameObject::Create("Fill", &panel->transform())->AddComponent<Image>();
    t->minRangeInSeconds = t->maxRangeInSeconds = seconds;
    go->SetActive(true);
    return t;
  }
  // Filters by format, because the simulation's list of shown ads covers the other formats as
  // well.
  int InterstitialsShown() {
    int n = 0;
    for (const auto& s : Sim().shown()) n += s.format == SimFormat::Interstitial;
    return n;
  }
};

TEST_F(AdFeaturesTest, TheTimedInterstitialCountsDownFromThreeInRealTimeThenShowsAndStartsOver) {
  StartService(adtest::AllNetworks());
  TimelyInterstitial* t = MakeTimely(100);
  GameObject* panel = t->interstitialPanel.get();
  Time::SetTimeScale(0);  // a paused game still counts real time
  // The two runs straddle the 100 s wait: at 99.9 s the panel must still be hidden, at 100.1 s it
  // must be up.
  RunFor(99.9);
  EXPECT_FALSE(panel->activeSelf());
  RunFor(0.2);
  ASSERT_TRUE(panel->activeSelf());
  // The first text is taken just after the panel opens, then one more after each second, which
  // gives four readings for a countdown from three.
  std::vector<std::string> seen{t->timerText->text};
  for (int i = 0; i < 3; ++i) {
    RunFor(1.0);
    seen.push_back(t->timerText->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0:03", "0:02", "0:01", "0:00"}));
  // The countdown has reached zero but the panel is still up, so no ad may have been shown yet.
  EXPECT_EQ(InterstitialsShown(), 0);
  // Roughly 3.1 s of the 4 s sweep have passed, so a fill near 0.78 is expected; the loose bounds
  // tolerate frame rounding.
  const float fill = t->radialFill->fillAmount;
  EXPECT_GT(fill, 0.5f) << "the sweep runs over 4 s, while the game is paused";
  EXPECT_LT(fill, 1.0f);
  // This carries the clock past the end of the 4 s sweep, when the panel closes and the ad takes
  // over.
  RunFor(1.0);
  EXPECT_FALSE(panel->activeSelf());
  Settle();
  EXPECT_EQ(InterstitialsShown(), 1);
  // Restores the normal time scale before the next cycle is checked.
  Time::SetTimeScale(1);

  // With no interstitial ready the next cycle shows no panel and simply waits again.
  Objects::Destroy(FennockAds::Instance()->gameObject());
  RunFor(100);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(AdFeaturesTest, TheNoNetworkPanelStaysUntilRetryFindsTheNetworkBack) {
  int loaded = -1;
  engine->registry().Add("First", [&] { loaded = 0; });
  GameObject* go = GameObject::Create("Check");
  // Kept inactive until the panel and the update flag are set, so the component does not start
  // half configured.
  go->SetActive(false);
  auto* check = go->AddComponent<CheckInternetConnection>();
  GameObject* panel = GameObject::Create("NoNetwork");
  panel->SetActive(false);
  check->networkNotAvailablePanel = panel;
  check->checkOnUpdate = true;
  go->SetActive(true);
  Frames(2);
  EXPECT_FALSE(panel->activeSelf());

  Application::SetInternetReachability(NetworkReachability::NotReachable);
  Frames(1);
  EXPECT_TRUE(panel->activeSelf());
  // Retry is pressed while still offline first, to show that the press alone does not load the
  // scene.
  check->Retry();
  Frames(1);
  EXPECT_EQ(loaded, -1) << "no network yet: retry does nothing";
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  // These frames give the per-update check a chance to react to the restored network before the
  // panel is examined.
  Frames(2);
  EXPECT_TRUE(panel->activeSelf()) << "the panel never hides by itself";
  check->Retry();
  Frames(1);
  EXPECT_EQ(loaded, 0);
}

TEST_F(AdFeaturesTest, TheProbeAnswersFalseWithinItsTimeOutWhenNothingAnswers) {
  // Pointing the probe at a closed loopback port makes the connection fail locally, so the result
  // does not depend on the machine's own network.
  AppSettings::SetFromCommandLine("CONNECTIVITY_PROBE_URL", adtest::LoopbackBase(adtest::ClosedPort()));
  EXPECT_FALSE(CNetwork::HasInternet());
}

TEST_F(AdFeaturesTest, TheCrossPromotionTileShowsItsEntryAndNothingWithoutOne) {
  GameObject* go = GameObject::Create("Promo");
  go->SetActive(false);
  auto* promo = go->AddComponent<CrossPrromotionAdHandler>();
  promo->ads = {{"Zero", Sprite{"icon0"}, "https://example.com/0"},
                {"One", Sprite{"icon1"}, "https://example.com/1"},
                {"Two", Sprite{"icon2"}, "https://example.com/2"}};
  // A fixed index instead of a random pick makes the expected entry predictable.
  promo->randomShow = false;
  promo->adIndexToShow = 2;
  promo->shuffleIntervalInSec = 1;
  promo->appNameText = GameObject::Create("Name")->AddComponent<Text>();
  promo->iconHolder = GameObject::Create("Icon")->AddComponent<Image>();
  promo->urlOpenerBtn = GameObject::Create("Open")->AddComponent<Button>();
  go->SetActive(true);
  // Runs over three of the 1 s shuffle intervals: with random choice off, the tile must still show
  // entry 2 afterwards.
  RunFor(3.5);
  EXPECT_EQ(promo->appNameText->text, "Two");
  EXPECT_EQ(promo->iconHolder->sprite.name, "icon2");
  ASSERT_TRUE(promo->urlOpenerBtn->Press());
  ASSERT_FALSE(Application::openedUrls().empty());
  EXPECT_EQ(Application::openedUrls().back(), "https://example.com/2");

  // Taken after the one valid press, so that the final comparison catches a link opened by either
  // of the two presses below.
  const size_t opened = Application::openedUrls().size();
  promo->adIndexToShow = 7;  // no such entry
  promo->Display();
  EXPECT_EQ(promo->appNameText->text, "");
  // The earlier entry's link must be gone too; a press here would otherwise reopen "Two".
  promo->urlOpenerBtn->Press();
  // An empty list combined with random choice leaves nothing to pick from, and Display has to cope
  // without reading an entry.
  promo->ads.clear();
  promo->randomShow = true;
  promo->Display();
  promo->urlOpenerBtn->Press();
  EXPECT_EQ(Application::openedUrls().size(), opened);
}

TEST_F(AdFeaturesTest, TheConsoleTakesAnIndexOrAPlacementNameAndLogsAnythingElse) {
  StartService(adtest::AllNetworks());
  GameObject* go = GameObject::Create("Console");
  auto* demo = go->AddComponent<Demo>();
  demo->sceneIndexInput = GameObject::Create("Input")->AddComponent<InputField>();
  demo->adShowMechanismDropdown = GameObject::Create("Mechanism")->AddComponent<Dropdown>();
  // The input and dropdown are assigned before this first frame, so they are in place when the
  // console begins to run.
  Frames(1);

  const struct {
    const char* typed;
    const char* logged;
  } cases[] = {
      {"0", "Showing interstitial ad"},         // the only placement, by index
      {"Gameplay", "Showing interstitial ad"},  // and by name
      {"9", "no placement at index 9"},
      {"Splash", "no placement named Splash"},
      {"banana", "neither a placement index nor a placement name"},
      {"", "neither a placement index nor a placement name"},
  };
  for (const auto& c : cases) {
    // Clearing per case ties the expected message to this input; otherwise the "Gameplay" case
    // could pass on the line logged for "0".
    log.Clear();
    demo->sceneIndexInput->SetText(c.typed);
    demo->ShowInterstitial();
    // Lets a shown interstitial finish before the next input is tried, since an ad still on screen
    // could block it.
    Settle();
    EXPECT_TRUE(log.Contains(c.logged)) << c.typed;
  }

  // Changing the dropdown must reach the running service, so the result is read from the service
  // instance and not from the console.
  demo->adShowMechanismDropdown->SetValue(1);
  EXPECT_EQ(FennockAds::Instance()->adShowMechanism, AdShowMechanism::RoundRobin);
}

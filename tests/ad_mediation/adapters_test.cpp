// The three adapters over their simulated SDKs: how each network's way of ending a video pays the
// caller, banners and medium rectangles on screen, the app-open ad's lifetime and the failure counts.
#include "ad_mediation/adapters/admob_ads_controller.h"
#include "ad_mediation/adapters/applovin_ads_controller.h"
#include "ad_mediation/adapters/unity_ads_controller.h"
#include "ad_test_support.h"
#include "platform/ads/applovin_sdk.h"
#include "platform/ads/sim_hooks.h"

using namespace FennockStudio;

namespace {
// Hands out adapters not yet initialised, so a test can change their settings before Init. Names
// other than "admob" and "unity" fall through to AppLovin. The Unity game id and the AppLovin key
// are filled in here because these adapters are built without the service's configuration.
std::shared_ptr<AdNetworkBase> MakeAdapter(const std::string& network) {
  if (network == "admob") return std::make_shared<AdmobAdsController>();
  if (network == "unity") {
    auto u = std::make_shared<UnityAdsController>();
    u->gameId = "1234";
    return u;
  }
  auto l = std::make_shared<ApplovinAdsController>();
  l->SDK_KEY = "key";
  return l;
}
}  // namespace

class AdapterTest : public AdServiceTest {
 protected:
  // The 1.5 s cover initialisation and the 0.5 s fill of whatever Init itself loads. A test that
  // needs a rewarded video still has to ask for it.
  std::shared_ptr<AdNetworkBase> Started(const std::string& network) {
    auto a = MakeAdapter(network);
    a->Init();
    RunFor(1.5);
    return a;
  }
};

// Crosses four orders of reward and close events with three networks. Each pair loads and shows
// one video with a callback, then a second one without, and checks the payment count after both.
TEST_F(AdapterTest, EveryOrderOfRewardAndCloseOnEveryNetworkPaysAtMostOnce) {
  struct Case {
    const char* what;
    std::function<void()> arrange;  // run after the video loaded, before the show
    RewardOrder order;
    int paid;
  };
  const Case cases[] = {
      {"reward then close", nullptr, RewardOrder::RewardThenClose, 1},
      {"close then reward", nullptr, RewardOrder::CloseThenReward, 1},
      {"reward reported twice", nullptr, RewardOrder::RewardTwice, 1},
      {"closed without reward", nullptr, RewardOrder::CloseWithoutReward, 0},
  };
  for (const char* network : {"admob", "applovin", "unity"}) {
    for (const Case& c : cases) {
      // A fresh engine for each pair keeps the list of shown ads and the simulated settings of the
      // previous pair out of this one.
      MakeEngine();
      // Set before the adapter starts, so the first video already follows this order.
      Sim().network(network).format(SimFormat::Rewarded).rewardOrder = c.order;
      auto a = Started(network);
      a->LoadRewardedVideo();
      RunFor(1);
      ASSERT_TRUE(a->IsRewardedVideoLoaded()) << network << ": " << c.what;
      // A counter rather than a flag, because the doubled reward has to be told apart from a
      // single one.
      int paid = 0;
      a->ShowRewardedVideo([&] { ++paid; });
      // Checked before a frame runs: the show call itself must clear the loaded state, not the
      // later close event.
      EXPECT_FALSE(a->IsRewardedVideoLoaded()) << network << ": a shown video still reads as loaded";
      Settle();
      EXPECT_EQ(paid, c.paid) << network << ": " << c.what;
      EXPECT_EQ(Sim().shown().size(), 1u) << network << ": " << c.what;
      // The next show without a callback pays nobody, in particular not the last caller.
      a->LoadRewardedVideo();
      RunFor(1);
      // Runs under the same reward order, so in the rewarded cases a callback left over from the
      // first show would raise paid to 2.
      a->ShowRewardedVideo();
      Settle();
      EXPECT_EQ(paid, c.paid) << network << ": a show without callback paid the earlier caller";
      // Adapter callbacks must have arrived on the engine's thread; the count of those that did
      // not has to stay zero.
      EXPECT_EQ(AdNetworkBase::offThreadCallbacks(), 0);
    }
  }
}

// Covers two refusals in one run: a show with nothing loaded, and a show while an interstitial
// holds the screen. Neither may call the reward callback.
TEST_F(AdapterTest, AShowWhileAnotherAdIsUpOrBeforeALoadPaysNobodyAndShowsNothing) {
  for (const char* network : {"admob", "applovin", "unity"}) {
    MakeEngine();
    auto blocker = Started("admob");
    // For AdMob one adapter plays both parts, so the refusal is also tested between two formats of
    // the same network.
    auto a = std::string(network) == "admob" ? blocker : Started(network);
    int paid = 0;
    a->ShowRewardedVideo([&] { ++paid; });  // nothing loaded yet
    // Gives a wrongly started video time to appear before the list is checked.
    Settle();
    EXPECT_TRUE(Sim().shown().empty()) << network;
    blocker->LoadInterstitial();
    a->LoadRewardedVideo();
    RunFor(1.5);
    ASSERT_TRUE(blocker->IsInterstitialLoaded());
    ASSERT_TRUE(a->IsRewardedVideoLoaded()) << network;
    // The order matters: the interstitial takes the screen first, and the loaded video is then
    // requested without a frame between them.
    blocker->ShowInterstitial();
    a->ShowRewardedVideo([&] { ++paid; });
    Settle();
    EXPECT_EQ(paid, 0) << network;
    // One entry, the blocker's interstitial, proves that the video was not queued and shown after
    // it closed.
    ASSERT_EQ(Sim().shown().size(), 1u) << network;
    EXPECT_EQ(Sim().shown()[0].format, SimFormat::Interstitial) << network;
  }
}

TEST_F(AdapterTest, ABannerDestroyedBeforeItsAdArrivedNeverAppears) {
  for (const char* network : {"admob", "applovin"}) {
    MakeEngine();
    auto a = Started(network);
    a->ShowBanner(0, BannerAdSize::StandardBanner, AdPosition::Bottom, false);
    // Destroyed in the same frame as the request, well before the 0.5 s load can finish.
    a->DestroyBanner(0);
    // Runs past the moment the ad would have arrived, so a late load that still created a view
    // would be seen.
    RunFor(1);
    EXPECT_TRUE(Sim().ViewsOnScreen().empty()) << network;
    EXPECT_TRUE(Sim().shown().empty()) << network;
  }
  // Unity has no banner support here and says so by throwing, even before Init.
  EXPECT_THROW(MakeAdapter("unity")->ShowBanner(0), AdNotImplementedError);
}

TEST_F(AdapterTest, AdmobBannersPerIdWithSizePositionAndCollapsibleExtra) {
  auto a = std::static_pointer_cast<AdmobAdsController>(Started("admob"));
  // Uses id 2 rather than 0, so an adapter that ignored the id would fail the lookups below.
  a->ShowBanner(2, BannerAdSize::LargeBanner, AdPosition::BottomLeft, true);
  RunFor(1);
  auto views = Sim().ViewsOnScreen();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].width, 300);
  EXPECT_EQ(views[0].height, 250);
  EXPECT_EQ(views[0].position, "BottomLeft");
  EXPECT_EQ(views[0].extras.at("collapsible"), "bottom");
  // Only the address is kept, to compare identity after hiding and showing again; the adapter
  // still owns the view.
  auto* view = a->bannerViews.at(2).get();
  a->HideBanner(2);
  EXPECT_TRUE(Sim().ViewsOnScreen().empty());
  // Showing the hidden id again must reveal the existing view; the single "Loaded" line below
  // confirms that no second request was made.
  a->ShowBanner(2);
  RunFor(1);
  EXPECT_EQ(a->bannerViews.at(2).get(), view);  // the same view, no new load
  EXPECT_EQ(log.Count("Banner Loaded event received."), 1);
  EXPECT_EQ(Sim().ViewsOnScreen().size(), 1u);
}

// The position is fixed when the view is created. Hiding keeps that view, so a later show with
// another position has no effect on it until DestroyMREC makes way for a new one.
TEST_F(AdapterTest, AdmobMrecKeepsItsPositionUntilDestroyed) {
  auto a = std::static_pointer_cast<AdmobAdsController>(Started("admob"));
  a->ShowMREC(AdPosition::Bottom);
  RunFor(1);
  a->HideMREC();
  a->ShowMREC(AdPosition::Top);
  RunFor(1);
  ASSERT_EQ(Sim().ViewsOnScreen().size(), 1u);
  EXPECT_EQ(Sim().ViewsOnScreen()[0].position, "Bottom");
  a->DestroyMREC();
  EXPECT_TRUE(log.Contains("Destroying Large Banner ad..."));
  a->ShowMREC(AdPosition::Top);
  RunFor(1);
  ASSERT_EQ(Sim().ViewsOnScreen().size(), 1u);
  EXPECT_EQ(Sim().ViewsOnScreen()[0].position, "Top");
}

// The limit itself counts as expired: an ad is shown 3.99 hours later but refused at 4.0.
TEST_F(AdapterTest, AdmobAppOpenAdExpiresFourHoursAfterItLoaded) {
  struct Case {
    double hoursLater;
    bool shown;
  } cases[] = {{3.99, true}, {4.0, false}, {6.0, false}};
  for (const auto& c : cases) {
    MakeEngine();
    const DateTime start = now;
    auto a = std::static_pointer_cast<AdmobAdsController>(Started("admob"));
    ASSERT_TRUE(a->IsAppOpenAdLoaded());
    // Jumps the clock directly instead of running four hours of frames.
    now = start.AddHours(c.hoursLater);
    // Drops the start-up lines so that the checks see messages from this show alone.
    log.Clear();
    a->ShowAppOpenAd();
    EXPECT_EQ(log.Contains("App Open Ad is not available or expired! Attempting to load new ad."), !c.shown)
        << c.hoursLater;
    Frames(2);
    EXPECT_EQ(log.Contains("Displayed app open ad"), c.shown) << c.hoursLater;
    if (c.shown) {
      log.Clear();
      // A second request while the ad is up must do nothing beyond logging one line, hence the
      // exact line count.
      a->ShowAppOpenAd();
      EXPECT_EQ(log.lines().size(), 1u);
      EXPECT_TRUE(log.Contains("App Open Ad already showing..."));
    }
    // Puts the clock back so that the next case measures its hours from the same start.
    now = start;
  }
}

TEST_F(AdapterTest, FailureCountsStopAtTheCapAndOnlyCountWhenAskedTo) {
  // A fill of 0 makes each banner load fail.
  Sim().network("admob").format(SimFormat::Banner).fill = 0;
  auto a = std::static_pointer_cast<AdmobAdsController>(Started("admob"));
  a->recheckAfterLoadFailed = true;
  a->maxRecheckCount = 3;
  // Five failures against a cap of 3: all five are logged, yet the counter stops at 3.
  for (int k = 0; k < 5; ++k) {
    a->ShowBanner(0, BannerAdSize::StandardBanner, AdPosition::Top, false);
    RunFor(1);
  }
  EXPECT_EQ(log.Count("Banner Failed to load: Code: 3, Message: No fill."), 5);
  EXPECT_EQ(a->bannerRecheckCounter, 3);

  auto l = std::static_pointer_cast<ApplovinAdsController>(Started("applovin"));
  l->maxRecheckCount = 2;
  // The first pass has counting off and adds nothing. In the second, three interstitial failures
  // stop at the cap of 2, while the rewarded event, sent once per pass, gives 1.
  for (bool counting : {false, true}) {
    l->recheckAfterLoadFailed = counting;
    for (int k = 0; k < 3; ++k) l->onAppLovinEventReceived("LOADINTERFAILED");
    // The surrounding letters check that the event name is found inside a longer message, not
    // compared as a whole.
    l->onAppLovinEventReceived("xxHIDDENREWARDEDxx");
  }
  EXPECT_EQ(l->interRecheckCounter, 2);
  EXPECT_EQ(l->rewardedRecheckCounter, 1);
  l->onAppLovinEventReceived("REWARDAPPROVEDINFO");  // nobody to pay: nothing happens
}

// Follows one banner from the adapter's position fields through to the simulated SDK and the view
// on screen.
TEST_F(AdapterTest, ApplovinHasOneBannerAtTheSdksPositionCodes) {
  auto l = std::static_pointer_cast<ApplovinAdsController>(Started("applovin"));
  l->ShowBanner(0, BannerAdSize::StandardBanner, AdPosition::BottomRight, false);
  EXPECT_EQ(l->bannerPosX, -30000);
  EXPECT_EQ(l->bannerPosY, -50000);
  // Compares what the SDK received with the adapter's own field, so a value stored but not passed
  // on would be noticed.
  EXPECT_EQ(applovin_sim::bannerX(), -30000);
  RunFor(1);
  EXPECT_TRUE(applovin_sim::bannerVisible());
  EXPECT_EQ(Sim().ViewsOnScreen().at(0).position, "BottomRight");
  // The banner was shown under id 0, yet hiding id 5 removes it: this adapter has a single banner
  // and disregards the id.
  l->HideBanner(5);
  EXPECT_FALSE(applovin_sim::bannerVisible());
  EXPECT_THROW(l->ShowMREC(AdPosition::Top), AdNotImplementedError);
  EXPECT_THROW(l->IsAppOpenAdLoaded(), AdNotImplementedError);
}

TEST_F(AdapterTest, UnitySkippedVideoPaysNobodyAndLoadsAgainAndForeignPlacementsAreIgnored) {
  Sim().network("unity").format(SimFormat::Rewarded).rewardOrder = RewardOrder::CloseWithoutReward;
  auto u = std::static_pointer_cast<UnityAdsController>(Started("unity"));
  u->LoadRewardedVideo();
  RunFor(1);
  bool paid = false;
  u->ShowRewardedVideo([&] { paid = true; });
  // Cleared after the show, so the loading line expected below can come only from the reload that
  // follows the close.
  log.Clear();
  Settle();
  EXPECT_FALSE(paid);
  EXPECT_TRUE(log.Contains("Loading Unity Rewarded Ad "));
  // The test made no second load request; the adapter has refilled itself after the skipped video.
  EXPECT_TRUE(u->IsRewardedVideoLoaded());
  log.Clear();
  // The report names a placement that this adapter does not use, so it must neither log nor
  // disturb the loaded state of its two own placements.
  unity_ads_sim::ReportLoadFromNetwork("Banner_Android", false, std::weak_ptr<unity_ads::LoadListener>(u));
  Frames(2);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(u->IsRewardedVideoLoaded());
  EXPECT_TRUE(u->IsInterstitialLoaded());
  EXPECT_THROW(u->ShowMREC(AdPosition::Top), AdNotImplementedError);
}

// Runs one failure pattern through the formats of each network. With a first wait of 1 s, two
// failures followed by a fill show both that the retry happens and that the second wait is 2 s.
TEST_F(AdapterTest, AFailedLoadOfEveryFormatIsRetriedWithADoublingWaitUntilItFills) {
  struct Case {
    const char* network;
    SimFormat format;
    std::function<void(AdNetworkBase&)> load;  // besides what Init loads
    std::function<bool(AdNetworkBase&)> ready;
  };
  auto inter = [](AdNetworkBase& a) { return a.IsInterstitialLoaded(); };
  auto rewarded = [](AdNetworkBase& a) { return a.IsRewardedVideoLoaded(); };
  // Banners and medium rectangles are judged by a view on screen, as the test has no loaded query
  // for them.
  auto onScreen = [](AdNetworkBase&) { return !AdSimulation::Get().ViewsOnScreen().empty(); };
  auto loadRewarded = [](AdNetworkBase& a) { a.LoadRewardedVideo(); };
  auto banner = [](AdNetworkBase& a) { a.ShowBanner(0, BannerAdSize::StandardBanner, AdPosition::Top, false); };
  const Case cases[] = {
      {"admob", SimFormat::Interstitial, nullptr, inter},
      {"admob", SimFormat::Rewarded, loadRewarded, rewarded},
      {"admob", SimFormat::AppOpen, nullptr, [](AdNetworkBase& a) { return a.IsAppOpenAdLoaded(); }},
      {"admob", SimFormat::Banner, banner, onScreen},
      {"admob", SimFormat::Mrec, [](AdNetworkBase& a) { a.ShowMREC(AdPosition::Top); }, onScreen},
      {"unity", SimFormat::Interstitial, nullptr, inter},
      {"unity", SimFormat::Rewarded, loadRewarded, rewarded},
      {"applovin", SimFormat::Interstitial, nullptr, inter},
      {"applovin", SimFormat::Rewarded, loadRewarded, rewarded},
      {"applovin", SimFormat::Banner, banner, onScreen},
  };
  for (const Case& c : cases) {
    MakeEngine();
    Sim().network(c.network).format(c.format).fill = 1.0 / 3.0;  // fails twice, then fills
    auto a = MakeAdapter(c.network);
    // Set between construction and Init because Init already starts some loads, and their failures
    // must find retrying switched on.
    a->recheckAfterLoadFailed = true;
    a->maxRecheckCount = 3;
    a->recheckInterval = 1;
    a->Init();
    RunFor(0.3);  // initialised: a load before would fail without trying to fill
    if (c.load) c.load(*a);
    // The first failure about 0.5 s later, the retry 1 s after it fails too, the next waits 2 s and fills.
    RunFor(3.7);
    // For a load requested at 0.3 s, failures fall at 0.8 s and 2.3 s. A second wait of 1 s would
    // fill at 3.8 s, before this check at 4.0 s; the doubled wait fills at about 4.8 s.
    EXPECT_FALSE(c.ready(*a)) << c.network << " " << SimFormatName(c.format) << ": the second wait did not double";
    // Reaches 6.0 s, comfortably past the expected fill.
    RunFor(2.0);
    EXPECT_TRUE(c.ready(*a)) << c.network << " " << SimFormatName(c.format);
  }
}

TEST_F(AdapterTest, RetriesStopAfterTheirCountAndWaitAtMostSixtyFourSeconds) {
  struct Case {
    float interval;
    // With an interval of 40 the second wait would double to 80, but it is held at 64, which gives
    // 64.5 with the load; the third stays there.
    std::vector<double> gaps;  // between failed loads: the wait plus the 0.5 s load
  } cases[] = {{1, {1.5, 2.5, 4.5}}, {40, {40.5, 64.5, 64.5}}};
  for (const Case& c : cases) {
    MakeEngine();
    Sim().network("admob").format(SimFormat::Interstitial).fill = 0;
    std::vector<double> failedAt;
    // Notes the engine time of each failure from its log line, so the waits are measured from
    // outside the adapter.
    const int sink = Debug::AddSink([&](const LogLine& l) {
      if (l.text.find("Interstitial ad failed to load") != std::string::npos)
        failedAt.push_back(Time::realtimeSinceStartup());
    });
    auto a = MakeAdapter("admob");
    a->recheckAfterLoadFailed = true;
    a->maxRecheckCount = 3;
    a->recheckInterval = c.interval;
    a->Init();
    // The longest case ends near 170 s, so 300 s leaves room for an unwanted fourth retry to show
    // up. The coarser 0.1 s step is why the gaps are compared with a 0.15 s tolerance.
    RunFor(300, 0.1);
    // The sink refers to this iteration's failedAt and must go before that vector is destroyed.
    Debug::RemoveSink(sink);
    ASSERT_EQ(failedAt.size(), 4u) << c.interval;  // the load and three retries
    for (size_t k = 0; k < c.gaps.size(); ++k)
      EXPECT_NEAR(failedAt[k + 1] - failedAt[k], c.gaps[k], 0.15) << c.interval << " #" << k;
  }
}

// A show that fails uses up the loaded ad, and the adapter must fetch another without being asked.
// This is separate from the retry after a failed load, which stays off here.
TEST_F(AdapterTest, AFailedShowLoadsTheNextAdAlsoForTheAppOpenAd) {
  struct Case {
    const char* network;
    SimFormat format;
    std::function<void(AdNetworkBase&)> show;
    std::function<bool(AdNetworkBase&)> ready;
  };
  auto inter = [](AdNetworkBase& a) { return a.IsInterstitialLoaded(); };
  auto rewarded = [](AdNetworkBase& a) { return a.IsRewardedVideoLoaded(); };
  const Case cases[] = {
      {"admob", SimFormat::AppOpen, [](AdNetworkBase& a) { a.ShowAppOpenAd(); },
       [](AdNetworkBase& a) { return a.IsAppOpenAdLoaded(); }},
      {"admob", SimFormat::Interstitial, [](AdNetworkBase& a) { a.ShowInterstitial(); }, inter},
      {"admob", SimFormat::Rewarded, [](AdNetworkBase& a) { a.ShowRewardedVideo([] {}); }, rewarded},
      {"unity", SimFormat::Interstitial, [](AdNetworkBase& a) { a.ShowInterstitial(); }, inter},
      {"unity", SimFormat::Rewarded, [](AdNetworkBase& a) { a.ShowRewardedVideo([] {}); }, rewarded},
  };
  for (const Case& c : cases) {
    MakeEngine();
    // Loads still fill normally; the failure occurs at the show.
    Sim().network(c.network).format(c.format).failShow = true;
    auto a = Started(c.network);  // retrying is off: this is no retry
    // Requested for each case, though only the rewarded ones depend on it; the other formats are
    // loaded by Init.
    a->LoadRewardedVideo();
    RunFor(1.5);
    ASSERT_TRUE(c.ready(*a)) << c.network << " " << SimFormatName(c.format);
    c.show(*a);
    Frames(2);
    // Two frames are too short for the 0.5 s load, so the used ad must read as gone before its
    // replacement arrives.
    EXPECT_FALSE(c.ready(*a)) << c.network << " " << SimFormatName(c.format);
    RunFor(1.5);
    EXPECT_TRUE(c.ready(*a)) << c.network << " " << SimFormatName(c.format) << ": no new ad after the failed show";
    // A failed show must not be recorded as shown, and the replacement must wait for a new request
    // instead of appearing by itself.
    EXPECT_TRUE(Sim().shown().empty());
  }
}

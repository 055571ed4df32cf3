// The mediation service over the simulated networks: which network a request reaches, the lines it
// logs, the switches and the focus rules.
#include "ad_mediation/adapters/admob_ads_controller.h"
#include "ad_mediation/adapters/applovin_ads_controller.h"
#include "ad_mediation/adapters/unity_ads_controller.h"
#include <filesystem>

#include "ad_mediation/config_document.h"
#include "ad_test_support.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/player_prefs.h"
#include "platform/storage/json.h"
#include "platform/storage/prefs.h"

using namespace FennockStudio;
using namespace adtest;

namespace {
// The long names are what TypeName() returns and what the log prints. The simulation keys its
// networks by short names such as "unity", so the two kinds can't be swapped in a check.
const std::string kAdmob = "FennockStudio.AdmobAdsController";
const std::string kUnity = "FennockStudio.UnityAdsController";
const std::string kApplovin = "FennockStudio.ApplovinAdsController";

// Counts entries in the simulation's record that match both network and format, each match adding
// 1. The network must be the short key, "admob" rather than kAdmob, or the count is 0.
int ShownCount(const std::string& network, SimFormat f) {
  int n = 0;
  for (const ShownAd& s : AdSimulation::Get().shown()) n += s.network == network && s.format == f;
  return n;
}
}  // namespace

TEST_F(AdServiceTest, StartUpCreatesOneAdapterPerClassInOrderOfFirstMentionAndHandsOverIdsAndRetrySettings) {
  MediationConfig c = AllNetworks();
  c.useTestAds = false;
  c.adIds.admobInterstitialId = "ca-app-pub-1/inter";
  // The last three values are the retry settings checked on the adapters further down: retry on,
  // at most 5 attempts, 2.5 seconds apart.
  c.settings = {false, true, 5, 2.5f};
  std::vector<double> initAt;
  // The sink stamps each initialization line with the game time at which it was logged, which is
  // what makes the spacing measurable. It holds initAt by reference, so it has to be removed
  // before the test ends.
  const int sink = Debug::AddSink([&](const LogLine& l) {
    if (l.text.rfind("Initializing Network: ", 0) == 0) initAt.push_back(Time::realtimeSinceStartup());
  });
  FennockAds* ads = StartService(c);
  Debug::RemoveSink(sink);
  ASSERT_EQ(ads->adNetworks.size(), 3u);
  EXPECT_EQ(ads->adNetworks[0]->TypeName(), kAdmob);  // the app-open network comes first
  EXPECT_EQ(ads->adNetworks[1]->TypeName(), kUnity);
  EXPECT_EQ(ads->adNetworks[2]->TypeName(), kApplovin);
  auto* admob = dynamic_cast<AdmobAdsController*>(ads->adNetworks[0].get());
  EXPECT_EQ(admob->interstitialId, "ca-app-pub-1/inter");
  EXPECT_FALSE(admob->isTestMode);
  EXPECT_EQ(dynamic_cast<UnityAdsController*>(ads->adNetworks[1].get())->gameId, "1234");
  EXPECT_EQ(dynamic_cast<ApplovinAdsController*>(ads->adNetworks[2].get())->SDK_KEY, "key");
  for (auto& a : ads->adNetworks) {
    EXPECT_TRUE(a->recheckAfterLoadFailed);
    EXPECT_EQ(a->maxRecheckCount, 5);
    EXPECT_EQ(a->recheckInterval, 2.5f);
  }
  // The download fails here, so the ids and retry settings checked above come from the
  // configuration given to StartService.
  EXPECT_TRUE(log.Contains("ERROR: Couldn't download the json. "));
  EXPECT_EQ(log.Count("Initializing Network: "), 3);
  EXPECT_TRUE(log.Contains("Initializing Network: " + kApplovin));
  // The init calls are half a second of game time apart.
  ASSERT_EQ(initAt.size(), 3u);
  // A wait can only end on a frame, so the measured gap may miss half a second by about one frame.
  // The tolerance of one and a half frames allows for that and still catches two calls made in the
  // same frame.
  EXPECT_NEAR(initAt[1] - initAt[0], 0.5, 1.5 * kFrame);
  EXPECT_NEAR(initAt[2] - initAt[1], 0.5, 1.5 * kFrame);
}

TEST_F(AdServiceTest, TheIdsRuleTestModeUsesTheNetworksTestUnitsOtherwiseTheConfiguredOnes) {
  for (bool test : {true, false}) {
    // Each pass needs a fresh engine, because front() below must be the first ad of this pass and
    // not one left from the test-mode pass.
    MakeEngine();
    MediationConfig c = AllNetworks();
    c.useTestAds = test;
    c.adIds.admobInterstitialId = "ca-app-pub-1/inter";
    // With AdMob as the whole sequence, the unit recorded below is AdMob's and can be compared
    // with AdMob's own test id.
    c.placements[0].interstitialAdSequence = {InterstitialAdNetwork::Admob};
    FennockAds* ads = StartService(c);
    ads->ShowInterstitial(0);
    Settle();
    ASSERT_FALSE(Sim().shown().empty()) << test;
    const ShownAd& s = Sim().shown().front();
    EXPECT_EQ(s.unit, test ? AdmobAdsController::TEST_INTERSTITIAL_ID : "ca-app-pub-1/inter");
    EXPECT_EQ(s.testMode, test);
  }
}

TEST_F(AdServiceTest, PriorityWalkSkipsANetworkWithNothingLoadedAndLeavesTheFailoverAlone) {
  // A fill of 0 means that Unity never gets an ad. It is set before the service starts because
  // interstitials are already loaded during start-up.
  Sim().network("unity").format(SimFormat::Interstitial).fill = 0;
  FennockAds* ads = StartService(AllNetworks());
  int shownEvents = 0;
  const int token = FennockAds::OnInterstitialAdShown.Join([&] { ++shownEvents; });
  // Drops the start-up lines, so the exact counts below cover this one request.
  log.Clear();
  ads->ShowInterstitial(PlacementName::Gameplay);
  // The listener leaves before any further game time runs. A count of 1 therefore shows that the
  // event is raised inside ShowInterstitial and not later, when the ad closes.
  FennockAds::OnInterstitialAdShown.Leave(token);
  EXPECT_EQ(log.Count("<color=yellow><b>WARNING:</b></color> Couldn't load interstitial ad network <color=blue>" +
                      kUnity + "</color> at scene index 0. Trying for another network"),
            1);
  EXPECT_EQ(log.Count("<color=green><b>SUCCESS:</b></color> Showing interstitial ad <color=blue>" + kAdmob +
                      "</color> at scene index 0"),
            1);
  // AdMob, next in the sequence, had an ad, so the walk ended there. The failover is for a request
  // in which the sequence yields nothing, which is also why AppLovin's count stays 0.
  EXPECT_FALSE(log.Contains("failover"));
  EXPECT_EQ(shownEvents, 1);
  Settle();
  EXPECT_EQ(ShownCount("admob", SimFormat::Interstitial), 1);
  EXPECT_EQ(ShownCount("applovin", SimFormat::Interstitial), 0);
}

TEST_F(AdServiceTest, RoundRobinAlternatesWhetherOrNotEachShowedAndAMissTriesTheFailoverInTheSameRequest) {
  MediationConfig c = AllNetworks();
  c.adShowMechanism = AdShowMechanism::RoundRobin;
  c.placements[0].interstitialAdSequence = {InterstitialAdNetwork::Admob, InterstitialAdNetwork::Applovin};
  c.placements[0].failOverInterstitialAd = InterstitialAdNetwork::Unity;
  Sim().network("applovin").format(SimFormat::Interstitial).fill = 0;
  FennockAds* ads = StartService(c);
  std::vector<std::string> served;
  // The turn moves on after a miss too. Request 1 takes AdMob; request 2 takes AppLovin, which is
  // empty, so Unity serves as failover; request 3 is back at AdMob. If a miss kept the turn,
  // request 3 would ask AppLovin again and AdMob would show only once.
  for (int k = 0; k < 4; ++k) {
    log.Clear();
    ads->ShowInterstitial(0);
    if (log.Contains("Showing failover interstitial ad <color=blue>" + kUnity))
      served.push_back("unity(failover)");
    else if (log.Contains("Showing interstitial ad <color=blue>" + kAdmob))
      served.push_back("admob");
    else
      served.push_back("none");
    Settle();
  }
  EXPECT_EQ(served, (std::vector<std::string>{"admob", "unity(failover)", "admob", "unity(failover)"}));
}

TEST_F(AdServiceTest, RoundRobinCountersStayInRangeOnAShorterOrEmptySequence) {
  MediationConfig c = AllNetworks();
  c.adShowMechanism = AdShowMechanism::RoundRobin;
  // Placement 1 covers both edge cases: an empty interstitial sequence with AdMob as failover, and
  // a rewarded sequence with a single entry.
  c.placements.push_back(MakePlacement(PlacementName::MainMenu, {}, InterstitialAdNetwork::Admob,
                                       {RewardedVideoAdNetwork::Admob}, RewardedVideoAdNetwork::None));
  c.placements[0].rewardedVideoAdSequence = {RewardedVideoAdNetwork::Unity, RewardedVideoAdNetwork::Unity,
                                             RewardedVideoAdNetwork::Admob};
  FennockAds* ads = StartService(c);
  ads->LoadRewardedVideo();
  RunFor(1);
  // The placements share one counter per format. The value 2 is valid for the three entries of
  // placement 0 but past the end of placement 1's single entry, so it must be brought into range
  // before it is used as an index.
  ads->roundRobinRewardedVideoAdIndex = 2;  // left by placement 0's longer sequence
  ads->ShowRewardedVideo(1);                // a one-entry sequence: starts it over at 0
  EXPECT_TRUE(log.Contains("Showing rewarded video ad <color=blue>" + kAdmob + "</color> at scene index 1"));
  // After entry 0 of a one-entry sequence has served, the next turn wraps round to 0 again.
  EXPECT_EQ(ads->roundRobinRewardedVideoAdIndex, 0);
  Settle();
  ads->roundRobinInterstitialAdIndex = 1;
  log.Clear();
  ads->ShowInterstitial(1);  // empty sequence: the failover at once, the counter untouched
  EXPECT_TRUE(log.Contains("Showing failover interstitial ad <color=blue>" + kAdmob + "</color> at scene index 1"));
  EXPECT_EQ(ads->roundRobinInterstitialAdIndex, 1);
}

TEST_F(AdServiceTest, ANetworkWithoutAdapterGetsTheNotFoundLineAndTheWalkGoesOn) {
  MediationConfig c = AllNetworks();
  // Facebook has a name in the enum but no adapter among the three that AllNetworks sets up. With
  // no adapter to ask for a type name, the log line shows the enum's name instead.
  c.placements[0].interstitialAdSequence = {InterstitialAdNetwork::Facebook, InterstitialAdNetwork::Admob};
  c.placements[0].rewardedVideoAdSequence = {static_cast<RewardedVideoAdNetwork>(42), RewardedVideoAdNetwork::Admob};
  FennockAds* ads = StartService(c);
  ads->LoadRewardedVideo();
  RunFor(1);
  ads->ShowInterstitial(0);
  EXPECT_TRUE(
      log.Contains("<color=red><b>ERROR:</b></color> Couldn't find interstitial ad network "
                   "<color=blue>Facebook</color> at scene index 0"));
  EXPECT_TRUE(log.Contains("Showing interstitial ad <color=blue>" + kAdmob));
  // Lets the interstitial finish first, so that the rewarded request doesn't meet another
  // full-screen ad.
  Settle();
  ads->ShowRewardedVideo(0);
  // A value with no member name reads as its number.
  EXPECT_TRUE(log.Contains("Couldn't find rewarded video ad network <color=blue>42</color> at scene index 0"));
  EXPECT_TRUE(log.Contains("Showing rewarded video ad <color=blue>" + kAdmob));
}

TEST_F(AdServiceTest, ALoadWalkAsksOnlyTheAdaptersWithNothingOfItsFormatLoaded) {
  struct Case {
    SimFormat format;
    // A pointer to the load method lets the same steps check both formats.
    void (FennockAds::*load)();
    const char* line;
  } cases[] = {
      {SimFormat::Interstitial, &FennockAds::LoadInterstitial, "Loading Interstitial Network: "},
      {SimFormat::Rewarded, &FennockAds::LoadRewardedVideo, "Loading Rewarded Network: "},
  };
  for (const Case& k : cases) {
    MakeEngine();
    Sim().network("unity").format(k.format).fill = 0;  // Unity Ads never fills this format
    FennockAds* ads = StartService(AllNetworks());
    (ads->*k.load)();
    // Gives the first walk time to fill AdMob and AppLovin. Unity stays empty because of its fill
    // of 0, which leaves exactly one adapter for the second walk to ask.
    RunFor(1);
    // The first walk may have asked several adapters. Only the lines of the second walk count
    // here.
    log.Clear();
    (ads->*k.load)();
    EXPECT_EQ(log.Count(k.line), 1) << k.line;
    EXPECT_TRUE(log.Contains(k.line + kUnity)) << k.line;
  }
}

TEST_F(AdServiceTest, ARewardedVideoWithoutCallbackPaysTheCompleteListenersOfThatMomentOrNobody) {
  MediationConfig c = AllNetworks();
  c.placements[0].rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob};
  FennockAds* ads = StartService(c);
  int shown = 0, listenerPaid = 0, latePaid = 0;
  const int s = FennockAds::OnRewardedAdShown.Join([&] { ++shown; });
  ads->LoadRewardedVideo();
  RunFor(1);
  // With no callback passed, the request falls back on whoever listens to OnRewardedVideoComplete.
  // An empty listener list doesn't stop the video: it shows and raises the shown event as usual.
  ads->ShowRewardedVideo(0);  // nobody listens: the video shows and pays nobody
  Settle();
  EXPECT_EQ(shown, 1);
  // Nothing asks for another load in this test. The adapter fetches its next video by itself once
  // one has been shown, and this second leaves it time to do so before the next request.
  RunFor(1);
  const int l = FennockAds::OnRewardedVideoComplete.Join([&] { ++listenerPaid; });
  ads->ShowRewardedVideo(0);
  // The listeners to be paid are fixed when the request is made. This one joins while the video is
  // already under way, so it gets nothing, although it is on the list by the time the video
  // completes.
  const int late = FennockAds::OnRewardedVideoComplete.Join([&] { ++latePaid; });  // after the request
  Settle();
  FennockAds::OnRewardedVideoComplete.Leave(l);
  FennockAds::OnRewardedVideoComplete.Leave(late);
  FennockAds::OnRewardedAdShown.Leave(s);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(listenerPaid, 1);
  EXPECT_EQ(latePaid, 0);
  EXPECT_EQ(ShownCount("admob", SimFormat::Rewarded), 2);
}

namespace {
// An AdMob adapter whose SDK throws from every call the service catches.
struct ThrowingAdmob : AdmobAdsController {
  // Steers which call of the service reaches the throw. When true, the show requests find an ad
  // and call the show methods; when false, the load walks see an empty adapter and call the load
  // methods.
  bool ready = true;
  [[noreturn]] static void Crash() { throw std::runtime_error("the SDK crashed"); }
  void ShowBanner(int, BannerAdSize, AdPosition, bool) override { Crash(); }
  bool IsInterstitialLoaded() override { return ready; }
  void LoadInterstitial() override { Crash(); }
  void ShowInterstitial() override { Crash(); }
  bool IsRewardedVideoLoaded() override { return ready; }
  void LoadRewardedVideo() override { Crash(); }
  void ShowRewardedVideo(std::function<void()>) override { Crash(); }
  bool IsAppOpenAdLoaded() override { return ready; }
  void ShowAppOpenAd() override { Crash(); }
  void ShowMREC(AdPosition) override { Crash(); }
};
}  // namespace

TEST_F(AdServiceTest, WhatAnAdapterThrowsIsLoggedAndSwallowedAndPriorityTriesNoFurtherNetwork) {
  MediationConfig c = AllNetworks();
  c.placements[0].interstitialAdSequence = {InterstitialAdNetwork::Admob, InterstitialAdNetwork::Unity};
  c.placements[0].rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob, RewardedVideoAdNetwork::Unity};
  FennockAds* ads = StartService(c);
  ads->LoadRewardedVideo();
  // Start-up and the first loads run on the real adapters, because the thrower takes its slot only
  // afterwards.
  RunFor(1.5);
  // Both other networks must have an ad ready. Otherwise the later checks that nobody else was
  // asked would pass merely because there was nothing to show.
  ASSERT_TRUE(ads->adNetworks[1]->IsInterstitialLoaded());  // Unity, behind the thrower
  ASSERT_TRUE(ads->adNetworks[2]->IsInterstitialLoaded());  // AppLovin, the failover
  // The test keeps its own shared pointer, so it can switch ready between cases while the service
  // holds the same adapter.
  auto thrower = std::make_shared<ThrowingAdmob>();
  ads->adNetworks[0] = thrower;
  // One counter serves both shown events. It must stay at 0, since a show call that throws doesn't
  // count as shown.
  int shownEvents = 0;
  const int t1 = FennockAds::OnInterstitialAdShown.Join([&] { ++shownEvents; });
  const int t2 = FennockAds::OnRewardedAdShown.Join([&] { ++shownEvents; });
  struct Case {
    const char* what;
    bool ready;
    std::function<void()> call;
    const char* line;
  } cases[] = {
      {"banner", true, [&] { ads->ShowBanner(0); }, "showing banner ad network"},
      {"interstitial", true, [&] { ads->ShowInterstitial(0); }, "showing interstitial ad network"},
      {"rewarded", true, [&] { ads->ShowRewardedVideo(0, [] { ADD_FAILURE() << "paid"; }); },
       "showing rewarded ad network"},
      {"app-open", true, [&] { ads->ShowAppOpenAd(); }, "showing app-open ad network"},
      {"MREC", true, [&] { ads->ShowMREC(0); }, "showing MREC ad network"},
      {"interstitial load", false, [&] { ads->LoadInterstitial(); }, "loading interstitial ad network"},
      {"rewarded load", false, [&] { ads->LoadRewardedVideo(); }, "loading rewarded ad network"},
  };
  for (const Case& k : cases) {
    // For the two load cases the thrower reports itself empty while the other networks are still
    // loaded, so the walk has only the thrower to ask.
    thrower->ready = k.ready;
    log.Clear();
    EXPECT_NO_THROW(k.call()) << k.what;
    EXPECT_EQ(
        log.Count(std::string("<color=red><b>ERROR:</b></color> Exception Occured during ") + k.line + " <color=blue>"),
        1)
        << k.what;
    // The logged type is the exception's qualified name with dots in place of the C++ colons.
    EXPECT_TRUE(log.Contains(". Exeption: std.runtime_error: the SDK crashed")) << k.what;
    EXPECT_FALSE(log.Contains(kUnity)) << k.what << ": priority went on after the error";
    EXPECT_FALSE(log.Contains("failover")) << k.what;
  }
  // Game time runs on before the last checks, so an ad or event that came late would still be
  // caught.
  Settle();
  FennockAds::OnInterstitialAdShown.Leave(t1);
  FennockAds::OnRewardedAdShown.Leave(t2);
  EXPECT_EQ(shownEvents, 0);
  EXPECT_TRUE(Sim().shown().empty());
}

TEST_F(AdServiceTest, TheFailoverPassesTheCallersCallbackAsItCameAndWithoutOneNobodyIsPaid) {
  MediationConfig c = AllNetworks();
  c.placements[0].rewardedVideoAdSequence = {RewardedVideoAdNetwork::Unity};
  c.placements[0].failOverRewardedAd = RewardedVideoAdNetwork::Admob;
  Sim().network("unity").format(SimFormat::Rewarded).fill = 0;
  FennockAds* ads = StartService(c);
  int listenerPaid = 0, callerPaid = 0;
  const int l = FennockAds::OnRewardedVideoComplete.Join([&] { ++listenerPaid; });
  // The listener is joined in both passes. A request served from the sequence would pay it when no
  // callback is given, but the failover hands on the missing callback unchanged, so the first pass
  // pays nobody and the second pays only the caller.
  for (bool withCallback : {false, true}) {
    ads->LoadRewardedVideo();
    RunFor(1.5);
    log.Clear();
    if (withCallback)
      ads->ShowRewardedVideo(0, [&] { ++callerPaid; });
    else
      ads->ShowRewardedVideo(0);
    EXPECT_TRUE(log.Contains("Showing failover rewarded video ad <color=blue>" + kAdmob)) << withCallback;
    Settle();
  }
  FennockAds::OnRewardedVideoComplete.Leave(l);
  // Both videos did show, so the missing payment in the first pass comes from the callback and not
  // from a missing ad.
  EXPECT_EQ(ShownCount("admob", SimFormat::Rewarded), 2);
  EXPECT_EQ(listenerPaid, 0) << "the failover passes no callback when the caller gave none";
  EXPECT_EQ(callerPaid, 1);
}

TEST_F(AdServiceTest, MissesByNameAndByIndexAreSilentForShowsAndLogThePlaceholderLineForQueries) {
  FennockAds* ads = StartService(AllNetworks());
  // AllNetworks has a single placement, so 1 is the first index past the end. The values -1 and 7
  // cover a negative index and one far out of range.
  for (int index : {-1, 1, 7}) {
    log.Clear();
    ads->ShowBanner(index);
    ads->HideBanner(index);
    ads->DestroyBanner(index);
    ads->ShowInterstitial(index);
    ads->ShowRewardedVideo(index, [] { FAIL(); });
    ads->ShowMREC(index);
    ads->HideMREC(index);
    ads->DestroyMREC(index);
    // Has to come before the two queries, because those do log a line each on a miss. That is the
    // count of 2 below.
    EXPECT_TRUE(log.lines().empty()) << index;
    EXPECT_FALSE(ads->IsInterstitialLoaded(index));
    EXPECT_FALSE(ads->IsRewardedVideoLoaded(index));
    EXPECT_EQ(log.Count("<color=red><b>ERROR:</b></color> Scene/Placeholder not found! <color=blue>"), 2) << index;
  }
  log.Clear();
  ads->ShowBanner(PlacementName::ExtraScene3);
  ads->ShowInterstitial(PlacementName::ExtraScene3);
  ads->DestroyMREC(PlacementName::ExtraScene3);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(ads->IsRewardedVideoLoaded(PlacementName::ExtraScene3));
  EXPECT_EQ(log.Count("Scene/Placeholder not found!"), 1);
}

TEST_F(AdServiceTest, AServiceMadeOnDemandHasNoPlacementsAndIndexZeroIsAMiss) {
  // No configuration was given, so Instance() has to create the service itself, and its placement
  // list stays empty even after start-up has had a second to run.
  FennockAds* ads = FennockAds::Instance();
  ASSERT_NE(ads, nullptr);
  RunFor(1);
  EXPECT_TRUE(ads->placements.empty());
  ads->ShowRewardedVideo(0, [] { FAIL(); });
  EXPECT_FALSE(ads->IsRewardedVideoLoaded(0));
  EXPECT_EQ(FennockAds::Instance(), ads);
}

TEST_F(AdServiceTest, TwoPlacementsWithTheSameNameNameLookupsReachTheFirst) {
  MediationConfig c = AllNetworks();
  c.placements.push_back(c.placements[0]);
  // The copy differs from the first placement only in its banner network, so the network and the
  // index in the log line tell which of the two was reached.
  c.placements[1].bannerAd = BannerAdNetwork::Applovin;
  FennockAds* ads = StartService(c);
  ads->ShowBanner(PlacementName::Gameplay);
  EXPECT_TRUE(log.Contains("Showing banner ad <color=blue>" + kAdmob + "</color> at scene index 0"));
  EXPECT_FALSE(log.Contains("at scene index 1"));
}

TEST_F(AdServiceTest, AfterHideAllAdsOnlyRewardedVideosShowAlsoAfterARestart) {
  // Both runs use the same data folder, so the removal stored by the first is there when the
  // second starts. A folder of its own keeps it apart from the fixture's.
  const std::string dir = engine->dataDir() + "-keep";
  for (int run = 0; run < 2; ++run) {
    MakeEngine(dir);
    FennockAds* ads = StartService(AllNetworks());
    ads->ShowBanner(0);
    ads->ShowMREC(0);
    RunFor(1);
    if (run == 0) {
      // The two views are the banner and the MREC.
      EXPECT_EQ(Sim().ViewsOnScreen().size(), 2u);
      ads->HideAllAds();
      EXPECT_TRUE(log.Contains("Hiding banner ad <color=blue>" + kAdmob + "</color> at scene index 0"));
      EXPECT_TRUE(log.Contains("Destroying MREC ad <color=blue>" + kAdmob + "</color> at scene index 0"));
      EXPECT_TRUE(Sim().ViewsOnScreen().empty()) << "a player who removed ads sees no banner and no MREC";
      // A second look after another second makes sure that neither view comes back on its own.
      RunFor(1);
      EXPECT_TRUE(Sim().ViewsOnScreen().empty());
    }
    // In the second run nothing calls HideAllAds; the switch is on because start-up read the
    // stored removal.
    EXPECT_TRUE(ads->stopShowingAds) << run;
    log.Clear();
    ads->ShowBanner(0);
    ads->ShowInterstitial(0);
    ads->ShowMREC(0);
    ads->ShowAppOpenAd();
    EXPECT_TRUE(log.lines().empty()) << run;
    ads->LoadRewardedVideo();
    RunFor(1);
    bool paid = false;
    ads->ShowRewardedVideo(0, [&] { paid = true; });
    Settle();
    EXPECT_TRUE(paid) << run;
    EXPECT_EQ(ShownCount("admob", SimFormat::Interstitial) + ShownCount("unity", SimFormat::Interstitial), 0);
  }
  // The engine goes first, so that nothing still uses the folder when it is deleted. The error
  // code overload keeps a failed deletion from throwing out of the test.
  engine.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST_F(AdServiceTest, ThePushCarriesTheConfiguredSwitchNotThisDevicesRemoval) {
  struct Case {
    const char* what;
    bool configured;
    bool storedRemoval;  // from an earlier run
    bool reachable;
    bool removeHere;
  } cases[] = {
      {"ads removed in this run", false, false, true, true},
      {"a removal stored by an earlier run", false, true, true, false},
      {"no network at start", false, false, false, false},
      {"configured to stop, and removed too", true, false, true, true},
  };
  for (const Case& c : cases) {
    MakeEngine();
    // Must come after MakeEngine and before StartService: the preference belongs to the new
    // engine, and the service reads it while starting.
    if (c.storedRemoval) PlayerPrefs::SetInt(FennockAds::REMOVE_ADS_KEY, 1);
    if (!c.reachable) Application::SetInternetReachability(NetworkReachability::NotReachable);
    MediationConfig cfg = AllNetworks();
    cfg.stopShowingAds = c.configured;
    FennockAds* ads = StartService(cfg, 1.0);
    if (c.removeHere) ads->HideAllAds();
    EXPECT_TRUE(ads->stopShowingAds) << c.what;
    // The switch is on in all four cases, but for different reasons. Only the last case was
    // configured that way, so only its document says true; a removal on this device or a missing
    // connection must not find its way into the configuration.
    EXPECT_EQ(JsonText::Parse(ads->PushDocument())["stopShowingAds"], c.configured) << c.what;
  }
}

TEST_F(AdServiceTest, ABackEndRuleCanNameTheRunningAppsVersion) {
  const std::string version = Application::version();
  for (const auto& [named, stopped] : {std::pair{version, true}, std::pair{std::string("9.9"), false}}) {
    MediationConfig c;
    // The rule hides ads only when the version it names equals the one passed in. A document
    // naming 9.9 leaves the switch at its default of false.
    ConfigDocument::ApplyFetched(R"({"hide_ads":1,"serving_affected_version":")" + named + "\"}", c, version);
    EXPECT_EQ(c.stopShowingAds, stopped) << named << " against the app's " << version;
  }
}

TEST_F(AdServiceTest, NoReachabilityAtStartStopsAdsAndCreatesNoAdapter) {
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  FennockAds* ads = StartService(AllNetworks());
  EXPECT_TRUE(ads->stopShowingAds);
  EXPECT_TRUE(ads->adNetworks.empty());
  // Without a connection the download isn't even tried, so its error line doesn't appear.
  EXPECT_FALSE(log.Contains("Couldn't download the json"));
  // Rewarded videos are exempt from the stop switch, so this request still walks its sequence and
  // reports Unity as not found, since no adapter exists.
  ads->ShowRewardedVideo(0);
  EXPECT_TRUE(log.Contains("Couldn't find rewarded video ad network <color=blue>Unity</color> at scene index 0"));
  EXPECT_FALSE(ads->IsRewardedVideoLoaded(0));
}

// Each case plays a first absence and return, which never shows an app-open ad. Cases with a
// meanwhile step run it and then play a second absence, whose return is the one judged.
TEST_F(AdServiceTest, FocusRulesOfTheAppOpenAd) {
  struct Case {
    const char* what;
    bool appOpenAfterInterstitial;
    std::function<void(FennockAds&)> meanwhile;  // between the first return and the next absence
    bool appOpenShown;
  } cases[] = {
      {"first return after launch", false, nullptr, false},
      {"background and back", false, [](FennockAds&) {}, true},
      {"interstitial shown and closed", false, [](FennockAds& a) { a.ShowInterstitial(0); }, false},
      {"interstitial with the setting", true, [](FennockAds& a) { a.ShowInterstitial(0); }, true},
      {"rewarded video", true, [](FennockAds& a) { a.ShowRewardedVideo(0); }, false},
      {"purchase dialog", false, [](FennockAds& a) { a.SkipNextAppOpenAdShowCall(); }, false},
      {"on-screen keyboard up when the app went away", false,
       [](FennockAds&) { Input::SetTouchScreenKeyboardVisible(true); }, false},
  };
  for (const Case& c : cases) {
    MakeEngine();
    MediationConfig cfg = AllNetworks();
    // The setting lifts the block that a closed interstitial puts on the next return. The rewarded
    // case has it on as well, to show that it doesn't extend to rewarded videos.
    cfg.settings.showAppOpenAdAfterEveryInterstitial = c.appOpenAfterInterstitial;
    cfg.placements[0].interstitialAdSequence = {InterstitialAdNetwork::Admob};
    cfg.placements[0].rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob};
    Sim().fullScreenTakesFocus = false;  // the test plays the app's focus changes itself
    FennockAds* ads = StartService(cfg);
    ads->LoadRewardedVideo();
    RunFor(1);
    Application::SetFocus(false);
    log.Clear();
    Application::SetFocus(true);
    if (c.meanwhile) {
      EXPECT_FALSE(log.Contains("Showing app-open ad")) << c.what;
      c.meanwhile(*ads);
      Settle();
      Application::SetFocus(false);
      // Cleared while the app is away, so the checks below see only the lines of the return.
      log.Clear();
      Application::SetFocus(true);
    }
    EXPECT_TRUE(log.Contains("App focus state changed to : True")) << c.what;
    EXPECT_EQ(log.Contains("Showing app-open ad <color=blue>" + kAdmob), c.appOpenShown) << c.what;
  }
}

TEST_F(AdServiceTest, ACopyThatASceneBringsRunsNoStartUpAndLeavesTheShownEventsWithItsObject) {
  FennockAds* first = StartService(AllNetworks(), 0.1);
  GameObject* copy = GameObject::Create("FennockAds");
  // The copy has a full configuration, so a start-up run by mistake would log a second caching
  // line.
  copy->AddComponent<FennockAds>()->config() = AllNetworks();
  RunFor(1);
  EXPECT_EQ(FennockAds::Instance(), first);
  EXPECT_EQ(log.Count("Trying to caching ad networks"), 1);
  // One listener per event is the first service's own. The copy must not add another, or the
  // service would react twice to one shown ad.
  EXPECT_EQ(FennockAds::OnInterstitialAdShown.size(), 1u);
  EXPECT_EQ(FennockAds::OnRewardedAdShown.size(), 1u);
  Objects::Destroy(first->gameObject());
  // Destroy takes effect during the frame, not at the call, so the listeners are gone only after a
  // frame has run.
  Frames(1);
  EXPECT_TRUE(FennockAds::OnInterstitialAdShown.empty());
  EXPECT_TRUE(FennockAds::OnRewardedAdShown.empty());
  FennockAds::OnInterstitialAdShown.Raise();  // nobody left to call
}

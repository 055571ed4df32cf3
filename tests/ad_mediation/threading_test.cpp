// Network events reach the game on the main thread: events an SDK raises on its own thread are
// brought over by the adapters, and the network side of the SDKs may post from any thread.
#include <atomic>
#include <set>
#include <thread>

#include "ad_mediation/adapters/admob_ads_controller.h"
#include "ad_mediation/adapters/applovin_ads_controller.h"
#include "ad_mediation/adapters/unity_ads_controller.h"
#include "ad_test_support.h"
#include "platform/ads/sim_hooks.h"

using namespace FennockStudio;

// Drives the adapter through five ad shows while the SDK raises its events on its own thread. The
// log sink and the reward callback must have seen the main thread alone, and the off-thread
// counter must stay at 0.
TEST_F(AdServiceTest, AdmobEventsRaisedOnTheSdksOwnThreadReachTheGameOnTheMainThread) {
  std::mutex mutex;
  std::set<std::thread::id> loggedOn;
  // A line logged on the wrong thread would call the sink there, so the set needs the lock.
  const int sink = Debug::AddSink([&](const LogLine&) {
    std::lock_guard<std::mutex> lock(mutex);
    loggedOn.insert(std::this_thread::get_id());
  });
  auto a = std::make_shared<AdmobAdsController>();
  a->Init();
  admob::MobileAds::RaiseAdEventsOnMainThread(false);  // the SDK's default: events on its own thread
  std::thread::id sdkThread;
  // This load bypasses the adapter and shows where the SDK itself raises its events. Without it,
  // the later checks would also pass if everything ran on the main thread.
  admob::InterstitialAd::Load("probe", admob::AdRequest{},
                              [&](std::shared_ptr<admob::InterstitialAd>, std::optional<admob::AdError>) {
                                sdkThread = std::this_thread::get_id();
                              });
  RunFor(1.5);
  ASSERT_NE(sdkThread, std::thread::id{});
  EXPECT_NE(sdkThread, std::this_thread::get_id()) << "the simulation raised the event on the main thread";

  a->LoadRewardedVideo();
  a->ShowBanner(0, BannerAdSize::StandardBanner, AdPosition::Top, false);
  a->ShowMREC(AdPosition::Bottom);
  RunFor(1.5);
  ASSERT_TRUE(a->IsInterstitialLoaded());
  ASSERT_TRUE(a->IsRewardedVideoLoaded());
  EXPECT_EQ(Sim().ViewsOnScreen().size(), 2u);
  std::thread::id paidOn;
  a->ShowRewardedVideo([&] { paidOn = std::this_thread::get_id(); });
  Settle();
  a->ShowInterstitial();
  Settle();
  ASSERT_TRUE(a->IsAppOpenAdLoaded());
  a->ShowAppOpenAd();
  Settle();
  // The sink holds references to this test's locals, so it has to go before they do.
  Debug::RemoveSink(sink);

  EXPECT_EQ(paidOn, std::this_thread::get_id());
  EXPECT_EQ(AdNetworkBase::offThreadCallbacks(), 0);
  EXPECT_EQ(loggedOn, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_TRUE(log.Contains("Interstitial Closed event received."));
  EXPECT_TRUE(log.Contains("App-Open ad closed."));
  EXPECT_EQ(Sim().shown().size(), 5u);  // banner, MREC, rewarded, interstitial, app-open
}

TEST_F(AdServiceTest, NetworkEventsFromManyWorkerThreadsArriveOnTheMainThread) {
  auto applovin = std::make_shared<ApplovinAdsController>();
  applovin->SDK_KEY = "key";
  applovin->recheckAfterLoadFailed = true;
  // 1 << 30 is over a billion, far above the 8000 failures each adapter gets, so the limit cannot
  // cut the count short.
  applovin->maxRecheckCount = 1 << 30;
  auto unity = std::make_shared<UnityAdsController>();
  unity->gameId = "1234";
  unity->recheckAfterLoadFailed = true;
  unity->maxRecheckCount = 1 << 30;
  applovin->Init();
  unity->Init();
  RunFor(1.5);
  const int interBefore = applovin->interRecheckCounter;

  constexpr int kThreads = 8, kEach = 2000;
  // The workers spin on this flag until all eight exist, so their posts overlap each other and the
  // frames.
  std::atomic<bool> go{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int k = 0; k < kEach; ++k) {
        if (t % 2 == 0)
          applovin_sim::SendMessageFromNetwork("LOADINTERFAILED");
        else
          unity_ads_sim::ReportLoadFromNetwork("Interstitial_Android", false,
                                               std::weak_ptr<unity_ads::LoadListener>(unity));
      }
    });
  go = true;
  // The main thread keeps running frames while the workers post.
  for (int f = 0; f < 30; ++f) engine->Tick(kFrame);
  // Once the workers are joined nothing more is posted, and the two frames that follow hand over
  // what is still waiting. Counting sooner could miss events.
  for (auto& w : workers) w.join();
  Frames(2);
  EXPECT_EQ(AdNetworkBase::offThreadCallbacks(), 0);
  // Four of the eight workers post to each network: 8 / 2 * 2000 = 8000. A lost or doubled event
  // changes the sum.
  EXPECT_EQ(applovin->interRecheckCounter - interBefore, kThreads / 2 * kEach);
  EXPECT_EQ(unity->interRecheckCounter, kThreads / 2 * kEach);
  EXPECT_EQ(log.Count("UnityAds Interstitial Failed to Load! Error: NO_FILL"), kThreads / 2 * kEach);
}

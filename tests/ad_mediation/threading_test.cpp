// Every network event reaches the adapters on the main thread, also when many of them come from
// worker threads at once.
#include <atomic>
#include <thread>

#include "ad_mediation/adapters/applovin_ads_controller.h"
#include "ad_mediation/adapters/unity_ads_controller.h"
#include "ad_test_support.h"
#include "platform/ads/applovin_sdk.h"
#include "platform/ads/sim_hooks.h"

using namespace FennockStudio;

TEST_F(AdServiceTest, NetworkEventsFromManyWorkerThreadsArriveOnTheMainThread) {
  auto applovin = std::make_shared<ApplovinAdsController>();
  applovin->SDK_KEY = "key";
  applovin->recheckAfterLoadFailed = true;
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
  std::atomic<bool> go{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int k = 0; k < kEach; ++k) {
        if (t % 2 == 0)
          applovin_sim::SendMessageFromNetwork("LOADINTERFAILED");
        else
          unity_ads_sim::ReportLoadFromNetwork("Interstitial_Android", false, std::weak_ptr<unity_ads::LoadListener>(unity));
      }
    });
  go = true;
  // The main thread keeps running frames while the workers post.
  for (int f = 0; f < 30; ++f) engine->Tick(kFrame);
  for (auto& w : workers) w.join();
  Frames(2);
  EXPECT_EQ(AdNetworkBase::offThreadCallbacks(), 0);
  EXPECT_EQ(applovin->interRecheckCounter - interBefore, kThreads / 2 * kEach);
  EXPECT_EQ(unity->interRecheckCounter, kThreads / 2 * kEach);
  EXPECT_EQ(log.Count("UnityAds Interstitial Failed to Load! Error: NO_FILL"), kThreads / 2 * kEach);
}

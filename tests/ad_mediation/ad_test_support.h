// Shared pieces of the ad-mediation tests: a fresh engine with the ad service built from a
// configuration, a back end that refuses connections, and small configuration builders.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ad_mediation/fennock_ads.h"
#include "platform/ads/ad_simulation.h"
#include "platform/storage/settings.h"
#include "support/engine_fixture.h"

namespace adtest {

using namespace FennockStudio;

// A loopback port nothing listens on (bound once to find it free, then released).
inline int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

inline std::string LoopbackBase(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

inline Placement MakePlacement(PlacementName name, std::vector<InterstitialAdNetwork> inter,
                               InterstitialAdNetwork interFailover, std::vector<RewardedVideoAdNetwork> rewarded,
                               RewardedVideoAdNetwork rewardedFailover) {
  Placement p;
  p.name = name;
  p.bannerAd = BannerAdNetwork::Admob;
  p.interstitialAdSequence = std::move(inter);
  p.failOverInterstitialAd = interFailover;
  p.rewardedVideoAdSequence = std::move(rewarded);
  p.failOverRewardedAd = rewardedFailover;
  p.mrecAd = MRECAdNetwork::Admob;
  return p;
}

// Every network the service can make, with working ids.
inline MediationConfig AllNetworks() {
  MediationConfig c;
  c.appName = "Test";
  c.bundleIdentifier = "com.example.test";
  c.appOpenAd = AppOpenAdNetwork::Admob;
  c.placements = {MakePlacement(PlacementName::Gameplay, {InterstitialAdNetwork::Unity, InterstitialAdNetwork::Admob},
                                InterstitialAdNetwork::Applovin,
                                {RewardedVideoAdNetwork::Unity, RewardedVideoAdNetwork::Admob},
                                RewardedVideoAdNetwork::Applovin)};
  c.adIds.unityAdsGameId = "1234";
  c.adIds.unityAdsInterstitialPlacementId = "Interstitial_Android";
  c.adIds.unityAdsRewardedPlacementId = "Rewarded_Android";
  c.adIds.applovinSdkKey = "key";
  return c;
}

}  // namespace adtest

// An engine per test whose back end refuses connections and whose simulated networks run with their
// defaults (every load fills after 0.5 s, full-screen ads stay 1.5 s).
class AdServiceTest : public EngineTest {
 protected:
  void SetUp() override {
    AppSettings::Clear();
    AppSettings::SetFromCommandLine("LINK_BASE", adtest::LoopbackBase(adtest::ClosedPort()));
    AppSettings::SetFromCommandLine("ADS_SIM_SETTINGS", "/nonexistent/ad_networks.json");
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    AppSettings::Clear();
  }
  AdSimulation& Sim() { return AdSimulation::Get(); }

  // Makes the service with this configuration, runs its start-up and lets the networks initialise
  // and fill.
  FennockStudio::FennockAds* StartService(const FennockStudio::MediationConfig& config, double settle = 3.0) {
    GameObject* go = GameObject::Create("FennockAds");
    auto* ads = go->AddComponent<FennockStudio::FennockAds>();
    ads->config() = config;
    RunFor(settle);
    return ads;
  }
  // Runs until no full-screen ad is up and nothing is pending (at most the given time).
  void Settle(double limit = 10.0) {
    for (double t = 0; t < limit && (Sim().fullScreenShowing() || Sim().pending() > 0); t += kFrame)
      engine->Tick(kFrame);
    Frames(2);
  }
};

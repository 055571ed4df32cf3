// The ad-mediation service: one per process, reached as FennockAds::Instance(). Screens ask it for
// ads by placement; every call returns at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ad_mediation/ad_config.h"
#include "ad_mediation/persistent_singleton.h"

namespace FennockStudio {

class FennockAds : public PersistentSingleton<FennockAds> {
 public:
  using RewardCallback = std::function<void()>;

  // Configuration, set with the scene; the back end may replace most of it at start-up.
  std::string appName;
  std::string bundleIdentifier;
  std::string appleId;
  Platform platform = Platform::Google;
  AdShowMechanism adShowMechanism = AdShowMechanism::Priority;
  bool stopShowingAds = false;
  bool useTestAds = true;
  AppOpenAdNetwork appOpenAd = AppOpenAdNetwork::None;
  std::vector<Placement> placements;
  Settings settings;
  AdIds adIds;

  void ShowBanner(int index);
  void ShowBanner(PlacementName name);
  void HideBanner(int index);
  void HideBanner(PlacementName name);
  void DestroyBanner(int index);
  void DestroyBanner(PlacementName name);
  void LoadInterstitial();
  void ShowInterstitial(int index);
  void ShowInterstitial(PlacementName name);
  bool IsInterstitialLoaded(int index);
  bool IsInterstitialLoaded(PlacementName name);
  void LoadRewardedVideo();
  void ShowRewardedVideo(int index, RewardCallback onReward = {});
  void ShowRewardedVideo(PlacementName name, RewardCallback onReward = {});
  bool IsRewardedVideoLoaded(int index);
  bool IsRewardedVideoLoaded(PlacementName name);
  void ShowAppOpenAd();
  void ShowMREC(int index);
  void ShowMREC(PlacementName name);
  void HideMREC(int index);
  void HideMREC(PlacementName name);
  void DestroyMREC(int index);
  void DestroyMREC(PlacementName name);
  void HideAllAds();
  void SkipNextAppOpenAdShowCall();
};

}  // namespace FennockStudio

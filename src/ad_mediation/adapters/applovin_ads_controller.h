// The AppLovin adapter: one banner for the whole adapter, a preloaded interstitial and a rewarded
// video. The SDK reports through text messages to the scene object "ApplovinAdsEventListener".
#pragma once

#include <string>

#include "ad_mediation/ad_network_base.h"

namespace FennockStudio {

class ApplovinAdsController : public AdNetworkBase {
 public:
  static constexpr const char* LISTENER_OBJECT_NAME = "ApplovinAdsEventListener";

  std::string SDK_KEY = "YOUR_SDK_KEY_HERE";
  bool isTestMode = true;
  float bannerPosX = -10000;
  float bannerPosY = -40000;
  int interRecheckCounter = 0, rewardedRecheckCounter = 0;

  // The SDK's two position codes of an anchor.
  static void PositionCodes(AdPosition position, float& x, float& y);

  void Init() override;
  void ShowBanner(int id) override;
  void ShowBanner(int id, BannerAdSize size, AdPosition position, bool isCollabsible) override;
  void HideBanner(int id) override;
  void DestroyBanner(int id) override;
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  bool IsInterstitialLoaded() override;
  void LoadRewardedVideo() override;
  void ShowRewardedVideo() override;
  void ShowRewardedVideo(std::function<void()> onVideoComplete) override;
  bool IsRewardedVideoLoaded() override;
  bool IsAppOpenAdLoaded() override;
  void ShowAppOpenAd() override;
  void ShowMREC(AdPosition position) override;
  void HideMREC() override;
  void DestroyMREC() override;

  // One event message of the SDK.
  void onAppLovinEventReceived(const std::string& ev);

 private:
  bool bannerWanted_ = false;  // shown and not hidden since: a failed banner load is retried
  LoadRetry bannerRetry_, interRetry_, rewardedRetry_;
};

}  // namespace FennockStudio

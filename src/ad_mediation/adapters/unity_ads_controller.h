// The Unity Ads adapter: interstitial and rewarded video by placement id. It is the SDK's
// initialisation, load and show listener at once.
#pragma once

#include <string>

#include "ad_mediation/ad_network_base.h"
#include "platform/ads/unity_ads_sdk.h"

namespace FennockStudio {

// Has to be owned by a std::shared_ptr before any load, show or Init call, because the listener
// references handed to the SDK come from shared_from_this. Set the ids and the test flag before
// Init; the two placement ids also sort the incoming callbacks.
class UnityAdsController : public AdNetworkBase,
                           public unity_ads::InitializationListener,
                           public unity_ads::LoadListener,
                           public unity_ads::ShowListener {
 public:
  std::string gameId;
  std::string interstitialPlacementId = "Interstitial_Android";
  std::string rewardedVideoPlacementId = "Rewarded_Android";
  bool isTestMode = true;
  // Raised by OnAdLoaded, lowered by a show or a failed load. It reflects what the callbacks
  // reported, where the AppLovin adapter asks its SDK each time.
  bool isInterstitialLoaded = false;
  bool isRewardedLoaded = false;
  int interRecheckCounter = 0, rewardedRecheckCounter = 0;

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

  void OnInitializationComplete() override;
  void OnInitializationFailed(unity_ads::InitializationError error, const std::string& message) override;
  void OnAdLoaded(const std::string& placementId) override;
  void OnAdFailedToLoad(const std::string& placementId, unity_ads::LoadError error,
                        const std::string& message) override;
  void OnShowFailure(const std::string& placementId, unity_ads::ShowError error, const std::string& message) override;
  void OnShowStart(const std::string& placementId) override;
  void OnShowClick(const std::string& placementId) override;
  void OnShowComplete(const std::string& placementId, unity_ads::ShowCompletionState state) override;

 private:
  // Throws std::bad_weak_ptr when no shared_ptr owns the object, so it cannot be used from the
  // constructor. The downcast is valid because the object running it is a UnityAdsController, and
  // the derived pointer is what converts to each listener interface.
  std::shared_ptr<UnityAdsController> Self() {
    return std::static_pointer_cast<UnityAdsController>(shared_from_this());
  }
  // One retry record per format, so LoadSucceeded for one is not applied to the other.
  LoadRetry interRetry_, rewardedRetry_;
};

}  // namespace FennockStudio

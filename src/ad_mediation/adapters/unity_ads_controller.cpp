/*
 * Drives interstitial and rewarded video through Unity Ads, with the controller itself as the
 * listener. OnAdLoaded raises the placement's flag, a show lowers it, and a finished or failed
 * show asks for the next ad, so each format keeps itself supplied after its first load. Load
 * failures go through the delayed retry instead. Banner, MREC and app-open calls throw
 * AdNotImplementedError.
 */
#include "ad_mediation/adapters/unity_ads_controller.h"

#include "platform/core/log.h"

namespace FennockStudio {

using namespace unity_ads;

void UnityAdsController::Init() {
  Debug::Log("UnityAdsController Init() Called!");
  // gameId and isTestMode are read here, so they must be set before Init. The listener is passed
  // as a weak reference, which does not keep the controller alive.
  Advertisement::Initialize(gameId, isTestMode, std::weak_ptr<InitializationListener>(Self()));
}

void UnityAdsController::OnInitializationComplete() {
  OnSdkCallback();
  Debug::Log("UnityAds Initialization Completed!");
  // Only the interstitial is requested here. The first rewarded load needs a LoadRewardedVideo
  // call, as neither ShowRewardedVideo overload starts one.
  LoadInterstitial();
}

void UnityAdsController::OnInitializationFailed(InitializationError, const std::string&) {
  OnSdkCallback();
  Debug::Log("UnityAds Initialization Failed!");
}

void UnityAdsController::ShowBanner(int) { throw AdNotImplementedError(); }
void UnityAdsController::ShowBanner(int, BannerAdSize, AdPosition, bool) { throw AdNotImplementedError(); }
void UnityAdsController::HideBanner(int) { throw AdNotImplementedError(); }
void UnityAdsController::DestroyBanner(int) { throw AdNotImplementedError(); }
bool UnityAdsController::IsAppOpenAdLoaded() { throw AdNotImplementedError(); }
void UnityAdsController::ShowAppOpenAd() { throw AdNotImplementedError(); }
void UnityAdsController::ShowMREC(AdPosition) { throw AdNotImplementedError(); }
void UnityAdsController::HideMREC() { throw AdNotImplementedError(); }
void UnityAdsController::DestroyMREC() { throw AdNotImplementedError(); }

void UnityAdsController::LoadInterstitial() {
  if (!isInterstitialLoaded) Advertisement::Load(interstitialPlacementId, std::weak_ptr<LoadListener>(Self()));
}

void UnityAdsController::ShowInterstitial() {
  // With nothing loaded this call only requests an ad and shows none; the ad that arrives waits
  // for another ShowInterstitial.
  if (!isInterstitialLoaded) {
    Advertisement::Load(interstitialPlacementId, std::weak_ptr<LoadListener>(Self()));
    return;
  }
  Advertisement::Show(interstitialPlacementId, std::weak_ptr<ShowListener>(Self()));
  // Must be false again by the time OnShowComplete runs, whose LoadInterstitial call would
  // otherwise skip the request.
  isInterstitialLoaded = false;
}

void UnityAdsController::LoadRewardedVideo() {
  Debug::Log("Loading Unity Rewarded Ad ");
  if (!isRewardedLoaded) Advertisement::Load(rewardedVideoPlacementId, std::weak_ptr<LoadListener>(Self()));
}

void UnityAdsController::ShowRewardedVideo(std::function<void()> onVideoComplete) {
  // Without a ready video the new callback is dropped uncalled, and one stored earlier stays in
  // place.
  if (!isRewardedLoaded) return;
  OnRewarded = Once(std::move(onVideoComplete));
  Advertisement::Show(rewardedVideoPlacementId, std::weak_ptr<ShowListener>(Self()));
  isRewardedLoaded = false;
}

void UnityAdsController::ShowRewardedVideo() {
  if (!isRewardedLoaded) return;
  // Pays nobody, and the video it shows is no longer ready.
  OnRewarded = nullptr;
  Advertisement::Show(rewardedVideoPlacementId, std::weak_ptr<ShowListener>(Self()));
  isRewardedLoaded = false;
}

bool UnityAdsController::IsInterstitialLoaded() { return isInterstitialLoaded; }
bool UnityAdsController::IsRewardedVideoLoaded() { return isRewardedLoaded; }

void UnityAdsController::OnAdLoaded(const std::string& p) {
  OnSdkCallback();
  // The placement id alone tells the two formats apart, so the ids must differ; with equal ids a
  // rewarded load would mark the interstitial as ready.
  if (p == interstitialPlacementId) {
    isInterstitialLoaded = true;
    LoadSucceeded(interRetry_);
    Debug::Log("UnityAds interstitial loaded!");
  } else if (p == rewardedVideoPlacementId) {
    isRewardedLoaded = true;
    LoadSucceeded(rewardedRetry_);
    Debug::Log("UnityAds Rewarded loaded!");
  }
}

void UnityAdsController::OnAdFailedToLoad(const std::string& p, LoadError error, const std::string&) {
  OnSdkCallback();
  if (p == interstitialPlacementId) {
    isInterstitialLoaded = false;
    Debug::Log(std::string("UnityAds Interstitial Failed to Load! Error: ") + CodeName(error));
    CountFailure(interRecheckCounter);
    // The retry goes through LoadInterstitial, so it does nothing if another load has raised the
    // flag in the meantime.
    RetryLoadLater(interRetry_, [this] { LoadInterstitial(); });
  } else if (p == rewardedVideoPlacementId) {
    isRewardedLoaded = false;
    Debug::Log(std::string("UnityAds Rewarded Failed to Load! Error: ") + CodeName(error));
    CountFailure(rewardedRecheckCounter);
    RetryLoadLater(rewardedRetry_, [this] { LoadRewardedVideo(); });
  }
}

void UnityAdsController::OnShowFailure(const std::string& p, ShowError error, const std::string& message) {
  OnSdkCallback();
  Debug::Log(std::string("UnityAds Show Failure. error=") + CodeName(error) + " message= " + message);
  // The show took the placement's ad: load the next one, as after a completed show.
  if (p == interstitialPlacementId)
    LoadInterstitial();
  else if (p == rewardedVideoPlacementId)
    LoadRewardedVideo();
}

void UnityAdsController::OnShowStart(const std::string&) { OnSdkCallback(); }
void UnityAdsController::OnShowClick(const std::string&) { OnSdkCallback(); }

void UnityAdsController::OnShowComplete(const std::string& p, ShowCompletionState state) {
  OnSdkCallback();
  // Only a rewarded video that ends as COMPLETED pays. Another state leaves the callback uncalled,
  // yet the next video is still requested below.
  if (p == rewardedVideoPlacementId && state == ShowCompletionState::COMPLETED) {
    Debug::Log("UnityAds RewardedAd Finished Successfully");
    if (OnRewarded) {
      auto pay = std::move(OnRewarded);
      // A moved-from std::function may still test as set, so the explicit null is what stops a
      // second COMPLETED report from paying again.
      OnRewarded = nullptr;
      pay();
    }
  }
  if (p == interstitialPlacementId)
    LoadInterstitial();
  else if (p == rewardedVideoPlacementId)
    LoadRewardedVideo();
}

}  // namespace FennockStudio

/*
 * Turns the ad calls of AdNetworkBase into AppLovin calls and feeds the SDK's text events back
 * into load retries and reward payment. Init creates the listener object whose ApplovinEventRelay
 * forwards each message to onAppLovinEventReceived, which picks a reaction by searching the text.
 * Readiness is asked of the SDK, not stored here; the state kept between calls includes the banner
 * position, bannerWanted_, the retry records and OnRewarded.
 */
#include "ad_mediation/adapters/applovin_ads_controller.h"

#include "ad_mediation/adapters/applovin_event_relay.h"
#include "platform/ads/applovin_sdk.h"
#include "platform/core/log.h"

namespace FennockStudio {

void ApplovinAdsController::PositionCodes(AdPosition p, float& x, float& y) {
  switch (p) {
    case AdPosition::Top:
      x = AppLovin::AD_POSITION_CENTER;
      y = AppLovin::AD_POSITION_TOP;
      return;
    case AdPosition::TopLeft:
      x = AppLovin::AD_POSITION_LEFT;
      y = AppLovin::AD_POSITION_TOP;
      return;
    case AdPosition::TopRight:
      x = AppLovin::AD_POSITION_RIGHT;
      y = AppLovin::AD_POSITION_TOP;
      return;
    case AdPosition::Bottom:
      x = AppLovin::AD_POSITION_CENTER;
      y = AppLovin::AD_POSITION_BOTTOM;
      return;
    case AdPosition::BottomLeft:
      x = AppLovin::AD_POSITION_LEFT;
      y = AppLovin::AD_POSITION_BOTTOM;
      return;
    case AdPosition::BottomRight:
      x = AppLovin::AD_POSITION_RIGHT;
      y = AppLovin::AD_POSITION_BOTTOM;
      return;
  }
  // Reached for a value outside the six cases, which a cast from an integer can produce, as in
  // ReadEnum for configuration files. Both outputs are set on this path too.
  x = AppLovin::AD_POSITION_CENTER;
  y = AppLovin::AD_POSITION_TOP;
}

void ApplovinAdsController::Init() {
  Debug::Log("ApplovinAdsController Init() Called!");
  GameObject* listener = GameObject::Create(LISTENER_OBJECT_NAME);
  // The listener has to outlive scene changes, such as CheckInternetConnection::Retry loading
  // scene 0, or later SDK messages would find no object of that name.
  Objects::DontDestroyOnLoad(listener);
  // A weak pointer, so the long-lived relay does not keep the adapter alive; once the adapter is
  // gone, messages are dropped.
  listener->AddComponent<ApplovinEventRelay>()->adapter = WeakSelf<ApplovinAdsController>();
  AppLovin::SetSdkKey(SDK_KEY);
  AppLovin::InitializeSdk();
  AppLovin::SetTestAdsEnabled(isTestMode ? "true" : "false");
  AppLovin::SetUnityAdListener(LISTENER_OBJECT_NAME);
  AppLovin::PreloadInterstitial();
}

void ApplovinAdsController::ShowBanner(int, BannerAdSize, AdPosition position, bool) {
  // The codes are stored in the members, so a later ShowBanner(id) shows the banner at the same
  // anchor again.
  PositionCodes(position, bannerPosX, bannerPosY);
  ShowBanner(0);
}

void ApplovinAdsController::ShowBanner(int) {
  bannerWanted_ = true;
  AppLovin::SetAdPosition(bannerPosX, bannerPosY);
  AppLovin::ShowAd();
}

void ApplovinAdsController::HideBanner(int) {
  bannerWanted_ = false;
  AppLovin::HideAd();
}
void ApplovinAdsController::DestroyBanner(int id) { HideBanner(id); }

void ApplovinAdsController::LoadInterstitial() { AppLovin::PreloadInterstitial(); }
bool ApplovinAdsController::IsInterstitialLoaded() { return AppLovin::HasPreloadedInterstitial(); }
void ApplovinAdsController::ShowInterstitial() {
  if (AppLovin::HasPreloadedInterstitial()) AppLovin::ShowInterstitial();
}

void ApplovinAdsController::LoadRewardedVideo() { AppLovin::LoadIncent(); }
bool ApplovinAdsController::IsRewardedVideoLoaded() { return AppLovin::IsIncentInterstitialReady(); }

void ApplovinAdsController::ShowRewardedVideo() {
  Debug::Log("Dont use applovin rewarded Video. It produces exceptions. SDK need to be Updated");
  // No callback for this show: a reward from it must not pay an earlier request's callback.
  OnRewarded = nullptr;
  if (AppLovin::IsIncentInterstitialReady()) AppLovin::ShowRewardedInterstitial();
}

void ApplovinAdsController::ShowRewardedVideo(std::function<void()> onVideoComplete) {
  // Stored before the show starts, so a REWARDAPPROVED message finds the callback however early it
  // arrives.
  OnRewarded = Once(std::move(onVideoComplete));
  AppLovin::ShowRewardedInterstitial();
}

bool ApplovinAdsController::IsAppOpenAdLoaded() { throw AdNotImplementedError(); }
void ApplovinAdsController::ShowAppOpenAd() { throw AdNotImplementedError(); }
void ApplovinAdsController::ShowMREC(AdPosition) { throw AdNotImplementedError(); }
void ApplovinAdsController::HideMREC() { throw AdNotImplementedError(); }
void ApplovinAdsController::DestroyMREC() { throw AdNotImplementedError(); }

void ApplovinAdsController::onAppLovinEventReceived(const std::string& ev) {
  OnSdkCallback();
  auto has = [&ev](const char* s) { return ev.find(s) != std::string::npos; };
  if (has("LOADINTERFAILED") || has("HIDDENINTER")) {
    CountFailure(interRecheckCounter);
    RetryLoadLater(interRetry_, [] { AppLovin::PreloadInterstitial(); });
  } else if (has("LOADREWARDEDFAILED") || has("HIDDENREWARDED")) {
    CountFailure(rewardedRecheckCounter);
    RetryLoadLater(rewardedRetry_, [] { AppLovin::LoadIncent(); });
  } else if (has("DISPLAYFAILEDINTER")) {
    // A failed display asks for the next ad at once, without CountFailure or RetryLoadLater.
    AppLovin::PreloadInterstitial();
  } else if (has("DISPLAYFAILEDREWARDED")) {
    AppLovin::LoadIncent();
  } else if (has("LOADEDINTER")) {
    LoadSucceeded(interRetry_);
  } else if (has("LOADEDREWARDED")) {
    LoadSucceeded(rewardedRetry_);
  } else if (has("LOADBANNERFAILED")) {
    // bannerWanted_ is read when the retry runs, not when it is scheduled, so a banner hidden
    // during the wait does not come back.
    RetryLoadLater(bannerRetry_, [this] {
      if (bannerWanted_) AppLovin::ShowAd();
    });
  } else if (has("LOADEDBANNER")) {
    LoadSucceeded(bannerRetry_);
  } else if (has("REWARDAPPROVED")) {
    if (OnRewarded) {
      // Paid once: the callback is spent whatever the network reports afterwards.
      auto pay = std::move(OnRewarded);
      // A moved-from std::function has no guaranteed state, so it is cleared explicitly. Clearing
      // before the call also keeps a new callback that pay() may install by starting another
      // rewarded show.
      OnRewarded = nullptr;
      pay();
    }
  }
}

}  // namespace FennockStudio

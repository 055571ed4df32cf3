// Simulated AppLovin SDK: one banner, a preloaded interstitial and an incentivised (rewarded) ad,
// with events sent as text messages to the scene object registered as the event listener. Loads
// and shows follow the "applovin" network of the ad simulation.
//
// Messages: LOADEDINTER, LOADINTERFAILED, DISPLAYEDINTER, HIDDENINTER, LOADEDREWARDED,
// LOADREWARDEDFAILED, DISPLAYEDREWARDED, REWARDAPPROVEDINFO, HIDDENREWARDED, DISPLAYFAILEDREWARDED,
// DISPLAYFAILEDINTER, LOADEDBANNER, LOADBANNERFAILED.
#pragma once

#include <string>

// A component that takes the SDK's event messages for its scene object.
class AppLovinEventReceiver {
 public:
  virtual ~AppLovinEventReceiver() = default;
  virtual void onAppLovinEventReceived(const std::string& ev) = 0;
};

class AppLovin {
 public:
  // Banner position codes.
  static constexpr float AD_POSITION_CENTER = -10000;
  static constexpr float AD_POSITION_LEFT = -20000;
  static constexpr float AD_POSITION_RIGHT = -30000;
  static constexpr float AD_POSITION_TOP = -40000;
  static constexpr float AD_POSITION_BOTTOM = -50000;

  static void SetSdkKey(const std::string& key);
  static void InitializeSdk();
  static void SetTestAdsEnabled(const std::string& enabled);  // "true" or "false"
  // Messages go to the components of the active scene object with this name.
  static void SetUnityAdListener(const std::string& objectName);

  static void PreloadInterstitial();
  static bool HasPreloadedInterstitial();
  static void ShowInterstitial();

  static void SetAdPosition(float x, float y);
  static void ShowAd();  // the banner
  static void HideAd();

  static bool IsIncentInterstitialReady();
  static void LoadIncent();
  static void ShowRewardedInterstitial();
};

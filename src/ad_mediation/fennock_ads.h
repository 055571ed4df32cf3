// The ad-mediation service: one per process, reached as FennockAds::Instance(). Screens ask it for
// ads by placement (index or name); every call returns at once, and a rewarded video pays through
// the callback its caller passed.
//
// At start it fetches the back end's configuration (blocking for at most about 4 s), creates one
// adapter per network the configuration names, hands them their ids and retry settings and
// initialises them one after another, 0.5 s of game time apart.
//
// A placement index outside the placements behaves like a name no placement carries: show, hide and
// destroy do nothing, the readiness queries log the placeholder line and answer false.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ad_mediation/ad_config.h"
#include "ad_mediation/ad_event.h"
#include "ad_mediation/ad_network_base.h"
#include "ad_mediation/persistent_singleton.h"

namespace FennockStudio {

class FennockAds : public PersistentSingleton<FennockAds>, public MediationConfig {
 public:
  using RewardCallback = std::function<void()>;

  // Raised right after an adapter took a request to show an interstitial / a rewarded video.
  static inline AdEvent OnInterstitialAdShown;
  static inline AdEvent OnRewardedAdShown;
  // Never raised here: its listeners become a rewarded video's callback when the caller gives none.
  static inline AdEvent OnRewardedVideoComplete;

  // 1 once the player removed ads for good.
  static constexpr const char* REMOVE_ADS_KEY = "REMOVE_ADS";
  // 1 while a 24-hour removal runs. Kept apart from the removal for good, so that the end of the
  // 24 hours never takes back a removal the player bought.
  static constexpr const char* REMOVE_ADS_24HRS_KEY = "REMOVE_ADS_24HRS";

  enum class AdRemoval { ForGood, For24Hrs };

  // Runtime state.
  std::vector<std::shared_ptr<AdNetworkBase>> adNetworks;
  bool canShowAppOpenAd = false;
  int roundRobinInterstitialAdIndex = 0;
  int roundRobinRewardedVideoAdIndex = 0;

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
  // Stops banners, interstitials, MRECs and app-open ads (hiding the banners, destroying the MREC)
  // and stores the removal, read at the next start; rewarded videos go on.
  void HideAllAds(AdRemoval removal = AdRemoval::ForGood);
  // The stored switch of a 24-hour removal, read at the next start and synced to disk at once.
  // Switching it off ends the removal from the next start on; a removal for good stays.
  static void Store24HrsRemoval(bool on);
  static bool Stored24HrsRemoval();
  void SkipNextAppOpenAdShowCall();
  // Pushes the configuration to the back end; returns its reply. Throws ServerError.
  std::string SyncApp();
  // The document SyncApp pushes: the integrator's configuration as set with the scene or fetched,
  // with stopShowingAds as configured, never this device's own removal or lack of network.
  std::string PushDocument() const;

  // The adapter serving a network value, or nullptr (no adapter class, or none created).
  AdNetworkBase* AdapterFor(BannerAdNetwork v) const;
  AdNetworkBase* AdapterFor(InterstitialAdNetwork v) const;
  AdNetworkBase* AdapterFor(RewardedVideoAdNetwork v) const;
  AdNetworkBase* AdapterFor(AppOpenAdNetwork v) const;
  AdNetworkBase* AdapterFor(MRECAdNetwork v) const;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  bool WantsUpdates() const override { return false; }

 private:
  enum class AdapterClass { None, Admob, Applovin, Unity };
  AdNetworkBase* Find(AdapterClass c) const;
  void StartUp();
  Routine FetchConfiguration();  // the rest of the start-up, once the back end's reply is known
  void CacheAdNetworks();
  void AssignIds();
  void ApplyRetrySettings();
  Routine InitializeAdNetworks();
  bool InRange(int index) const;
  int IndexOf(PlacementName name) const;
  // The interstitial and the rewarded video run the same walks; a Format (fennock_ads.cpp) names
  // what differs between them.
  template <class Format>
  void ShowFullScreen(const Format& format, int index, const RewardCallback& onReward);
  template <class Format>
  bool IsFullScreenLoaded(const Format& format, int index);
  template <class Format>
  void LoadFullScreen(const Format& format);

  // Stops ads on this device only; the configured value stays what PushDocument sends.
  void StopShowingAdsHere();

  std::optional<bool> configuredStopShowingAds_;
  int interstitialShownToken_ = 0;
  int rewardedShownToken_ = 0;
};

}  // namespace FennockStudio

// The AdMob adapter: the one adapter that serves every format (banners per id, interstitial,
// rewarded video, app-open ad, one medium rectangle for the app).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "ad_mediation/ad_network_base.h"
#include "platform/ads/admob_sdk.h"
#include "platform/storage/date_time.h"

namespace FennockStudio {

// Must be owned by a shared_ptr, since its SDK callbacks take a weak reference to it. Set the ids
// and isTestMode before Init.
class AdmobAdsController : public AdNetworkBase {
 public:
  // AdMob's published test units, used in test mode.
  static constexpr const char* TEST_BANNER_ID = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* TEST_INTERSTITIAL_ID = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* TEST_REWARDED_ID = "ca-app-pub-3940256099942544/5224354917";
  static constexpr const char* TEST_APP_OPEN_ID = "ca-app-pub-3940256099942544/9257395921";
  // The same unit as TEST_BANNER_ID, because the medium rectangle is loaded through a banner view
  // too.
  static constexpr const char* TEST_MREC_ID = "ca-app-pub-3940256099942544/6300978111";
  // How long a loaded app-open ad may be shown.
  static constexpr double APP_OPEN_TIMEOUT_HOURS = 4.0;

  // Read at each load, so a change affects later requests only.
  std::string bannerId, interstitialId, rewardedVideoId, appOpenAdId, mrecId;
  // On by default: unless it is turned off before Init, the test units replace the ids above.
  bool isTestMode = true;
  // Holds the live banners, hidden ones included; an entry leaves when its banner is destroyed or
  // replaced.
  std::map<int, std::shared_ptr<admob::BannerView>> bannerViews;
  std::shared_ptr<admob::InterstitialAd> interstitial;
  std::shared_ptr<admob::RewardedAd> rewardBasedVideo;
  // The latest banner settings, shared by all ids and used whenever a view is created.
  admob::AdSize bannerAdSize = admob::AdSize::Banner();
  admob::AdPosition bannerAdPosition = admob::AdPosition::Top;
  bool allowBannerCollabsible = false;
  std::shared_ptr<admob::AppOpenAd> appOpenAd;
  // Means something only while appOpenAd is set; it is written each time an ad fills.
  DateTime appOpenExpireTime;
  bool isShowingAppOpenAd = false;
  std::shared_ptr<admob::BannerView> mrecAdView;
  admob::AdPosition mrecAdPosition = admob::AdPosition::Top;
  // Running totals of failures, raised by CountFailure up to maxRecheckCount. They do not steer
  // the retries, which use the LoadRetry fields below.
  int bannerRecheckCounter = 0, interRecheckCounter = 0, rewardedRecheckCounter = 0, appOpenRecheckCounter = 0,
      mrecRecheckCounter = 0;

  static admob::AdPosition ToSdkPosition(AdPosition position);
  static admob::AdSize ToSdkSize(BannerAdSize size);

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
  // Not part of the base contract: the adapter calls it itself after Init, after a show ends or
  // fails, and when no usable ad is left.
  void LoadAppOpenAd();

 private:
  // Tokens of the handlers added to one ad, needed to remove them again. Which event each belongs
  // to depends on the format, so adding and removing must agree.
  struct Handlers {
    int a = 0, b = 0, c = 0;
  };
  void LoadAndShowBanner(int id);
  void LoadAndShowMrec();
  void DetachBanner(const std::shared_ptr<admob::BannerView>& view, Handlers h);
  std::map<int, Handlers> bannerHandlers_;
  Handlers interHandlers_, rewardedHandlers_, appOpenHandlers_, mrecHandlers_;
  // One state per format, so a failing format does not use up the retries of another. Banners of
  // all ids share bannerRetry_.
  LoadRetry bannerRetry_, interRetry_, rewardedRetry_, appOpenRetry_, mrecRetry_;
};

}  // namespace FennockStudio

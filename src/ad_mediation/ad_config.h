// The mediation configuration: enumerations and records that say which network serves which ad
// format on which screen, the network identifiers and the service's switches.
#pragma once

#include <string>
#include <vector>

namespace FennockStudio {

inline constexpr const char* CURRENT_VERSION = "1.4.2";

enum class Platform { Google = 0, Apple = 1 };
enum class AdShowMechanism { Priority = 0, RoundRobin = 1 };
enum class PlacementName {
  Splash = 0, MainMenu = 1, LevelSelection = 2, PlayerSelection = 3, Gameplay = 4, Loading = 5,
  ExtraScene1 = 6, ExtraScene2 = 7, ExtraScene3 = 8
};
enum class BannerAdNetwork { None = 0, Admob = 1, Applovin = 2, Facebook = 3 };
enum class BannerAdSize { StandardBanner = 0, AdaptiveBanner = 1, LargeBanner = 2 };
enum class AdPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };
enum class InterstitialAdNetwork { None = 0, Admob = 1, Unity = 2, Chartboost = 3, Applovin = 4, Facebook = 5 };
enum class RewardedVideoAdNetwork { None = 0, Admob = 1, Unity = 2, Chartboost = 3, Applovin = 4, Facebook = 5 };
enum class AppOpenAdNetwork { None = 0, Admob = 1 };
enum class MRECAdNetwork { None = 0, Admob = 1 };

struct Placement {
  PlacementName name = PlacementName::Splash;
  BannerAdNetwork bannerAd = BannerAdNetwork::None;
  BannerAdSize bannerAdSize = BannerAdSize::StandardBanner;
  AdPosition bannerAdPosition = AdPosition::Bottom;
  bool allowBannerCollabsible = false;
  std::vector<InterstitialAdNetwork> interstitialAdSequence;
  InterstitialAdNetwork failOverInterstitialAd = InterstitialAdNetwork::None;
  std::vector<RewardedVideoAdNetwork> rewardedVideoAdSequence;
  RewardedVideoAdNetwork failOverRewardedAd = RewardedVideoAdNetwork::None;
  MRECAdNetwork mrecAd = MRECAdNetwork::None;
  AdPosition mrecAdPosition = AdPosition::Bottom;
};

struct AdIds {
  std::string admobAppId, admobAppOpenId, admobBannerId, admobInterstitialId, admobRewardedVideoId, admobMrecId;
  std::string unityAdsGameId, unityAdsInterstitialPlacementId, unityAdsRewardedPlacementId;
  std::string applovinSdkKey;
  std::string facebookAppId, facebookBannerId, facebookInterstitialId, facebookRewardedVideoId, facebookMrecId;
  std::string chartboostAppId, chartboostAppSignature;
};

struct Settings {
  bool showAppOpenAdAfterEveryInterstitial = false;
  bool retryAfterFailingToLoadAd = false;
  int maxRetryCount = 0;
  float retryInterval = 0;
};

}  // namespace FennockStudio

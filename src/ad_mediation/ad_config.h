// The mediation configuration: which network serves which ad format on which screen, the network
// identifiers and the service's switches. The integer of each enumeration is its stored value; the
// member name is its text in the back-end documents and in log lines.
//
// An enumeration read from a number may hold a value without a member (a newer back end, a typo in a
// document); EnumName then gives the decimal text, so nothing ever reads a name table out of range.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FennockStudio {

inline constexpr const char* CURRENT_VERSION = "1.4.2";

enum class Platform { Google = 0, Apple = 1 };
enum class AdShowMechanism { Priority = 0, RoundRobin = 1 };
enum class PlacementName {
  Splash = 0,
  MainMenu = 1,
  LevelSelection = 2,
  PlayerSelection = 3,
  Gameplay = 4,
  Loading = 5,
  ExtraScene1 = 6,
  ExtraScene2 = 7,
  ExtraScene3 = 8
};
enum class BannerAdNetwork { None = 0, Admob = 1, Applovin = 2, Facebook = 3 };
enum class BannerAdSize { StandardBanner = 0, AdaptiveBanner = 1, LargeBanner = 2 };
enum class AdPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };
enum class InterstitialAdNetwork { None = 0, Admob = 1, Unity = 2, Chartboost = 3, Applovin = 4, Facebook = 5 };
enum class RewardedVideoAdNetwork { None = 0, Admob = 1, Unity = 2, Chartboost = 3, Applovin = 4, Facebook = 5 };
enum class AppOpenAdNetwork { None = 0, Admob = 1 };
enum class MRECAdNetwork { None = 0, Admob = 1 };

// The member names of an enumeration, indexed by value (values run 0..n-1 in every enumeration here).
template <class E>
struct EnumNames;
#define FENNOCK_ENUM_NAMES(E, ...)                             \
  template <>                                                  \
  struct EnumNames<E> {                                        \
    static constexpr std::string_view names[] = {__VA_ARGS__}; \
  };
FENNOCK_ENUM_NAMES(Platform, "Google", "Apple")
FENNOCK_ENUM_NAMES(AdShowMechanism, "Priority", "RoundRobin")
FENNOCK_ENUM_NAMES(PlacementName, "Splash", "MainMenu", "LevelSelection", "PlayerSelection", "Gameplay", "Loading",
                   "ExtraScene1", "ExtraScene2", "ExtraScene3")
FENNOCK_ENUM_NAMES(BannerAdNetwork, "None", "Admob", "Applovin", "Facebook")
FENNOCK_ENUM_NAMES(BannerAdSize, "StandardBanner", "AdaptiveBanner", "LargeBanner")
FENNOCK_ENUM_NAMES(AdPosition, "Top", "TopLeft", "TopRight", "Bottom", "BottomLeft", "BottomRight")
FENNOCK_ENUM_NAMES(InterstitialAdNetwork, "None", "Admob", "Unity", "Chartboost", "Applovin", "Facebook")
FENNOCK_ENUM_NAMES(RewardedVideoAdNetwork, "None", "Admob", "Unity", "Chartboost", "Applovin", "Facebook")
FENNOCK_ENUM_NAMES(AppOpenAdNetwork, "None", "Admob")
FENNOCK_ENUM_NAMES(MRECAdNetwork, "None", "Admob")
#undef FENNOCK_ENUM_NAMES

namespace enum_detail {
std::string DecimalText(long long v);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Drops blanks around the text and a leading sign; returns whether the sign was '-'.
bool TrimAndTakeSign(std::string_view& text);
// A decimal integer in 32-bit range, optionally signed and surrounded by blanks; any locale.
std::optional<int> ParseDecimalInt(std::string_view text);
}  // namespace enum_detail

// The member name, or the decimal value when the value has no member.
template <class E>
std::string EnumName(E value) {
  const auto v = static_cast<long long>(value);
  constexpr auto count = static_cast<long long>(std::size(EnumNames<E>::names));
  if (v >= 0 && v < count) return std::string(EnumNames<E>::names[v]);
  return enum_detail::DecimalText(v);
}

// A member name in any letter case, or a decimal integer taken as that value (which need not have a
// member); nothing otherwise.
template <class E>
std::optional<E> ParseEnum(std::string_view text) {
  const auto& names = EnumNames<E>::names;
  for (size_t i = 0; i < std::size(names); ++i)
    if (enum_detail::EqualsIgnoreCase(text, names[i])) return static_cast<E>(i);
  if (auto n = enum_detail::ParseDecimalInt(text)) return static_cast<E>(*n);
  return std::nullopt;
}

// One screen's ad set-up.
struct Placement {
  PlacementName name = PlacementName::Splash;
  BannerAdNetwork bannerAd = BannerAdNetwork::None;
  BannerAdSize bannerAdSize = BannerAdSize::StandardBanner;
  AdPosition bannerAdPosition = AdPosition::Top;
  bool allowBannerCollabsible = false;
  std::vector<InterstitialAdNetwork> interstitialAdSequence;
  InterstitialAdNetwork failOverInterstitialAd = InterstitialAdNetwork::None;
  std::vector<RewardedVideoAdNetwork> rewardedVideoAdSequence;
  RewardedVideoAdNetwork failOverRewardedAd = RewardedVideoAdNetwork::None;
  MRECAdNetwork mrecAd = MRECAdNetwork::None;
  AdPosition mrecAdPosition = AdPosition::Bottom;
  bool operator==(const Placement&) const = default;
};

// Identifiers of every network. Only the AdMob units, the Unity Ads game and placement ids and the
// AppLovin key reach an adapter; the rest are kept for the back end.
struct AdIds {
  std::string admobAppId, admobAppOpenId, admobBannerId, admobInterstitialId, admobRewardedVideoId, admobMrecId;
  std::string unityAdsGameId, unityAdsInterstitialPlacementId, unityAdsRewardedPlacementId;
  std::string applovinSdkKey;
  std::string facebookAppId, facebookBannerId, facebookInterstitialId, facebookRewardedVideoId, facebookMrecId;
  std::string chartboostAppId, chartboostAppSignature;
  bool operator==(const AdIds&) const = default;
};

struct Settings {
  bool showAppOpenAdAfterEveryInterstitial = false;
  bool retryAfterFailingToLoadAd = false;
  int maxRetryCount = 0;
  float retryInterval = 0;
  bool operator==(const Settings&) const = default;
};

// The eleven configuration fields the service synchronises with the back end, and the app version
// that a pushed stopShowingAds is meant for.
struct MediationConfig {
  std::string appName;
  std::string bundleIdentifier;
  std::string appleId;
  Platform platform = Platform::Google;
  AdShowMechanism adShowMechanism = AdShowMechanism::Priority;
  bool stopShowingAds = false;
  // A decimal version ("1.0") that stopShowingAds is for; empty: every version. Only pushed.
  std::string stopShowingAdsVersion;
  bool useTestAds = true;
  AppOpenAdNetwork appOpenAd = AppOpenAdNetwork::None;
  std::vector<Placement> placements;
  Settings settings;
  AdIds adIds;

  MediationConfig& config() { return *this; }
  const MediationConfig& config() const { return *this; }
  bool operator==(const MediationConfig&) const = default;
};

}  // namespace FennockStudio

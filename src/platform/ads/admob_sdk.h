// Simulated AdMob SDK: global initialisation, banner views, interstitial, rewarded and app-open ads
// with their load completions and full-screen events. Loads and shows follow the "admob" network of
// the ad simulation; completions and events come on the SDK's own thread unless the app asks for
// them on the main thread (RaiseAdEventsOnMainThread).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/sdk_event.h"

struct SimView;
enum class SimFormat;

namespace admob {

enum class AdPosition { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight, Center };
const char* PositionName(AdPosition p);

struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  // The anchored adaptive banner for a screen width in density-independent pixels.
  static AdSize AnchoredAdaptive(int width);
  bool operator==(const AdSize&) const = default;
};

struct AdError {
  int code = 0;
  std::string message;
  // "Code: 3, Message: No fill."
  std::string ToString() const;
};

struct AdRequest {
  std::map<std::string, std::string> extras;
};

struct Reward {
  std::string type = "reward";
  double amount = 1;
};

// Error codes the simulation reports.
inline constexpr int ERROR_INVALID_REQUEST = 1;
inline constexpr int ERROR_NO_FILL = 3;

class MobileAds {
 public:
  // Completes after the network's initialisation latency.
  static void Initialize(std::function<void()> onComplete);
  static void SetiOSAppPauseOnBackground(bool pause);
  // Off (the default), the SDK raises its events on a thread of its own.
  static void RaiseAdEventsOnMainThread(bool onMain);
};

class BannerView {
 public:
  BannerView(const std::string& unitId, AdSize size, AdPosition position);
  ~BannerView();
  SdkEvent<> OnBannerAdLoaded;
  SdkEvent<AdError> OnBannerAdLoadFailed;
  // Loads an ad into the view; the view appears once it has loaded (unless hidden meanwhile).
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  AdPosition position() const { return position_; }
  AdSize size() const { return size_; }

 private:
  std::shared_ptr<SimView> view_;
  std::shared_ptr<bool> alive_;
  AdPosition position_;
  AdSize size_;
  bool hiddenByCaller_ = false;
};

// Shared by the three full-screen formats.
class FullScreenAd {
 public:
  virtual ~FullScreenAd();
  SdkEvent<> OnAdFullScreenContentOpened;
  SdkEvent<> OnAdFullScreenContentClosed;
  SdkEvent<AdError> OnAdFullScreenContentFailed;
  // Loaded, not shown yet and not destroyed.
  bool CanShowAd() const { return !shown_ && !destroyed_; }
  void Destroy() { destroyed_ = true; }
  const std::string& unitId() const { return unit_; }

 protected:
  FullScreenAd(std::string unit, SimFormat format) : unit_(std::move(unit)), format_(format) {}
  void ShowWith(std::function<void()> onReward);
  std::string unit_;
  SimFormat format_;
  bool shown_ = false;
  bool destroyed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

class InterstitialAd : public FullScreenAd {
 public:
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback<InterstitialAd> done);
  void Show() { ShowWith(nullptr); }
  explicit InterstitialAd(std::string unit);
};

class RewardedAd : public FullScreenAd {
 public:
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedAd> done);
  // onReward runs when the network reports the reward earned (it may report it more than once).
  void Show(std::function<void(Reward)> onReward);
  explicit RewardedAd(std::string unit);
};

class AppOpenAd : public FullScreenAd {
 public:
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback<AppOpenAd> done);
  void Show() { ShowWith(nullptr); }
  std::string GetResponseInfo() const;
  explicit AppOpenAd(std::string unit);
};

}  // namespace admob

// The contract between the mediation service and one ad network's adapter. The service creates at
// most one adapter per class, sets its identifiers, test flag and retry settings, calls Init once and
// then asks it to load, report and show. A banner id names one banner of the adapter (the service
// passes the placement index). A format the network does not serve throws AdNotImplementedError.
// Readiness queries never load. An adapter handles every SDK callback on the main thread, whichever
// thread the SDK raised it on.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "ad_mediation/ad_config.h"

namespace FennockStudio {

class AdNotImplementedError : public std::logic_error {
 public:
  AdNotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

class AdNetworkBase : public std::enable_shared_from_this<AdNetworkBase> {
 public:
  virtual ~AdNetworkBase();

  // Whether a failed load is retried, how many times in a row, and the first wait in seconds; each
  // further retry of the same format waits twice as long, at most MAX_RETRY_INTERVAL.
  bool recheckAfterLoadFailed = false;
  int maxRecheckCount = 3;
  float recheckInterval = 1;
  static constexpr float MAX_RETRY_INTERVAL = 64;

  // "FennockStudio.AdmobAdsController"
  std::string TypeName() const;

  virtual void Init() = 0;
  virtual void ShowBanner(int id) = 0;
  virtual void ShowBanner(int id, BannerAdSize size, AdPosition position, bool isCollabsible) = 0;
  virtual void HideBanner(int id) = 0;
  virtual void DestroyBanner(int id) = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsInterstitialLoaded() = 0;
  virtual void LoadRewardedVideo() = 0;
  // Shows without a reward callback: nobody is paid for this video.
  virtual void ShowRewardedVideo() = 0;
  // onVideoComplete runs at most once, when the network reports the reward earned.
  virtual void ShowRewardedVideo(std::function<void()> onVideoComplete) = 0;
  virtual bool IsRewardedVideoLoaded() = 0;
  virtual bool IsAppOpenAdLoaded() = 0;
  virtual void ShowAppOpenAd() = 0;
  virtual void ShowMREC(AdPosition position) = 0;
  virtual void HideMREC() = 0;
  virtual void DestroyMREC() = 0;
  virtual void RecordImpression();

  // SDK callbacks that reached an adapter off the main thread since start (should stay 0).
  static int offThreadCallbacks() { return offThread_.load(); }

 protected:
  std::function<void()> OnRewarded;

  // Adds one failure to a format's counter, up to maxRecheckCount, when counting is on.
  void CountFailure(int& counter) const;

  // The retries of one format's loads since its last load that filled.
  struct LoadRetry {
    int retries = 0;
    bool pending = false;
    int run = 0;  // a retry scheduled in an earlier run does nothing
  };
  // After a failed load: schedules reload (real time, so a paused game retries too) unless retrying
  // is off, one is already waiting, or maxRecheckCount retries in a row were spent.
  void RetryLoadLater(LoadRetry& retry, std::function<void()> reload);
  // A load that filled: the next failure starts again at recheckInterval.
  static void LoadSucceeded(LoadRetry& retry);
  // Every SDK callback starts with this: the owner-thread check.
  static void OnSdkCallback();
  // An SDK callback whose body runs on the main thread: at once when the SDK called on it, else at
  // the next frame through the engine's queue.
  template <class... Args, class F>
  static std::function<void(Args...)> OnMainThread(F body) {
    return [body = std::move(body)](Args... args) { RunOnMainThread([body, args...] { body(args...); }); };
  }
  // A reward callback that runs at most once however often the network reports the reward.
  static std::function<void()> Once(std::function<void()> fn);

  template <class T>
  std::weak_ptr<T> WeakSelf() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

 private:
  static void RunOnMainThread(std::function<void()> fn);
  static inline std::atomic<int> offThread_{0};
};

}  // namespace FennockStudio

/*
 * Serves the ad formats through the AdMob SDK. Full-screen ads are loaded ahead, shown once and
 * loaded again when they close or fail to show, while banners and the medium rectangle are views
 * that stay until they are replaced or destroyed. SDK callbacks are wrapped in OnMainThread, so
 * adapter state changes on the main thread, and they hold the adapter weakly, so a late one finds
 * it gone and stops. A failed load goes to RetryLoadLater with the retry state of its format, and
 * a load that fills resets that state. Init must run first, because it settles the ad unit ids
 * that the loads read.
 */
#include "ad_mediation/adapters/admob_ads_controller.h"

#include "platform/core/local_time.h"
#include "platform/core/input.h"
#include "platform/core/log.h"

namespace FennockStudio {

admob::AdPosition AdmobAdsController::ToSdkPosition(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return admob::AdPosition::Top;
    case AdPosition::TopLeft: return admob::AdPosition::TopLeft;
    case AdPosition::TopRight: return admob::AdPosition::TopRight;
    case AdPosition::Bottom: return admob::AdPosition::Bottom;
    case AdPosition::BottomLeft: return admob::AdPosition::BottomLeft;
    case AdPosition::BottomRight: return admob::AdPosition::BottomRight;
  }
  // Reached only by a value without a case above, which is then placed at the top.
  return admob::AdPosition::Top;
}

admob::AdSize AdmobAdsController::ToSdkSize(BannerAdSize s) {
  switch (s) {
    case BannerAdSize::StandardBanner: return admob::AdSize::Banner();
    // The width follows the screen: 1080 gives 1080 * 160 / 420, about 411. The multiplication
    // must come first, since 160 / 420 in integers is 0.
    case BannerAdSize::AdaptiveBanner: return admob::AdSize::AnchoredAdaptive(Screen::width() * 160 / 420);
    case BannerAdSize::LargeBanner: return admob::AdSize::MediumRectangle();
  }
  return admob::AdSize::Banner();
}

// Starts the SDK, then loads the app-open ad and the interstitial once it reports ready. Rewarded
// videos are not loaded here: they wait for LoadRewardedVideo, or for a show that finds none. The
// adapter must already be owned by a shared_ptr, because WeakSelf throws otherwise.
void AdmobAdsController::Init() {
  Debug::Log("AdmobAdsController Init() Called!");
  // Test mode overwrites the configured ids, and does so before Initialize because the loads
  // started from its callback read them.
  if (isTestMode) {
    bannerId = TEST_BANNER_ID;
    interstitialId = TEST_INTERSTITIAL_ID;
    rewardedVideoId = TEST_REWARDED_ID;
    appOpenAdId = TEST_APP_OPEN_ID;
    mrecId = TEST_MREC_ID;
  }
  admob::MobileAds::SetiOSAppPauseOnBackground(true);
  admob::MobileAds::RaiseAdEventsOnMainThread(true);
  auto self = WeakSelf<AdmobAdsController>();
  admob::MobileAds::Initialize(OnMainThread([self] {
    OnSdkCallback();
    auto me = self.lock();
    if (!me) return;
    Debug::Log("ADMOB INITIALIZATION SUCCESS...");
    me->LoadAppOpenAd();
    me->LoadInterstitial();
  }));
}

// ----- banners -----

void AdmobAdsController::ShowBanner(int id, BannerAdSize size, AdPosition position, bool isCollabsible) {
  // Size, position and the collapsible flag are kept for the whole adapter, not per id, so a later
  // ShowBanner(id) that has to create a view uses the latest ones. This overload always builds a
  // new view, even when the id already has one.
  bannerAdSize = ToSdkSize(size);
  allowBannerCollabsible = isCollabsible;
  bannerAdPosition = ToSdkPosition(position);
  LoadAndShowBanner(id);
}

void AdmobAdsController::ShowBanner(int id) {
  // A known banner is only made visible again, with the size, position and ad it has; no request
  // is sent.
  if (auto it = bannerViews.find(id); it != bannerViews.end()) {
    it->second->Show();
    return;
  }
  LoadAndShowBanner(id);
}

// Takes off the two handlers that banner views and the medium rectangle have in common. The tokens
// must be those returned when the handlers were added to this same view.
void AdmobAdsController::DetachBanner(const std::shared_ptr<admob::BannerView>& view, Handlers h) {
  view->OnBannerAdLoaded.Remove(h.a);
  view->OnBannerAdLoadFailed.Remove(h.b);
}

// Replaces the banner of this id: the old view is detached and destroyed, and a new one is built
// from the current settings, given its handlers and loaded.
void AdmobAdsController::LoadAndShowBanner(int id) {
  if (auto it = bannerViews.find(id); it != bannerViews.end()) {
    // The handlers come off before Destroy, so the old view can no longer report into the retry
    // state that the new one uses.
    DetachBanner(it->second, bannerHandlers_[id]);
    it->second->Destroy();
    bannerViews.erase(it);
  }
  auto view = std::make_shared<admob::BannerView>(bannerId, bannerAdSize, bannerAdPosition);
  auto self = WeakSelf<AdmobAdsController>();
  Handlers h;
  admob::AdRequest request;
  // The extra names the screen edge the banner sits on, so BottomLeft gives "bottom". It goes into
  // the request, which the retry below copies, so a repeated load asks for the same kind of
  // banner.
  if (allowBannerCollabsible) {
    switch (bannerAdPosition) {
      case admob::AdPosition::Top:
      case admob::AdPosition::TopLeft:
      case admob::AdPosition::TopRight: request.extras["collapsible"] = "top"; break;
      case admob::AdPosition::Bottom:
      case admob::AdPosition::BottomLeft:
      case admob::AdPosition::BottomRight: request.extras["collapsible"] = "bottom"; break;
      default: break;
    }
  }
  // Held weakly, so the failure handler and a waiting retry do not keep a replaced view alive.
  std::weak_ptr<admob::BannerView> weakView = view;
  h.a = view->OnBannerAdLoaded.Add(OnMainThread([self] {
    OnSdkCallback();
    Debug::Log("Banner Loaded event received.");
    if (auto me = self.lock()) LoadSucceeded(me->bannerRetry_);
  }));
  h.b = view->OnBannerAdLoadFailed.Add(OnMainThread<admob::AdError>([self, id, weakView, request](admob::AdError e) {
    OnSdkCallback();
    Debug::Log("Banner Failed to load: " + e.ToString());
    auto me = self.lock();
    if (!me) return;
    // This counter only records failures. Whether and when to retry is decided from bannerRetry_,
    // which LoadSucceeded resets.
    me->CountFailure(me->bannerRecheckCounter);
    me->RetryLoadLater(me->bannerRetry_, [self, id, weakView, request] {
      auto m = self.lock();
      auto v = weakView.lock();
      // A newer request for this id replaced or destroyed the view: nothing to retry.
      if (m && v && m->bannerViews.count(id) && m->bannerViews[id] == v) v->LoadAd(request);
    });
  }));
  // The load starts only after both handlers are attached, so its result cannot arrive unheard.
  view->LoadAd(request);
  bannerViews[id] = view;
  bannerHandlers_[id] = h;
}

// The view stays in the map, so ShowBanner(id) can bring it back without a new load. An unknown id
// is ignored.
void AdmobAdsController::HideBanner(int id) {
  if (auto it = bannerViews.find(id); it != bannerViews.end()) it->second->Hide();
}

void AdmobAdsController::DestroyBanner(int id) {
  if (auto it = bannerViews.find(id); it != bannerViews.end()) {
    it->second->Destroy();
    // With the entry gone, a retry still waiting for this view does nothing, and the next
    // ShowBanner(id) builds a new one.
    bannerViews.erase(it);
  }
}

// ----- interstitial -----

void AdmobAdsController::LoadInterstitial() {
  // Takes the handlers off the previous ad and destroys it before asking for another, so it cannot
  // trigger a further load by closing or failing later.
  if (interstitial) {
    interstitial->OnAdFullScreenContentFailed.Remove(interHandlers_.a);
    interstitial->OnAdFullScreenContentClosed.Remove(interHandlers_.b);
    interstitial->Destroy();
  }
  auto self = WeakSelf<AdmobAdsController>();
  admob::InterstitialAd::Load(
      interstitialId, admob::AdRequest{},
      OnMainThread<std::shared_ptr<admob::InterstitialAd>, std::optional<admob::AdError>>(
          [self](std::shared_ptr<admob::InterstitialAd> ad, std::optional<admob::AdError> error) {
            OnSdkCallback();
            auto me = self.lock();
            if (!me) return;
            // A missing ad counts as a failure even without an error, so the code below can rely
            // on ad.
            if (error || !ad) {
              Debug::LogError(error ? "Interstitial ad failed to load an ad with error : " + error->ToString()
                                    : "Unexpected error: Interstitial load event fired with null ad and null error.");
              // The retry runs the whole of LoadInterstitial again, and a further failure comes
              // back here with the next, longer wait.
              me->RetryLoadLater(me->interRetry_, [self] {
                if (auto m = self.lock()) m->LoadInterstitial();
              });
              return;
            }
            LoadSucceeded(me->interRetry_);
            me->interstitial = ad;
            me->interHandlers_.a =
                ad->OnAdFullScreenContentFailed.Add(OnMainThread<admob::AdError>([self](admob::AdError e) {
                  OnSdkCallback();
                  Debug::Log("Interstitial Failed to load: " + e.ToString());
                  auto m = self.lock();
                  if (!m) return;
                  m->CountFailure(m->interRecheckCounter);
                  // Loads at once, without the growing wait: that wait applies to failed loads,
                  // and if this load fails it goes through RetryLoadLater as usual.
                  m->LoadInterstitial();  // the failed show spent the ad
                }));
            me->interHandlers_.b = ad->OnAdFullScreenContentClosed.Add(OnMainThread([self] {
              OnSdkCallback();
              Debug::Log("Interstitial Closed event received.");
              // An interstitial serves one show, so the next is fetched as soon as this one
              // closes.
              if (auto m = self.lock()) m->LoadInterstitial();
            }));
          }));
}

// Both parts are needed: the pointer is null until the first load fills, and an ad that is held
// may no longer be showable.
bool AdmobAdsController::IsInterstitialLoaded() { return interstitial && interstitial->CanShowAd(); }

// Without a ready ad this call shows nothing and only starts a load; the ad that arrives waits for
// the next call.
void AdmobAdsController::ShowInterstitial() {
  if (IsInterstitialLoaded())
    interstitial->Show();
  else
    LoadInterstitial();
}

// ----- rewarded video -----

void AdmobAdsController::LoadRewardedVideo() {
  // Only the handlers are taken off here. The adapter keeps the old ad until a new one fills and
  // takes its place.
  if (rewardBasedVideo) {
    rewardBasedVideo->OnAdFullScreenContentClosed.Remove(rewardedHandlers_.a);
    rewardBasedVideo->OnAdFullScreenContentFailed.Remove(rewardedHandlers_.b);
  }
  auto self = WeakSelf<AdmobAdsController>();
  admob::RewardedAd::Load(
      rewardedVideoId, admob::AdRequest{},
      OnMainThread<std::shared_ptr<admob::RewardedAd>, std::optional<admob::AdError>>(
          [self](std::shared_ptr<admob::RewardedAd> ad, std::optional<admob::AdError> error) {
            OnSdkCallback();
            auto me = self.lock();
            if (!me) return;
            if (error || !ad) {
              Debug::LogError(error ? "Rewarded ad failed to load an ad with error : " + error->ToString()
                                    : "Unexpected error: Rewarded load event fired with null ad and null error.");
              me->RetryLoadLater(me->rewardedRetry_, [self] {
                if (auto m = self.lock()) m->LoadRewardedVideo();
              });
              return;
            }
            LoadSucceeded(me->rewardedRetry_);
            me->rewardBasedVideo = ad;
            // Closing loads the next video. It says nothing about the reward, which arrives
            // through the callback given to Show.
            me->rewardedHandlers_.a = ad->OnAdFullScreenContentClosed.Add(OnMainThread([self] {
              OnSdkCallback();
              if (auto m = self.lock()) m->LoadRewardedVideo();
            }));
            me->rewardedHandlers_.b =
                ad->OnAdFullScreenContentFailed.Add(OnMainThread<admob::AdError>([self](admob::AdError e) {
                  OnSdkCallback();
                  Debug::Log("Rewarded Ad Failed to load: " + e.ToString());
                  auto m = self.lock();
                  if (!m) return;
                  m->CountFailure(m->rewardedRecheckCounter);
                  m->LoadRewardedVideo();  // the failed show spent the ad
                }));
          }));
}

bool AdmobAdsController::IsRewardedVideoLoaded() { return rewardBasedVideo && rewardBasedVideo->CanShowAd(); }

// Shows the loaded video and pays through the callback given to Show. If no video is ready it
// starts a load and returns, and onVideoComplete is dropped without being run.
void AdmobAdsController::ShowRewardedVideo(std::function<void()> onVideoComplete) {
  if (!IsRewardedVideoLoaded()) {
    LoadRewardedVideo();
    return;
  }
  // The callback belongs to this show alone: a reward reported late, or twice, pays it once.
  OnRewarded = Once(std::move(onVideoComplete));
  // The SDK callback carries its own copy, so a later show that overwrites OnRewarded cannot
  // redirect the reward of this video.
  auto pay = OnRewarded;
  auto self = WeakSelf<AdmobAdsController>();
  rewardBasedVideo->Show(OnMainThread<admob::Reward>([self, pay](admob::Reward) {
    OnSdkCallback();
    // pay is empty when the caller gave no callback, since Once returns an empty function for an
    // empty one; calling it would throw.
    if (self.expired() || !pay) return;
    pay();
  }));
}

// The null callback becomes an empty function, so the video plays and nothing is paid.
void AdmobAdsController::ShowRewardedVideo() { ShowRewardedVideo(nullptr); }

// ----- app-open ad -----

void AdmobAdsController::LoadAppOpenAd() {
  // All three handlers come off the ad still held, so it no longer touches the showing flag or
  // starts loads once a replacement is requested.
  if (appOpenAd) {
    appOpenAd->OnAdFullScreenContentClosed.Remove(appOpenHandlers_.a);
    appOpenAd->OnAdFullScreenContentOpened.Remove(appOpenHandlers_.b);
    appOpenAd->OnAdFullScreenContentFailed.Remove(appOpenHandlers_.c);
  }
  auto self = WeakSelf<AdmobAdsController>();
  admob::AppOpenAd::Load(
      appOpenAdId, admob::AdRequest{},
      OnMainThread<std::shared_ptr<admob::AppOpenAd>, std::optional<admob::AdError>>(
          [self](std::shared_ptr<admob::AppOpenAd> ad, std::optional<admob::AdError> error) {
            OnSdkCallback();
            auto me = self.lock();
            if (!me) return;
            if (error || !ad) {
              Debug::LogError(error ? "App open ad failed to load an ad with error : " + error->ToString()
                                    : "Unexpected error: App open ad load event fired with null ad and null error.");
              me->RetryLoadLater(me->appOpenRetry_, [self] {
                if (auto m = self.lock()) m->LoadAppOpenAd();
              });
              return;
            }
            LoadSucceeded(me->appOpenRetry_);
            Debug::Log("App open ad loaded with response : " + ad->GetResponseInfo());
            me->appOpenAd = ad;
            // The time limit counts from the moment the ad arrives, not from the request: one that
            // fills at 10:00 may be shown until just before 14:00.
            me->appOpenExpireTime = LocalTime::Now().AddHours(APP_OPEN_TIMEOUT_HOURS);
            me->appOpenHandlers_.a = ad->OnAdFullScreenContentClosed.Add(OnMainThread([self] {
              OnSdkCallback();
              Debug::Log("App-Open ad closed.");
              auto m = self.lock();
              if (!m) return;
              // Dropped before the reload, so IsAppOpenAdLoaded is false until the next ad fills
              // and LoadAppOpenAd has no old handlers to remove.
              m->appOpenAd = nullptr;
              m->isShowingAppOpenAd = false;
              m->LoadAppOpenAd();
            }));
            me->appOpenHandlers_.b = ad->OnAdFullScreenContentOpened.Add(OnMainThread([self] {
              OnSdkCallback();
              Debug::Log("Displayed app open ad");
              // Set when the ad really opens, not when Show is called; ShowAppOpenAd refuses to
              // start another until the close handler clears it.
              if (auto m = self.lock()) m->isShowingAppOpenAd = true;
            }));
            me->appOpenHandlers_.c =
                ad->OnAdFullScreenContentFailed.Add(OnMainThread<admob::AdError>([self](admob::AdError e) {
                  OnSdkCallback();
                  Debug::Log("Failed to present the ad (reason: " + e.message + ")");
                  auto m = self.lock();
                  if (!m) return;
                  m->appOpenAd = nullptr;
                  m->CountFailure(m->appOpenRecheckCounter);
                  // The service only shows a loaded app-open ad: without a new one none would come until the next
                  // start.
                  m->LoadAppOpenAd();
                }));
          }));
}

// Does not look at the expiry time. An ad past its limit can still count as loaded here, and
// ShowAppOpenAd then replaces it instead of showing it.
bool AdmobAdsController::IsAppOpenAdLoaded() { return appOpenAd && appOpenAd->CanShowAd(); }

void AdmobAdsController::ShowAppOpenAd() {
  if (isShowingAppOpenAd) {
    Debug::Log("App Open Ad already showing...");
    return;
  }
  // The loaded check comes first, so the expiry time is read only when a load has set it.
  if (IsAppOpenAdLoaded() && LocalTime::Now().UtcTicks() < appOpenExpireTime.UtcTicks()) {
    appOpenAd->Show();
    return;
  }
  Debug::Log("App Open Ad is not available or expired! Attempting to load new ad.");
  // Nothing is shown by this call; the new ad is there for a later one.
  LoadAppOpenAd();
}

// ----- medium rectangle -----

void AdmobAdsController::ShowMREC(AdPosition position) {
  // The position takes effect when a view is created. A view that exists is shown again as it was
  // built.
  mrecAdPosition = ToSdkPosition(position);
  if (mrecAdView) {
    mrecAdView->Show();
    return;
  }
  LoadAndShowMrec();
}

void AdmobAdsController::LoadAndShowMrec() {
  if (mrecAdView) {
    DetachBanner(mrecAdView, mrecHandlers_);
    mrecAdView->Destroy();
  }
  // One view serves the whole app, so no id is needed; it is a banner view with a fixed size,
  // which lets it share DetachBanner.
  mrecAdView = std::make_shared<admob::BannerView>(mrecId, admob::AdSize::MediumRectangle(), mrecAdPosition);
  auto self = WeakSelf<AdmobAdsController>();
  std::weak_ptr<admob::BannerView> weakView = mrecAdView;
  mrecHandlers_.a = mrecAdView->OnBannerAdLoaded.Add(OnMainThread([self] {
    OnSdkCallback();
    Debug::Log("MREC Ad Loaded event received.");
    if (auto m = self.lock()) LoadSucceeded(m->mrecRetry_);
  }));
  mrecHandlers_.b =
      mrecAdView->OnBannerAdLoadFailed.Add(OnMainThread<admob::AdError>([self, weakView](admob::AdError e) {
        OnSdkCallback();
        Debug::Log("MREC Ad Failed to load: " + e.ToString());
        auto m = self.lock();
        if (!m) return;
        m->CountFailure(m->mrecRecheckCounter);
        // The retry loads into the same view instead of building a new one, so the handlers
        // attached here stay in use.
        m->RetryLoadLater(m->mrecRetry_, [self, weakView] {
          auto me = self.lock();
          auto v = weakView.lock();
          if (me && v && me->mrecAdView == v) v->LoadAd(admob::AdRequest{});  // not destroyed or replaced since
        });
      }));
  mrecAdView->LoadAd(admob::AdRequest{});
  Debug::Log("Showing MREC ad...");
}

void AdmobAdsController::HideMREC() {
  // Hiding keeps the view and its ad, so the next ShowMREC needs no load.
  if (!mrecAdView) return;
  mrecAdView->Hide();
  Debug::Log("Hiding Large Banner ad...");
}

void AdmobAdsController::DestroyMREC() {
  if (!mrecAdView) return;
  mrecAdView->Destroy();
  // Clearing the pointer makes the next ShowMREC build a new view at the position it is given.
  mrecAdView = nullptr;
  Debug::Log("Destroying Large Banner ad...");
}

}  // namespace FennockStudio

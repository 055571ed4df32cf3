/*
 * Turns AdMob calls into timed results from the ad simulation. Loads and shows schedule their
 * outcome on the simulation's clock, and Raise then picks the thread on which the app's handlers
 * run. Loads asked for before Initialize completes wait in the engine's AdmobState and start when
 * it does. Callbacks that hold a raw pointer to a banner or ad test its alive_ flag first, since
 * the app may drop the object in the meantime.
 */
#include "platform/ads/admob_sdk.h"

#include <algorithm>
#include <memory>

#include "platform/ads/ad_simulation.h"
#include "platform/ads/sim_hooks.h"

namespace admob {
namespace {

// The SDK's global state, one per engine.
struct AdmobState : EngineService {
  bool initialized = false;
  bool initializing = false;
  bool eventsOnMainThread = false;
  std::vector<std::function<void()>> waiting;  // loads asked for before initialisation completed
};
AdmobState& State() { return Engine::Get().Service<AdmobState>(); }
SimulatedNetwork& Net() { return AdSimulation::Get().network("admob"); }
// Test ads are the network's published test units.
void NoteUnit(const std::string& unit) { Net().testMode = unit.rfind("ca-app-pub-3940256099942544/", 0) == 0; }

// An event reaches the app where it asked for them: on the main thread, or on the SDK's own thread.
void Raise(std::function<void()> event) {
  // RunOnNetworkThread must be called from the main thread and blocks it until the event returns,
  // so a handler that waits for the main thread would hang.
  if (State().eventsOnMainThread)
    event();
  else
    AdSimulation::Get().RunOnNetworkThread(std::move(event));
}

// Runs fn now when the SDK is initialised, else once it is (loads queue up as on the device).
void WhenInitialized(std::function<void()> fn) {
  AdmobState& s = State();
  if (s.initialized)
    fn();
  else
    s.waiting.push_back(std::move(fn));
}

// The fill is taken when the load starts, not when its result is due, so latency has no say in
// which loads fill. done must be set, as it is called without a check.
template <class Ad>
void LoadFullScreen(SimFormat format, const std::string& unitId, LoadCallback<Ad> done) {
  WhenInitialized([format, unitId, done = std::move(done)] {
    NoteUnit(unitId);
    SimulatedNetwork& net = Net();
    const SimFormatSettings s = net.format(format);
    // Returns before TakeFill, so an invalid load doesn't use up a turn: at fill 0.5 the valid
    // loads still alternate.
    if (unitId.empty()) {
      AdSimulation::Get().After(s.latency, [done] {
        Raise([done] { done(nullptr, AdError{ERROR_INVALID_REQUEST, "Invalid request: the ad unit id is empty."}); });
      });
      return;
    }
    const bool filled = net.TakeFill(format);
    AdSimulation::Get().After(s.latency, [done, filled, unitId, error = s.error] {
      // The app owns the ad through the pointer given to done; if nobody keeps it, the ad is
      // destroyed after the callback.
      std::shared_ptr<Ad> ad = filled ? std::make_shared<Ad>(unitId) : nullptr;
      Raise([done, ad, error] {
        if (ad)
          done(ad, std::nullopt);
        else
          done(nullptr, AdError{ERROR_NO_FILL, error.empty() ? "No fill." : error});
      });
    });
  });
}
}  // namespace

const char* PositionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "Top";
    case AdPosition::TopLeft: return "TopLeft";
    case AdPosition::TopRight: return "TopRight";
    case AdPosition::Bottom: return "Bottom";
    case AdPosition::BottomLeft: return "BottomLeft";
    case AdPosition::BottomRight: return "BottomRight";
    case AdPosition::Center: return "Center";
  }
  return "Top";
}

// Integer division, then the limits: 320 gives 45, raised to 50; 412 gives 58; 728 gives 104, cut
// to 90.
AdSize AdSize::AnchoredAdaptive(int width) {
  // Heights as the network sizes them for phones: a little taller on wider screens.
  const int h = std::clamp(width / 7, 50, 90);
  return {width, h};
}

std::string AdError::ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }

void MobileAds::Initialize(std::function<void()> onComplete) {
  AdmobState& s = State();
  if (s.initialized) {
    // Still waits for the next frame, so onComplete doesn't run inside the caller's own call to
    // Initialize.
    AdSimulation::Get().After(0, [onComplete = std::move(onComplete)] {
      if (onComplete) Raise(onComplete);
    });
    return;
  }
  s.initializing = true;
  AdSimulation::Get().After(Net().settings.initLatency, [onComplete = std::move(onComplete)] {
    AdmobState& st = State();
    st.initialized = true;
    // The queue is moved out and initialized is already set, so a load started from here on runs
    // directly instead of joining the list being walked. Queued loads go before onComplete and so
    // take their fills ahead of loads it asks for.
    auto waiting = std::move(st.waiting);
    st.waiting.clear();
    for (auto& fn : waiting) fn();
    if (onComplete) Raise(onComplete);
  });
}

void MobileAds::SetiOSAppPauseOnBackground(bool) {}
// Raise reads the flag at delivery, so a change also applies to loads already under way.
void MobileAds::RaiseAdEventsOnMainThread(bool onMain) { State().eventsOnMainThread = onMain; }

// ----- banner views -----

BannerView::BannerView(const std::string& unitId, AdSize size, AdPosition position)
    : view_(AdSimulation::Get().NewView("admob",
                                        size == AdSize::MediumRectangle() ? SimFormat::Mrec : SimFormat::Banner)),
      alive_(std::make_shared<bool>(true)),
      position_(position),
      size_(size) {
  // Only a size of exactly 300x250 makes the view an Mrec, with that format's own fill and
  // latency. The view starts unloaded and invisible.
  view_->unit = unitId;
  view_->position = PositionName(position);
  view_->width = size.width;
  view_->height = size.height;
}

// Pending load results hold this as a raw pointer; the flag makes them return before they touch
// it.
BannerView::~BannerView() { *alive_ = false; }

void BannerView::LoadAd(const AdRequest& request) {
  view_->extras = request.extras;
  const SimFormat format = view_->format;
  std::weak_ptr<SimView> weakView = view_;
  std::weak_ptr<bool> alive = alive_;
  WhenInitialized([this, format, weakView, alive] {
    // The closure may have sat in the waiting queue until initialisation, so the banner can be
    // gone by now; view_ must not be read before this test.
    if (alive.expired() || !*alive.lock()) return;
    NoteUnit(view_->unit);
    SimulatedNetwork& net = Net();
    const SimFormatSettings s = net.format(format);
    // The empty-unit test comes first so that such a load leaves the fill counter alone.
    const bool filled = !view_->unit.empty() && net.TakeFill(format);
    const std::string error = view_->unit.empty() ? "Invalid request: the ad unit id is empty."
                              : s.error.empty()   ? "No fill."
                                                  : s.error;
    const int code = view_->unit.empty() ? ERROR_INVALID_REQUEST : ERROR_NO_FILL;
    AdSimulation::Get().After(s.latency, [this, weakView, alive, filled, error, code] {
      auto v = weakView.lock();
      auto a = alive.lock();
      if (!v || !a || !*a || v->destroyed) return;  // destroyed before its ad arrived
      // A failed load leaves loaded and visible as they were, so an ad from an earlier load stays
      // up.
      if (!filled) {
        Raise([this, code, error] { OnBannerAdLoadFailed.Raise(AdError{code, error}); });
        return;
      }
      v->loaded = true;
      // visible can't tell a hidden banner from one still waiting for its first ad, hence the
      // separate flag. Hide during the load gives a loaded but invisible view, which Show can
      // bring up without another load.
      v->visible = !hiddenByCaller_;
      if (v->visible) AdSimulation::Get().RecordShown(*v);
      Raise([this] { OnBannerAdLoaded.Raise(); });
    });
  });
}

void BannerView::Show() {
  hiddenByCaller_ = false;
  // Showing a visible view again stops here, so the same ad isn't recorded twice.
  if (view_->destroyed || view_->visible) return;
  view_->visible = true;
  // Before the ad has arrived nothing is recorded; LoadAd's result does that when it comes.
  if (view_->loaded) AdSimulation::Get().RecordShown(*view_);
}

void BannerView::Hide() {
  hiddenByCaller_ = true;
  view_->visible = false;
}

// A load still pending ends without any event, and Show no longer has an effect.
void BannerView::Destroy() {
  view_->destroyed = true;
  view_->visible = false;
}

// ----- full-screen formats -----

FullScreenAd::~FullScreenAd() { *alive_ = false; }

void FullScreenAd::ShowWith(std::function<void()> onReward) {
  if (!CanShowAd()) {
    std::weak_ptr<bool> alive = alive_;
    // The refusal arrives a frame later, like the other show results, and only if the ad object
    // still exists then.
    AdSimulation::Get().After(0, [this, alive] {
      if (auto a = alive.lock(); a && *a)
        Raise([this] {
          OnAdFullScreenContentFailed.Raise(AdError{ERROR_INVALID_REQUEST, "The ad was already shown or destroyed."});
        });
    });
    return;
  }
  // Set before the simulation answers, so a show that fails there uses up the ad too and the app
  // has to load another.
  shown_ = true;
  std::weak_ptr<bool> alive = alive_;
  auto live = [alive] {
    auto a = alive.lock();
    return a && *a;
  };
  FullScreenCallbacks cb;
  cb.opened = [this, live] {
    if (live()) Raise([this] { OnAdFullScreenContentOpened.Raise(); });
  };
  cb.closed = [this, live] {
    if (live()) Raise([this] { OnAdFullScreenContentClosed.Raise(); });
  };
  cb.failed = [this, live](const std::string& reason) {
    if (live()) Raise([this, reason] { OnAdFullScreenContentFailed.Raise(AdError{0, reason}); });
  };
  // Holds only onReward, not this, so a reward earned is delivered even if the app dropped the ad
  // while it was up. Raise gets a copy each time, which lets a network report the reward twice.
  if (onReward) cb.reward = [onReward = std::move(onReward)] { Raise(onReward); };
  AdSimulation::Get().ShowFullScreen(Net(), format_, unit_, std::move(cb));
}

InterstitialAd::InterstitialAd(std::string unit) : FullScreenAd(std::move(unit), SimFormat::Interstitial) {}
RewardedAd::RewardedAd(std::string unit) : FullScreenAd(std::move(unit), SimFormat::Rewarded) {}
AppOpenAd::AppOpenAd(std::string unit) : FullScreenAd(std::move(unit), SimFormat::AppOpen) {}

void InterstitialAd::Load(const std::string& unitId, const AdRequest&, LoadCallback<InterstitialAd> done) {
  LoadFullScreen<InterstitialAd>(SimFormat::Interstitial, unitId, std::move(done));
}

void RewardedAd::Load(const std::string& unitId, const AdRequest&, LoadCallback<RewardedAd> done) {
  LoadFullScreen<RewardedAd>(SimFormat::Rewarded, unitId, std::move(done));
}

void RewardedAd::Show(std::function<void(Reward)> onReward) {
  // An unset onReward is passed on as null, so ShowWith leaves the reward callback unset.
  // Otherwise each report carries the default Reward: type "reward", amount 1.
  ShowWith(onReward ? std::function<void()>([onReward] { onReward(Reward{}); }) : nullptr);
}

void AppOpenAd::Load(const std::string& unitId, const AdRequest&, LoadCallback<AppOpenAd> done) {
  LoadFullScreen<AppOpenAd>(SimFormat::AppOpen, unitId, std::move(done));
}

std::string AppOpenAd::GetResponseInfo() const {
  // The id depends on the unit alone, so two ads of one unit report the same: unit "u1" gives
  // "sim-u1".
  return "{ \"ResponseId\": \"sim-" + unit_ + "\", \"MediationAdapterClassName\": \"simulated\" }";
}

}  // namespace admob

// The state belongs to the engine, so a new engine starts uninitialised, with no loads waiting.
void InstallAdmobStandIn(Engine& engine) { engine.AddService(std::make_unique<admob::AdmobState>()); }

namespace admob_sim {
bool isInitialized() { return admob::State().initialized; }
bool raisesEventsOnMainThread() { return admob::State().eventsOnMainThread; }
}  // namespace admob_sim

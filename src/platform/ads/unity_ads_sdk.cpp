/*
 * Takes ad placements through initialising, loading and showing against the "unity" network of the
 * ad simulation, with all state in one engine service. A filled load puts the placement id in a
 * shared set and a show takes it out, so calls go in that order, with a new load before the next
 * show. Results are scheduled through AdSimulation or the main-thread queue, and a listener is
 * locked only when its result is delivered, so one that has gone is skipped.
 */
#include "platform/ads/unity_ads_sdk.h"

#include <functional>
#include <set>
#include <vector>

#include "platform/ads/ad_simulation.h"
#include "platform/ads/sim_hooks.h"

namespace unity_ads {
namespace {
struct UnityState : EngineService {
  bool initialized = false;
  bool initializing = false;
  std::string gameId;
  std::set<std::string> loaded;
  std::vector<std::function<void()>> waiting;
};
UnityState& State() { return Engine::Get().Service<UnityState>(); }
SimulatedNetwork& Net() { return AdSimulation::Get().network("unity"); }

// An unknown name gives NO_FILL, so a mistyped setting still ends in a failure with a valid code.
LoadError LoadErrorNamed(const std::string& name) {
  for (LoadError e : {LoadError::INITIALIZE_FAILED, LoadError::INTERNAL_ERROR, LoadError::INVALID_ARGUMENT,
                      LoadError::NO_FILL, LoadError::TIMEOUT})
    if (name == CodeName(e)) return e;
  return LoadError::NO_FILL;
}
}  // namespace

const char* CodeName(InitializationError e) {
  switch (e) {
    case InitializationError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case InitializationError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case InitializationError::AD_BLOCKER_DETECTED: return "AD_BLOCKER_DETECTED";
  }
  return "INTERNAL_ERROR";
}

const char* CodeName(LoadError e) {
  switch (e) {
    case LoadError::INITIALIZE_FAILED: return "INITIALIZE_FAILED";
    case LoadError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case LoadError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case LoadError::NO_FILL: return "NO_FILL";
    case LoadError::TIMEOUT: return "TIMEOUT";
  }
  return "INTERNAL_ERROR";
}

const char* CodeName(ShowError e) {
  switch (e) {
    case ShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
    case ShowError::NOT_READY: return "NOT_READY";
    case ShowError::VIDEO_PLAYER_ERROR: return "VIDEO_PLAYER_ERROR";
    case ShowError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case ShowError::NO_CONNECTION: return "NO_CONNECTION";
    case ShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
    case ShowError::INTERNAL_ERROR: return "INTERNAL_ERROR";
  }
  return "INTERNAL_ERROR";
}

void Advertisement::Initialize(const std::string& gameId, bool testMode,
                               std::weak_ptr<InitializationListener> listener) {
  UnityState& s = State();
  Net().testMode = testMode;
  s.gameId = gameId;
  // Settled at the call: changing initFails during the latency does not alter this attempt.
  const bool fails = gameId.empty() || Net().settings.initFails;
  s.initializing = true;
  AdSimulation::Get().After(Net().settings.initLatency, [listener, fails, empty = gameId.empty()] {
    UnityState& st = State();
    st.initializing = false;
    st.initialized = !fails;
    // initializing is already false, so the held loads run through Load in full instead of
    // queueing again; after a failed start they end as INITIALIZE_FAILED. They run before the
    // listener is locked, so they go ahead even if it has gone.
    auto waiting = std::move(st.waiting);
    st.waiting.clear();
    for (auto& fn : waiting) fn();
    auto l = listener.lock();
    if (!l) return;
    if (fails)
      l->OnInitializationFailed(empty ? InitializationError::INVALID_ARGUMENT : InitializationError::INTERNAL_ERROR,
                                empty ? "the game id is empty" : "initialisation failed");
    else
      l->OnInitializationComplete();
  });
}

bool Advertisement::isInitialized() { return State().initialized; }

void Advertisement::Load(const std::string& placementId, std::weak_ptr<LoadListener> listener) {
  UnityState& s = State();
  // Only a running initialisation holds a load back. If none was started, the load goes on and
  // reports INITIALIZE_FAILED.
  if (!s.initialized && s.initializing) {
    s.waiting.push_back([placementId, listener] { Load(placementId, listener); });
    return;
  }
  SimulatedNetwork& net = Net();
  // Without its first letter the word matches both "Rewarded" and "rewarded", but "REWARDED"
  // counts as an interstitial. Show must use the same test, or a placement would load as one
  // format and show as another.
  const SimFormat format =
      placementId.find("ewarded") != std::string::npos ? SimFormat::Rewarded : SimFormat::Interstitial;
  const SimFormatSettings settings = net.format(format);
  LoadError error = LoadErrorNamed(settings.error);
  bool filled = false;
  // A load refused for either of these reasons does not reach TakeFill. The outcome is fixed here
  // and only reported after the latency.
  if (!s.initialized)
    error = LoadError::INITIALIZE_FAILED;
  else if (placementId.empty())
    error = LoadError::INVALID_ARGUMENT;
  else
    filled = net.TakeFill(format);
  AdSimulation::Get().After(settings.latency, [placementId, listener, filled, error] {
    // Stored before the listener is told, so a Show made from inside OnAdLoaded finds the
    // placement ready.
    if (filled) State().loaded.insert(placementId);
    auto l = listener.lock();
    if (!l) return;
    if (filled)
      l->OnAdLoaded(placementId);
    else
      l->OnAdFailedToLoad(placementId, error, std::string("the placement could not load: ") + CodeName(error));
  });
}

void Advertisement::Show(const std::string& placementId, std::weak_ptr<ShowListener> listener) {
  UnityState& s = State();
  auto fail = [placementId, listener](ShowError e, std::string message) {
    AdSimulation::Get().After(0, [placementId, listener, e, message] {
      if (auto l = listener.lock()) l->OnShowFailure(placementId, e, message);
    });
  };
  if (!s.initialized) return fail(ShowError::NOT_INITIALIZED, "Unity Ads is not initialised");
  if (!s.loaded.count(placementId)) return fail(ShowError::NOT_READY, "the placement " + placementId + " is not ready");
  // Used up before the show begins, so even a show that then fails needs a new load.
  s.loaded.erase(placementId);
  const SimFormat format =
      placementId.find("ewarded") != std::string::npos ? SimFormat::Rewarded : SimFormat::Interstitial;
  SimulatedNetwork& net = Net();
  // The SDK has a single completion: a reward shows as COMPLETED, a close without one as SKIPPED.
  const RewardOrder order = net.format(format).rewardOrder;
  auto complete = [placementId, listener](ShowCompletionState st) {
    if (auto l = listener.lock()) l->OnShowComplete(placementId, st);
  };
  FullScreenCallbacks cb;
  cb.opened = [placementId, listener] {
    if (auto l = listener.lock()) l->OnShowStart(placementId);
  };
  // Only one of reward and closed is set, so a show cannot complete twice: a rewarded ad that pays
  // completes at the reward and its close goes unreported, while CloseWithoutReward gives SKIPPED
  // at the close.
  if (format == SimFormat::Rewarded && order != RewardOrder::CloseWithoutReward) {
    cb.reward = [complete] { complete(ShowCompletionState::COMPLETED); };
  } else {
    const ShowCompletionState st =
        format == SimFormat::Rewarded ? ShowCompletionState::SKIPPED : ShowCompletionState::COMPLETED;
    cb.closed = [complete, st] { complete(st); };
  }
  cb.failed = [placementId, listener](const std::string& reason) {
    if (auto l = listener.lock()) l->OnShowFailure(placementId, ShowError::ALREADY_SHOWING, reason);
  };
  AdSimulation::Get().ShowFullScreen(net, format, placementId, std::move(cb));
}

}  // namespace unity_ads

namespace unity_ads_sim {
using namespace unity_ads;

bool IsLoaded(const std::string& placementId) { return State().loaded.count(placementId) > 0; }

void ReportLoadFromNetwork(const std::string& placementId, bool filled, std::weak_ptr<LoadListener> listener) {
  // The shared state is touched only inside the posted task, which is what lets any thread call
  // this. It skips the latency, the fill and the initialisation check, though Show still makes its
  // own.
  Engine::Get().PostToMainThread([placementId, filled, listener] {
    if (filled) State().loaded.insert(placementId);
    auto l = listener.lock();
    if (!l) return;
    if (filled)
      l->OnAdLoaded(placementId);
    else
      l->OnAdFailedToLoad(placementId, LoadError::NO_FILL, "no fill");
  });
}

}  // namespace unity_ads_sim

void InstallUnityAdsStandIn(Engine& engine) { engine.AddService(std::make_unique<unity_ads::UnityState>()); }

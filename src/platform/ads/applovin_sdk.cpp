/*
 * Plays the AppLovin SDK with one interstitial, one rewarded ad and one banner, all kept in the
 * engine's AppLovinState. Calls start timed work on the ad simulation; its results update that
 * state first and then go out through Deliver as text messages to the registered game object.
 * There are no per-ad objects or callbacks for the app, which follows the messages and asks the
 * ready methods.
 */
#include "platform/ads/applovin_sdk.h"

#include "platform/ads/ad_simulation.h"
#include "platform/ads/sim_hooks.h"

namespace {
struct AppLovinState : EngineService {
  std::string sdkKey;
  bool initialized = false;
  bool testAds = false;
  std::string listener;
  // Each full-screen format is empty, loading or ready, never loading and ready at once: Load
  // starts only from empty, and showing the ad empties it again.
  bool interLoading = false, interReady = false;
  bool incentLoading = false, incentReady = false;
  float x = AppLovin::AD_POSITION_CENTER, y = AppLovin::AD_POSITION_TOP;
  std::shared_ptr<SimView> banner;
  bool bannerLoading = false;
  // Holds the latest wish of ShowAd or HideAd, so a banner that arrives later knows whether to
  // appear.
  bool bannerWanted = false;
};
AppLovinState& State() { return Engine::Get().Service<AppLovinState>(); }
SimulatedNetwork& Net() { return AdSimulation::Get().network("applovin"); }

// Delivers on the main thread to whatever object is registered when the message arrives. Safe from
// any thread: only the engine's queue is touched here.
void Deliver(const std::string& message) {
  Engine::Get().PostToMainThread([message] {
    const std::string name = State().listener;
    // A message with no listener set, or whose object isn't found, is dropped rather than kept for
    // later.
    if (name.empty()) return;
    GameObject* go = GameObject::Find(name);
    if (!go) return;
    // The loop runs over its own list, so a receiver may add or remove components while it handles
    // the message.
    std::vector<Ref<Behaviour>> comps;
    for (auto& c : go->components()) comps.emplace_back(c.get());
    for (auto& r : comps)
      if (auto* receiver = dynamic_cast<AppLovinEventReceiver*>(r.get())) receiver->onAppLovinEventReceived(message);
  });
}

// A load of one format: its result after the latency, as a message and a state change.
void Load(SimFormat format, bool& loading, bool& ready, const char* ok, const char* failed) {
  // A repeated load is ignored without a message; the app hears only about the one under way.
  if (loading || ready) return;
  loading = true;
  SimulatedNetwork& net = Net();
  // Without initialisation or a key the load takes no fill, yet still reports failure after the
  // usual latency.
  const bool filled = State().initialized && !State().sdkKey.empty() && net.TakeFill(format);
  AdSimulation::Get().After(net.format(format).latency, [format, filled, ok, failed] {
    AppLovinState& s = State();
    // The flags are looked up again by format, and anything but Interstitial counts as rewarded.
    // ok and failed are kept as bare pointers, so callers must pass string literals.
    bool& l = format == SimFormat::Interstitial ? s.interLoading : s.incentLoading;
    bool& r = format == SimFormat::Interstitial ? s.interReady : s.incentReady;
    l = false;
    r = filled;
    Deliver(filled ? ok : failed);
  });
}

void PlaceBanner() {
  AppLovinState& s = State();
  if (!s.banner) return;
  // Exact matches only: right and bottom give "BottomRight", while a centred x adds nothing, as in
  // "Top". Any y other than the bottom constant counts as top.
  const char* h = s.x == AppLovin::AD_POSITION_LEFT ? "Left" : s.x == AppLovin::AD_POSITION_RIGHT ? "Right" : "";
  const char* v = s.y == AppLovin::AD_POSITION_BOTTOM ? "Bottom" : "Top";
  s.banner->position = std::string(v) + h;
}
}  // namespace

void InstallAppLovinStandIn(Engine& engine) { engine.AddService(std::make_unique<AppLovinState>()); }

void AppLovin::SetSdkKey(const std::string& key) { State().sdkKey = key; }

void AppLovin::InitializeSdk() {
  AdSimulation::Get().After(Net().settings.initLatency, [] {
    AppLovinState& s = State();
    // initFails is read when the latency ends, and no message reports the outcome.
    s.initialized = !Net().settings.initFails;
  });
}

void AppLovin::SetTestAdsEnabled(const std::string& enabled) {
  // Only the exact text "true" switches test ads on; "True" or "1" switches them off.
  State().testAds = enabled == "true";
  Net().testMode = State().testAds;
}

void AppLovin::SetUnityAdListener(const std::string& objectName) { State().listener = objectName; }

void AppLovin::PreloadInterstitial() {
  // Preloading right after initialising waits for it, as the SDK queues it.
  AppLovinState& s = State();
  if (!s.initialized) {
    // The wait counts from this call: with an initLatency of 0.2 and a load latency of 0.5 the
    // result comes after about 0.7 seconds. If initialisation hasn't succeeded by then, Load
    // reports a failure.
    AdSimulation::Get().After(Net().settings.initLatency, [] {
      AppLovinState& st = State();
      Load(SimFormat::Interstitial, st.interLoading, st.interReady, "LOADEDINTER", "LOADINTERFAILED");
    });
    return;
  }
  Load(SimFormat::Interstitial, s.interLoading, s.interReady, "LOADEDINTER", "LOADINTERFAILED");
}

bool AppLovin::HasPreloadedInterstitial() { return State().interReady; }

void AppLovin::ShowInterstitial() {
  AppLovinState& s = State();
  if (!s.interReady) {
    Deliver("DISPLAYFAILEDINTER");
    return;
  }
  // Cleared before the show, so the ad is spent even if the show fails, and the next preload can
  // start while this one is up.
  s.interReady = false;
  FullScreenCallbacks cb;
  cb.opened = [] { Deliver("DISPLAYEDINTER"); };
  cb.closed = [] { Deliver("HIDDENINTER"); };
  cb.failed = [](const std::string&) { Deliver("DISPLAYFAILEDINTER"); };
  AdSimulation::Get().ShowFullScreen(Net(), SimFormat::Interstitial, "default", std::move(cb));
}

void AppLovin::SetAdPosition(float x, float y) {
  State().x = x;
  State().y = y;
  PlaceBanner();
}

void AppLovin::ShowAd() {
  AppLovinState& s = State();
  s.bannerWanted = true;
  if (s.banner && s.banner->loaded) {
    // Only a change from hidden to visible is recorded as a new showing.
    if (!s.banner->visible) {
      s.banner->visible = true;
      AdSimulation::Get().RecordShown(*s.banner);
    }
    return;
  }
  // The pending result will read bannerWanted, set above, so no second load is needed.
  if (s.bannerLoading) return;
  if (!s.banner) {
    s.banner = AdSimulation::Get().NewView("applovin", SimFormat::Banner);
    s.banner->unit = "default";
    s.banner->width = 320;
    s.banner->height = 50;
  }
  PlaceBanner();
  s.bannerLoading = true;
  SimulatedNetwork& net = Net();
  const bool filled = !s.sdkKey.empty() && net.TakeFill(SimFormat::Banner);
  AdSimulation::Get().After(net.format(SimFormat::Banner).latency, [filled] {
    AppLovinState& st = State();
    st.bannerLoading = false;
    // The view is kept but stays unloaded, so the next ShowAd tries another load with it.
    if (!filled) {
      Deliver("LOADBANNERFAILED");
      return;
    }
    st.banner->loaded = true;
    st.banner->visible = st.bannerWanted;
    if (st.banner->visible) AdSimulation::Get().RecordShown(*st.banner);
    Deliver("LOADEDBANNER");
  });
}

void AppLovin::HideAd() {
  AppLovinState& s = State();
  s.bannerWanted = false;
  // The ad stays loaded, so a later ShowAd brings it back at once without using a fill.
  if (s.banner) s.banner->visible = false;
}

bool AppLovin::IsIncentInterstitialReady() { return State().incentReady; }

void AppLovin::LoadIncent() {
  AppLovinState& s = State();
  // Doesn't wait for initialisation as PreloadInterstitial does: called too early, it ends in
  // LOADREWARDEDFAILED.
  Load(SimFormat::Rewarded, s.incentLoading, s.incentReady, "LOADEDREWARDED", "LOADREWARDEDFAILED");
}

void AppLovin::ShowRewardedInterstitial() {
  AppLovinState& s = State();
  if (!s.incentReady) {
    Deliver("DISPLAYFAILEDREWARDED");
    return;
  }
  s.incentReady = false;
  FullScreenCallbacks cb;
  cb.opened = [] { Deliver("DISPLAYEDREWARDED"); };
  // Sent as often as the network reports the reward: twice for RewardTwice, not at all for
  // CloseWithoutReward.
  cb.reward = [] { Deliver("REWARDAPPROVEDINFO"); };
  cb.closed = [] { Deliver("HIDDENREWARDED"); };
  cb.failed = [](const std::string&) { Deliver("DISPLAYFAILEDREWARDED"); };
  AdSimulation::Get().ShowFullScreen(Net(), SimFormat::Rewarded, "default", std::move(cb));
}

namespace applovin_sim {
void SendMessageFromNetwork(const std::string& message) { Deliver(message); }
float bannerX() { return State().x; }
float bannerY() { return State().y; }
// False while the first load is pending, even though ShowAd has been called.
bool bannerVisible() { return State().banner && State().banner->loaded && State().banner->visible; }
bool testAds() { return State().testAds; }
const std::string& sdkKey() { return State().sdkKey; }
}  // namespace applovin_sim

/*
 * Turns requests for ads by placement into calls on ad-network adapters, and decides when ads are
 * held back. Start leads to a fetch of the configuration; once that is applied, the adapters are
 * created, given their ids and retry settings, and initialised in turn, and until then a show
 * finds no adapter. Interstitials and rewarded videos share one templated walk, driven by two
 * tables that name what differs. stopShowingAds gates the shows other than rewarded videos, while
 * canShowAppOpenAd, cleared when a full-screen ad is shown, decides whether a focus gain brings an
 * app-open ad.
 */
#include "ad_mediation/fennock_ads.h"

#include "ad_mediation/adapters/admob_ads_controller.h"
#include "ad_mediation/adapters/applovin_ads_controller.h"
#include "ad_mediation/adapters/unity_ads_controller.h"
#include "ad_mediation/config_document.h"
#include "ad_mediation/server_communicator.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"

namespace FennockStudio {
namespace {
const std::string kError = "<color=red><b>ERROR:</b></color> ";
const std::string kSuccess = "<color=green><b>SUCCESS:</b></color> ";
const std::string kWarning = "<color=yellow><b>WARNING:</b></color> ";
const std::string kBlue = "<color=blue>";
const std::string kEnd = "</color>";

std::string At(int i) { return " at scene index " + std::to_string(i); }
// typeid on a reference to a polymorphic object gives its dynamic type, so the log names the class
// thrown, not std::exception.
std::string Full(const std::exception& e) { return QualifiedName(typeid(e)) + ": " + e.what(); }

void Error(const std::string& s) { Debug::LogError(kError + s); }
void Success(const std::string& s) { Debug::Log(kSuccess + s); }
void Warning(const std::string& s) { Debug::LogWarning(kWarning + s); }

// One shown video pays its callback at most once, whatever its network reports.
FennockAds::RewardCallback PayOnce(FennockAds::RewardCallback cb) {
  // An empty callback stays empty instead of being wrapped, so the receiver can still tell that
  // there is nothing to pay.
  if (!cb) return {};
  // The flag is shared because copies of a std::function copy its captures: with a plain bool,
  // each copy could pay once.
  auto paid = std::make_shared<bool>(false);
  return [paid, cb = std::move(cb)] {
    // The flag is set before cb runs, so a second report arriving from inside cb is refused as
    // well.
    if (*paid) return;
    *paid = true;
    cb();
  };
}
}  // namespace

// ----- lifecycle -----

void FennockAds::OnEnable() {
  // The events are static and can outlive this component, so the listener holds a Ref and tests it
  // at each call.
  Ref<FennockAds> self(this);
  auto skip = [self] {
    if (FennockAds* s = self.get()) s->SkipNextAppOpenAdShowCall();
  };
  // Both formats take the focus away while they show; clearing the flag here keeps an app-open ad
  // from following when the player comes back. The tokens are kept for OnDisable.
  interstitialShownToken_ = OnInterstitialAdShown.Join(skip);
  rewardedShownToken_ = OnRewardedAdShown.Join(skip);
}

void FennockAds::OnDisable() {
  // Subscriptions leave with the component: a destroyed copy must not be called by the events.
  if (interstitialShownToken_) OnInterstitialAdShown.Leave(interstitialShownToken_);
  if (rewardedShownToken_) OnRewardedAdShown.Leave(rewardedShownToken_);
  // Zero stands for not joined, so a second OnDisable has nothing to leave.
  interstitialShownToken_ = rewardedShownToken_ = 0;
}

void FennockAds::Start() {
  // A copy that is not the registered instance must not fetch the configuration or build a second
  // set of adapters.
  if (isDuplicate() || _instance.get() != this) return;
  StartUp();
}

void FennockAds::StartUp() {
  // Without a network nothing is fetched and no adapter is created, so rewarded videos find none
  // either. StopShowingAdsHere keeps the configured value apart, so being offline does not end up
  // in PushDocument.
  if (Application::internetReachability() == NetworkReachability::NotReachable) {
    StopShowingAdsHere();
    return;
  }
  // A stop set with the scene ends the start-up here, before the fetch, and adNetworks stays
  // empty.
  if (stopShowingAds) return;
  StartCoroutine(FetchConfiguration());
}

Routine FennockAds::FetchConfiguration() {
  NetworkIdsFetch fetch(bundleIdentifier, EnumName(platform));
  // On a desktop the reply is in by the first answer; the browser cannot wait, so frames go on.
  while (!fetch.Done()) co_await NextFrame();
  const std::string& reply = fetch.reply();
  bool applied = true;
  try {
    ConfigDocument::ApplyFetched(reply, config(), Application::version());
  } catch (const ConfigApplyError& e) {
    // No adapter until the next start; what was applied before the fault stays.
    Error("Couldn't apply the back-end configuration, no ad network is started: " + std::string(e.what()));
    applied = false;
  }
  configuredStopShowingAds_ = stopShowingAds;  // as fetched, before this device's removal
  if (!applied) co_return;
  // The order matters: AssignIds and ApplyRetrySettings loop over the adapters CacheAdNetworks
  // made, and both must be done before Init runs on them.
  CacheAdNetworks();
  AssignIds();
  ApplyRetrySettings();
  StartCoroutine(InitializeAdNetworks());
  // With this setting an app-open ad is wanted after an interstitial, so the listener that would
  // hold it back leaves. The token is zeroed so that OnDisable does not leave a second time.
  // Rewarded videos keep their listener.
  if (settings.showAppOpenAdAfterEveryInterstitial && interstitialShownToken_) {
    OnInterstitialAdShown.Leave(interstitialShownToken_);
    interstitialShownToken_ = 0;
  }
  // A stored removal is applied only after the adapters exist, because rewarded videos still need
  // them. The configured value was recorded above and is not overwritten by this call.
  if (PlayerPrefs::GetInt(REMOVE_ADS_KEY) == 1 || Stored24HrsRemoval()) StopShowingAdsHere();
}

void FennockAds::StopShowingAdsHere() {
  // Only the first call records the configured value. If it was false, the first stop stores false
  // and sets stopShowingAds to true; a second stop must not store that true as if it had been
  // configured.
  if (!configuredStopShowingAds_) configuredStopShowingAds_ = stopShowingAds;
  stopShowingAds = true;
}

void FennockAds::CacheAdNetworks() {
  Debug::Log("Trying to caching ad networks");
  auto add = [this](AdapterClass c) {
    // One adapter serves a network in all its formats: if Admob is named for a banner and again in
    // an interstitial sequence, the second mention finds the first adapter and adds nothing.
    if (c == AdapterClass::None || Find(c)) return;
    switch (c) {
      case AdapterClass::Admob: adNetworks.push_back(std::make_shared<AdmobAdsController>()); break;
      case AdapterClass::Applovin: adNetworks.push_back(std::make_shared<ApplovinAdsController>()); break;
      case AdapterClass::Unity: adNetworks.push_back(std::make_shared<UnityAdsController>()); break;
      case AdapterClass::None: break;
    }
  };
  // Maps the different network enums to one adapter class by value. The requires tests let the
  // same lambda compile for an enum without an Applovin or Unity enumerator; a value that matches
  // none gives None, which add ignores.
  auto cls = [](auto v) {
    using E = decltype(v);
    const int n = static_cast<int>(v);
    if (n == static_cast<int>(E::Admob)) return AdapterClass::Admob;
    if constexpr (requires { E::Applovin; })
      if (n == static_cast<int>(E::Applovin)) return AdapterClass::Applovin;
    if constexpr (requires { E::Unity; })
      if (n == static_cast<int>(E::Unity)) return AdapterClass::Unity;
    return AdapterClass::None;
  };
  // Adapters are added in order of first mention, the app-open network first, and
  // InitializeAdNetworks starts them in that same order.
  add(cls(appOpenAd));
  for (const Placement& p : placements) {
    add(cls(p.bannerAd));
    for (auto v : p.interstitialAdSequence) add(cls(v));
    add(cls(p.failOverInterstitialAd));
    for (auto v : p.rewardedVideoAdSequence) add(cls(v));
    add(cls(p.failOverRewardedAd));
    add(cls(p.mrecAd));
  }
}

void FennockAds::AssignIds() {
  // Each adapter class has its own id fields, so the concrete type is found by cast. A new adapter
  // class needs a branch here as well as in CacheAdNetworks and Find.
  for (auto& a : adNetworks) {
    if (auto* m = dynamic_cast<AdmobAdsController*>(a.get())) {
      m->bannerId = adIds.admobBannerId;
      m->interstitialId = adIds.admobInterstitialId;
      m->rewardedVideoId = adIds.admobRewardedVideoId;
      m->appOpenAdId = adIds.admobAppOpenId;
      m->mrecId = adIds.admobMrecId;
      m->isTestMode = useTestAds;
    } else if (auto* u = dynamic_cast<UnityAdsController*>(a.get())) {
      u->gameId = adIds.unityAdsGameId;
      u->interstitialPlacementId = adIds.unityAdsInterstitialPlacementId;
      u->rewardedVideoPlacementId = adIds.unityAdsRewardedPlacementId;
      u->isTestMode = useTestAds;
    } else if (auto* l = dynamic_cast<ApplovinAdsController*>(a.get())) {
      l->SDK_KEY = adIds.applovinSdkKey;
      l->isTestMode = useTestAds;
    }
  }
}

void FennockAds::ApplyRetrySettings() {
  for (auto& a : adNetworks) {
    a->recheckAfterLoadFailed = settings.retryAfterFailingToLoadAd;
    a->maxRecheckCount = settings.maxRetryCount;
    a->recheckInterval = settings.retryInterval;
  }
}

Routine FennockAds::InitializeAdNetworks() {
  Debug::Log("Initialization Start... ");
  // The loop is suspended between adapters, so it walks a copy: the iterators stay valid and the
  // adapters alive even if adNetworks changes in the meantime.
  const auto networks = adNetworks;
  for (const auto& a : networks) {
    Debug::Log("Initializing Network: " + a->TypeName());
    // A failing Init is logged and the next network still gets its turn. The failed adapter stays
    // in adNetworks, so Find goes on returning it.
    try {
      a->Init();
    } catch (const std::exception& e) {
      Error("Exception Occured during initializing ad " + kBlue + a->TypeName() + kEnd + ". Exeption: " + Full(e));
    }
    // With three adapters, Init runs at about 0, 0.5 and 1 s; the wait also follows a failed Init.
    co_await WaitForSeconds(0.5f);
  }
}

// ----- adapters and placements -----

AdNetworkBase* FennockAds::Find(AdapterClass c) const {
  // The returned pointer is borrowed: adNetworks owns the adapter. CacheAdNetworks relies on the
  // nullptr to learn that a class has not been created yet.
  for (const auto& a : adNetworks) {
    AdNetworkBase* p = a.get();
    if ((c == AdapterClass::Admob && dynamic_cast<AdmobAdsController*>(p)) ||
        (c == AdapterClass::Applovin && dynamic_cast<ApplovinAdsController*>(p)) ||
        (c == AdapterClass::Unity && dynamic_cast<UnityAdsController*>(p)))
      return p;
  }
  return nullptr;
}

// The overloads let templated code pick the lookup by the enum's type alone. A value without a
// branch gives nullptr, the same answer as for a network whose adapter was not created.
AdNetworkBase* FennockAds::AdapterFor(BannerAdNetwork v) const {
  return v == BannerAdNetwork::Admob      ? Find(AdapterClass::Admob)
         : v == BannerAdNetwork::Applovin ? Find(AdapterClass::Applovin)
                                          : nullptr;
}
AdNetworkBase* FennockAds::AdapterFor(InterstitialAdNetwork v) const {
  switch (v) {
    case InterstitialAdNetwork::Admob: return Find(AdapterClass::Admob);
    case InterstitialAdNetwork::Applovin: return Find(AdapterClass::Applovin);
    case InterstitialAdNetwork::Unity: return Find(AdapterClass::Unity);
    default: return nullptr;
  }
}
AdNetworkBase* FennockAds::AdapterFor(RewardedVideoAdNetwork v) const {
  switch (v) {
    case RewardedVideoAdNetwork::Admob: return Find(AdapterClass::Admob);
    case RewardedVideoAdNetwork::Applovin: return Find(AdapterClass::Applovin);
    case RewardedVideoAdNetwork::Unity: return Find(AdapterClass::Unity);
    default: return nullptr;
  }
}
AdNetworkBase* FennockAds::AdapterFor(AppOpenAdNetwork v) const {
  return v == AppOpenAdNetwork::Admob ? Find(AdapterClass::Admob) : nullptr;
}
AdNetworkBase* FennockAds::AdapterFor(MRECAdNetwork v) const {
  return v == MRECAdNetwork::Admob ? Find(AdapterClass::Admob) : nullptr;
}

bool FennockAds::InRange(int i) const { return i >= 0 && static_cast<size_t>(i) < placements.size(); }

// When two placements carry the same name the first one wins. The -1 for an unknown name fails
// InRange, so it can be passed on to the index calls.
int FennockAds::IndexOf(PlacementName n) const {
  for (size_t i = 0; i < placements.size(); ++i)
    if (placements[i].name == n) return static_cast<int>(i);
  return -1;
}

// ----- banner -----

void FennockAds::ShowBanner(int i) {
  if (stopShowingAds || !InRange(i)) return;
  // Copied, so that the settings stay valid through the adapter's call even if placements changes
  // during it.
  const Placement p = placements[static_cast<size_t>(i)];
  AdNetworkBase* a = AdapterFor(p.bannerAd);
  if (!a) {
    Error("Couldn't find banner ad network " + kBlue + EnumName(p.bannerAd) + kEnd + At(i));
    return;
  }
  Success("Showing banner ad " + kBlue + a->TypeName() + kEnd + At(i));
  try {
    a->ShowBanner(i, p.bannerAdSize, p.bannerAdPosition, p.allowBannerCollabsible);
  } catch (const std::exception& e) {
    Error("Exception Occured during showing banner ad network " + kBlue + a->TypeName() + kEnd +
          ". Exeption: " + Full(e));
  }
}

// Does not test stopShowingAds: HideAllAds sets that flag first and then relies on this call to
// take the banners down.
void FennockAds::HideBanner(int i) {
  if (!InRange(i)) return;
  const BannerAdNetwork v = placements[static_cast<size_t>(i)].bannerAd;
  AdNetworkBase* a = AdapterFor(v);
  if (!a) {
    Error("Couldn't find banner ad network " + kBlue + EnumName(v) + kEnd + At(i));
    return;
  }
  Success("Hiding banner ad " + kBlue + a->TypeName() + kEnd + At(i));
  a->HideBanner(i);
}

void FennockAds::DestroyBanner(int i) {
  if (!InRange(i)) return;
  const BannerAdNetwork v = placements[static_cast<size_t>(i)].bannerAd;
  AdNetworkBase* a = AdapterFor(v);
  if (!a) {
    Error("Couldn't find banner ad network " + kBlue + EnumName(v) + kEnd + At(i));
    return;
  }
  Success("Destroying banner ad " + kBlue + a->TypeName() + kEnd + At(i));
  a->DestroyBanner(i);
}

// ----- interstitial and rewarded video -----

namespace {
// What the interstitial and the rewarded-video walks differ in: the placement's networks and the
// shared round-robin counter, the adapter's calls for the format, the event raised after a show and
// the words of the format's log lines.
template <class Network>
struct FullScreenFormat {
  // Pointers to members let one walk read either format's fields: p.*f.sequence is the
  // interstitial list with kInterstitial and the rewarded list with kRewardedVideo.
  std::vector<Network> Placement::*sequence;
  Network Placement::*failover;
  int FennockAds::*counter;
  bool (AdNetworkBase::*isLoaded)();
  void (AdNetworkBase::*load)();
  // Asks the adapter to show, with the reward callback when the format pays one.
  void (*show)(AdNetworkBase& a, FennockAds::RewardCallback onReward, bool failover);
  AdEvent* shown;
  std::string name;         // "Couldn't find / Couldn't load / Showing <name> ad"
  std::string errorName;    // "Exception Occured during showing / loading <errorName> ad network"
  std::string loadingName;  // "Loading <loadingName> Network: "
};

// An interstitial pays nothing, so its show drops the callback and the failover flag.
const FullScreenFormat<InterstitialAdNetwork> kInterstitial{
    .sequence = &Placement::interstitialAdSequence,
    .failover = &Placement::failOverInterstitialAd,
    .counter = &FennockAds::roundRobinInterstitialAdIndex,
    .isLoaded = &AdNetworkBase::IsInterstitialLoaded,
    .load = &AdNetworkBase::LoadInterstitial,
    .show = [](AdNetworkBase& a, FennockAds::RewardCallback, bool) { a.ShowInterstitial(); },
    .shown = &FennockAds::OnInterstitialAdShown,
    .name = "interstitial",
    .errorName = "interstitial",
    .loadingName = "Interstitial",
};

const FullScreenFormat<RewardedVideoAdNetwork> kRewardedVideo{
    .sequence = &Placement::rewardedVideoAdSequence,
    .failover = &Placement::failOverRewardedAd,
    .counter = &FennockAds::roundRobinRewardedVideoAdIndex,
    .isLoaded = &AdNetworkBase::IsRewardedVideoLoaded,
    .load = &AdNetworkBase::LoadRewardedVideo,
    .show =
        [](AdNetworkBase& a, FennockAds::RewardCallback onReward, bool failover) {
          // The sequence pays the caller or, when the caller gave no callback, whoever listens to
          // OnRewardedVideoComplete now; the failover pays the caller's callback only.
          if (!onReward && !failover) onReward = FennockAds::OnRewardedVideoComplete.Snapshot();
          // The wrapper goes on after the payee is chosen, so a snapshot of listeners is also paid
          // at most once per shown video.
          a.ShowRewardedVideo(PayOnce(std::move(onReward)));
        },
    .shown = &FennockAds::OnRewardedAdShown,
    .name = "rewarded video",
    .errorName = "rewarded",
    .loadingName = "Rewarded",
};

// Walks a placement's sequence by the mechanism; tryOne(v) shows through network v and returns true
// when that network had an ad. Round-robin reads one entry at the shared counter: a counter left
// beyond a shorter sequence starts it over, and an empty sequence goes straight to the failover.
template <class Network, class Try>
bool WalkSequence(AdShowMechanism mechanism, const std::vector<Network>& seq, int& counter, Try&& tryOne) {
  // Other mechanisms start at the first entry on every show, so the order of the sequence is a
  // priority: with Admob then Unity, Unity is asked only when Admob has no ad.
  if (mechanism != AdShowMechanism::RoundRobin) {
    for (Network v : seq)
      if (tryOne(v)) return true;
    return false;
  }
  if (seq.empty()) return false;
  // A counter of 2 left by a three-network placement lies beyond a two-network sequence and
  // becomes 0 before it is used as an index.
  if (counter < 0 || static_cast<size_t>(counter) >= seq.size()) counter = 0;
  const bool handled = tryOne(seq[static_cast<size_t>(counter)]);
  // The counter moves on even when the network had no ad, so the next show asks another one. With
  // three entries, 2 becomes 3 and wraps to 0.
  if (static_cast<size_t>(++counter) >= seq.size()) counter = 0;
  return handled;
}

// A placement is ready when a network of its sequence, or else its failover, has an ad loaded,
// whatever the mechanism.
template <class Network, class Ready>
bool AnyReady(const std::vector<Network>& seq, Network failover, Ready&& ready) {
  for (Network v : seq)
    if (ready(v)) return true;
  // A failover without an adapter is simply not ready, since the caller's test checks the adapter
  // pointer first.
  return ready(failover);
}

// One show through adapter a. An adapter's error ends the step without the event.
template <class Network>
void ShowStep(const FullScreenFormat<Network>& f, AdNetworkBase& a, int i, bool failover,
              FennockAds::RewardCallback onReward) {
  Success("Showing " + std::string(failover ? "failover " : "") + f.name + " ad " + kBlue + a.TypeName() + kEnd +
          At(i));
  try {
    f.show(a, std::move(onReward), failover);
  } catch (const std::exception& e) {
    Error("Exception Occured during showing " + f.errorName + " ad network " + kBlue + a.TypeName() + kEnd +
          ". Exeption: " + Full(e));
    return;
  }
  // Reaches the listener joined in OnEnable, which clears canShowAppOpenAd; after an adapter's
  // error the flag is left alone.
  f.shown->Raise();
}
}  // namespace

template <class Format>
void FennockAds::ShowFullScreen(const Format& f, int i, const RewardCallback& onReward) {
  if (!InRange(i)) return;
  // Copied because the walk runs over this placement's sequence while adapters and event listeners
  // are called, and any of them might change placements.
  const Placement p = placements[static_cast<size_t>(i)];
  // Tries one network of the sequence; true when it had an ad to show.
  auto tryOne = [&](auto v) {
    AdNetworkBase* a = AdapterFor(v);
    if (!a) {
      Error("Couldn't find " + f.name + " ad network " + kBlue + EnumName(v) + kEnd + At(i));
      return false;
    }
    if ((a->*f.isLoaded)()) {
      ShowStep(f, *a, i, false, onReward);
      // Also true when the adapter threw inside ShowStep: the show counts as handled, and neither
      // another network nor the failover is tried.
      return true;
    }
    Warning("Couldn't load " + f.name + " ad network " + kBlue + a->TypeName() + kEnd + At(i) +
            ". Trying for another network");
    return false;
  };
  // The failover is reached only when the walk found no ad. In round-robin over two networks with
  // the counter at 1, only the second is asked; if it has no ad, the counter returns to 0 and the
  // failover is next.
  if (WalkSequence(adShowMechanism, p.*f.sequence, this->*f.counter, tryOne)) return;
  AdNetworkBase* failover = AdapterFor(p.*f.failover);
  // A missing or unready failover ends the request without a log line, and the reward callback is
  // not called.
  if (!failover || !(failover->*f.isLoaded)()) return;
  ShowStep(f, *failover, i, true, onReward);
}

template <class Format>
bool FennockAds::IsFullScreenLoaded(const Format& f, int i) {
  if (!InRange(i)) {
    Error("Scene/Placeholder not found! " + kBlue);
    return false;
  }
  const Placement& p = placements[static_cast<size_t>(i)];
  return AnyReady(p.*f.sequence, p.*f.failover, [this, &f](auto v) {
    AdNetworkBase* a = AdapterFor(v);
    return a && (a->*f.isLoaded)();
  });
}

template <class Format>
void FennockAds::LoadFullScreen(const Format& f) {
  // Goes over the created adapters, not the placements, so one made only for another format is
  // asked to load too. The copy keeps the loop valid if adNetworks changes during a load.
  const auto networks = adNetworks;
  for (const auto& a : networks) {
    try {
      // An adapter that already holds an ad is left alone. The form a.get() is needed because
      // std::shared_ptr has no ->* operator.
      if ((a.get()->*f.isLoaded)()) continue;
      Debug::Log("Loading " + f.loadingName + " Network: " + a->TypeName());
      (a.get()->*f.load)();
    } catch (const std::exception& e) {
      Error("Exception Occured during loading " + f.errorName + " ad network " + kBlue + a->TypeName() + kEnd +
            ". Exeption: " + Full(e));
    }
  }
}

void FennockAds::ShowInterstitial(int i) {
  // The gate sits here and not in ShowFullScreen, because rewarded videos share that walk and must
  // pass it.
  if (stopShowingAds) return;
  ShowFullScreen(kInterstitial, i, {});
}
// Answers from the adapters alone, without looking at stopShowingAds, so it can be true while
// ShowInterstitial shows nothing.
bool FennockAds::IsInterstitialLoaded(int i) { return IsFullScreenLoaded(kInterstitial, i); }
void FennockAds::LoadInterstitial() { LoadFullScreen(kInterstitial); }

// Rewarded videos show even after ads were removed.
void FennockAds::ShowRewardedVideo(int i, RewardCallback onReward) { ShowFullScreen(kRewardedVideo, i, onReward); }
bool FennockAds::IsRewardedVideoLoaded(int i) { return IsFullScreenLoaded(kRewardedVideo, i); }
void FennockAds::LoadRewardedVideo() { LoadFullScreen(kRewardedVideo); }

// ----- app-open ad -----

void FennockAds::ShowAppOpenAd() {
  // OnApplicationFocus calls this on a focus gain. It asks the single configured network, with
  // neither a sequence nor a failover.
  if (stopShowingAds) return;
  AdNetworkBase* a = AdapterFor(appOpenAd);
  if (!a) {
    Error("Couldn't find app-open ad network " + kBlue + EnumName(appOpenAd) + kEnd);
    return;
  }
  try {
    if (!a->IsAppOpenAdLoaded()) {
      Warning("Couldn't load app-open ad network " + kBlue + a->TypeName() + kEnd + ". Trying for another network");
      return;
    }
    Success("Showing app-open ad " + kBlue + a->TypeName() + kEnd);
    a->ShowAppOpenAd();
  } catch (const std::exception& e) {
    Error("Exception Occured during showing app-open ad network " + kBlue + a->TypeName() + kEnd +
          ". Exeption: " + Full(e));
  }
}

// ----- medium rectangle -----

void FennockAds::ShowMREC(int i) {
  if (stopShowingAds || !InRange(i)) return;
  const Placement p = placements[static_cast<size_t>(i)];
  AdNetworkBase* a = AdapterFor(p.mrecAd);
  if (!a) {
    Error("Couldn't find MREC ad network " + kBlue + EnumName(p.mrecAd) + kEnd + At(i));
    return;
  }
  Success("Showing MREC ad " + kBlue + a->TypeName() + kEnd + At(i));
  try {
    a->ShowMREC(p.mrecAdPosition);
  } catch (const std::exception& e) {
    Error("Exception Occured during showing MREC ad network " + kBlue + a->TypeName() + kEnd +
          ". Exeption: " + Full(e));
  }
}

// The index only selects the adapter, whose HideMREC takes no placement: hiding through one
// placement also hides the rectangle shown through another on the same network.
void FennockAds::HideMREC(int i) {
  if (!InRange(i)) return;
  const MRECAdNetwork v = placements[static_cast<size_t>(i)].mrecAd;
  AdNetworkBase* a = AdapterFor(v);
  if (!a) {
    Error("Couldn't find MREC ad network " + kBlue + EnumName(v) + kEnd + At(i));
    return;
  }
  Success("Hiding MREC ad " + kBlue + a->TypeName() + kEnd + At(i));
  a->HideMREC();
}

void FennockAds::DestroyMREC(int i) {
  if (!InRange(i)) return;
  const MRECAdNetwork v = placements[static_cast<size_t>(i)].mrecAd;
  AdNetworkBase* a = AdapterFor(v);
  if (!a) {
    Error("Couldn't find MREC ad network " + kBlue + EnumName(v) + kEnd + At(i));
    return;
  }
  Success("Destroying MREC ad " + kBlue + a->TypeName() + kEnd + At(i));
  a->DestroyMREC();
}

// ----- by name -----

void FennockAds::ShowBanner(PlacementName n) {
  // An unknown name ends here without a log line.
  if (int i = IndexOf(n); i >= 0) ShowBanner(i);
}
void FennockAds::HideBanner(PlacementName n) {
  if (int i = IndexOf(n); i >= 0) HideBanner(i);
}
void FennockAds::DestroyBanner(PlacementName n) {
  if (int i = IndexOf(n); i >= 0) DestroyBanner(i);
}
void FennockAds::ShowInterstitial(PlacementName n) {
  if (int i = IndexOf(n); i >= 0) ShowInterstitial(i);
}
// Passes -1 on for an unknown name, unlike the show calls, so that the index version logs the
// placeholder line and answers false.
bool FennockAds::IsInterstitialLoaded(PlacementName n) { return IsInterstitialLoaded(IndexOf(n)); }
void FennockAds::ShowRewardedVideo(PlacementName n, RewardCallback cb) {
  if (int i = IndexOf(n); i >= 0) ShowRewardedVideo(i, std::move(cb));
}
bool FennockAds::IsRewardedVideoLoaded(PlacementName n) { return IsRewardedVideoLoaded(IndexOf(n)); }
void FennockAds::ShowMREC(PlacementName n) {
  if (int i = IndexOf(n); i >= 0) ShowMREC(i);
}
void FennockAds::HideMREC(PlacementName n) {
  if (int i = IndexOf(n); i >= 0) HideMREC(i);
}
void FennockAds::DestroyMREC(PlacementName n) {
  if (int i = IndexOf(n); i >= 0) DestroyMREC(i);
}

// ----- switches -----

void FennockAds::HideAllAds(AdRemoval removal) {
  // Set before anything is hidden, so that no gated show can start in between; HideBanner and
  // DestroyMREC do not test the flag and still work.
  StopShowingAdsHere();
  // Placements without a banner are skipped because HideBanner would log an error for each of
  // them.
  for (size_t i = 0; i < placements.size(); ++i)
    if (placements[i].bannerAd != BannerAdNetwork::None) HideBanner(static_cast<int>(i));
  // The adapter keeps one MREC for the whole app: the first placement with its network reaches it.
  for (size_t i = 0; i < placements.size(); ++i)
    if (AdapterFor(placements[i].mrecAd)) {
      DestroyMREC(static_cast<int>(i));
      break;
    }
  // Returns before the permanent key is written, so a 24-hour removal leaves REMOVE_ADS_KEY as it
  // was.
  if (removal == AdRemoval::For24Hrs) {
    Store24HrsRemoval(true);
    return;
  }
  PlayerPrefs::SetInt(REMOVE_ADS_KEY, 1);
  PlayerPrefs::Save();
}

void FennockAds::Store24HrsRemoval(bool on) {
  PlayerPrefs::SetInt(REMOVE_ADS_24HRS_KEY, on ? 1 : 0);
  PlayerPrefs::Save();
}

bool FennockAds::Stored24HrsRemoval() { return PlayerPrefs::GetInt(REMOVE_ADS_24HRS_KEY) == 1; }

// Holds for one focus gain only: OnApplicationFocus sets the flag again once it has tested it.
void FennockAds::SkipNextAppOpenAdShowCall() { canShowAppOpenAd = false; }

void FennockAds::OnApplicationFocus(bool hasFocus) {
  Debug::Log(std::string("App focus state changed to : ") + (hasFocus ? "True" : "False"));
  if (hasFocus) {
    // Tested before it is set again, so a skip uses up exactly this gain. The flag starts false:
    // the first gain shows no ad and arms it, and the second one shows an ad unless something
    // cleared the flag in between.
    if (canShowAppOpenAd) ShowAppOpenAd();
    canShowAppOpenAd = true;
  } else if (Input::touchScreenKeyboardVisible()) {
    canShowAppOpenAd = false;
  }
}

std::string FennockAds::PushDocument() const {
  // A copy, so that putting the configured value back does not switch ads on again on this device.
  MediationConfig pushed = config();
  // If false was fetched and the player then removed ads, stopShowingAds is true here but false is
  // pushed. With nothing recorded yet, the current value is still the configured one.
  pushed.stopShowingAds = configuredStopShowingAds_.value_or(stopShowingAds);
  return ConfigDocument::ToPushDocument(pushed);
}

std::string FennockAds::SyncApp() { return ServerCommunicator::SyncAppWithServer(PushDocument()); }

}  // namespace FennockStudio

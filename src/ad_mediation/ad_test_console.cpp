/*
 * Drives the ad service by hand from a text field and a drop-down. Operations on a placement go
 * through Call, which finds the service, lets Typed turn the text into an index or a name, and
 * runs the matching one of two lambdas. Loading a rewarded video and showing the app-open ad take
 * no placement and go straight to the service. The service is looked up again on each action, so a
 * missing one is tolerated.
 */
#include "ad_mediation/ad_test_console.h"

#include <algorithm>
#include <charconv>

#include "ad_mediation/fennock_ads.h"
#include "platform/core/log.h"

using namespace FennockStudio;

void Demo::Start() {
  if (Dropdown* d = adShowMechanismDropdown.get()) {
    // The order must follow the numeric values of AdShowMechanism, because the handler casts the
    // chosen value straight to the enum.
    d->options = {EnumName(AdShowMechanism::Priority), EnumName(AdShowMechanism::RoundRobin)};
    d->onValueChanged.push_back([](int v) {
      FennockAds* ads = FennockAds::Instance();
      if (!ads) return;
      ads->adShowMechanism = static_cast<AdShowMechanism>(v);
      Debug::Log(EnumName(ads->adShowMechanism));
    });
  }
}

std::optional<Demo::Target> Demo::Typed() const {
  const InputField* field = sceneIndexInput.get();
  const std::string text = field ? field->text : "";
  Target t;
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number: "3" gives index 3, while "3a" stops early and is tried as a
  // name. "-1" also parses, and Call then warns about it.
  if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) {
    t.index = v;
    return t;
  }
  const auto& names = EnumNames<PlacementName>::names;
  for (size_t i = 0; i < std::size(names); ++i)
    if (text == names[i]) {
      // The position in the names table is taken as the enum value, so the table must follow the
      // enumerators, counted from 0.
      t.name = static_cast<PlacementName>(i);
      return t;
    }
  Debug::LogWarning("Ad console: \"" + text + "\" is neither a placement index nor a placement name");
  return std::nullopt;
}

template <class ByIndex, class ByName>
void Demo::Call(const char* what, ByIndex byIndex, ByName byName) {
  FennockAds* ads = FennockAds::Instance();
  if (!ads) {
    Debug::LogWarning(std::string("Ad console: no ad service for ") + what);
    return;
  }
  const auto t = Typed();
  if (!t) return;
  // The service skips an unknown placement quietly; the console says so.
  const auto& placements = ads->placements;
  // Typed fills exactly one of index and name, so without an index the name can be read below.
  if (t->index) {
    if (*t->index < 0 || *t->index >= static_cast<int>(placements.size()))
      Debug::LogWarning("Ad console: no placement at index " + std::to_string(*t->index) + " for " + what);
    // The call is made even after the warning, so that the service's own handling of a bad index
    // can be tried from here.
    byIndex(*ads, *t->index);
    return;
  }
  if (std::none_of(placements.begin(), placements.end(), [&](const Placement& p) { return p.name == *t->name; }))
    Debug::LogWarning("Ad console: no placement named " + EnumName(*t->name) + " for " + what);
  byName(*ads, *t->name);
}

void Demo::ShowBanner() {
  Call(
      "ShowBanner", [](FennockAds& a, int i) { a.ShowBanner(i); },
      [](FennockAds& a, PlacementName n) { a.ShowBanner(n); });
}
void Demo::HideBanner() {
  Call(
      "HideBanner", [](FennockAds& a, int i) { a.HideBanner(i); },
      [](FennockAds& a, PlacementName n) { a.HideBanner(n); });
}
void Demo::DestroyBanner() {
  Call(
      "DestroyBanner", [](FennockAds& a, int i) { a.DestroyBanner(i); },
      [](FennockAds& a, PlacementName n) { a.DestroyBanner(n); });
}
void Demo::ShowInterstitial() {
  Call(
      "ShowInterstitial", [](FennockAds& a, int i) { a.ShowInterstitial(i); },
      [](FennockAds& a, PlacementName n) { a.ShowInterstitial(n); });
}
void Demo::ShowRewarded() {
  // This reward only writes to the log; the line shows that the service ran the callback.
  auto paid = [] { Debug::Log("Rewarded Video Completed! Here is the Reward!"); };
  Call(
      "ShowRewarded", [paid](FennockAds& a, int i) { a.ShowRewardedVideo(i, paid); },
      [paid](FennockAds& a, PlacementName n) { a.ShowRewardedVideo(n, paid); });
}
void Demo::ShowMREC() {
  Call(
      "ShowMREC", [](FennockAds& a, int i) { a.ShowMREC(i); }, [](FennockAds& a, PlacementName n) { a.ShowMREC(n); });
}
void Demo::HideMREC() {
  Call(
      "HideMREC", [](FennockAds& a, int i) { a.HideMREC(i); }, [](FennockAds& a, PlacementName n) { a.HideMREC(n); });
}
void Demo::DestroyMREC() {
  Call(
      "DestroyMREC", [](FennockAds& a, int i) { a.DestroyMREC(i); },
      [](FennockAds& a, PlacementName n) { a.DestroyMREC(n); });
}

// Does nothing when there is no service, without the warning that Call gives.
void Demo::LoadRewarded() {
  if (FennockAds* ads = FennockAds::Instance()) ads->LoadRewardedVideo();
}

void Demo::ShowAppOpen() {
  if (FennockAds* ads = FennockAds::Instance()) ads->ShowAppOpenAd();
}

// Reads the same field as the ad buttons, but passes its text on unparsed as the scene to load.
void Demo::LoadScene() {
  const InputField* field = sceneIndexInput.get();
  SceneManager::LoadScene(field ? field->text : "");
}

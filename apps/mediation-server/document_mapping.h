// How a pushed configuration becomes the document the app fetches.
//
//   push "stopShowingAds"                       -> "hide_ads" 1 or 0
//   push "stopShowingAdsVersion"                -> "serving_affected_version": the app version the
//                                                  hide rule is for, a decimal text such as "1.4";
//                                                  absent or null: "0" (every version)
//   push "adShowMechanism"                      -> "ad_show_mechanism"
//   push "appOpenAd"                            -> "app_open_ad"
//   push settings.showAppOpenAdAfterEveryInterstitial -> "app_open_after_inter_status" 1 or 0
//   push "placements"[k]                        -> "scenes"[k] (name, banner_ad, banner_ad_size,
//                                                  banner_ad_position, interstitial_sequence,
//                                                  failover_interstitial, rewarded_sequence,
//                                                  failover_rewarded, mrec_ad, mrec_ad_position)
//   push "adIds"                                -> "ids" by network (Admob, Unity, Applovin,
//                                                  Facebook, Chartboost)
// Kept but not served: appName, appleId, useTestAds, the collapsible flag, the retry settings,
// facebookMrecId. Enumeration values pass through as pushed (a member name in any letter case, or
// the number of a member).
//
// Every member the app's configuration has is checked, served or not, and every fault is named with
// its field, so that the console can show each refusal beside its input; a push and a console save
// go through the same check (MapPush).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace mediation {

using Json = nlohmann::ordered_json;

// A push document the back end cannot take, with the member at fault.
class MappingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One refusal: the field as a path into the push document ("placements[1].interstitialAdSequence[0]",
// "" for the document as a whole) and what is wrong with it.
struct FieldFault {
  std::string field;
  std::string message;
  // "'field' message", or the message alone for the whole document.
  std::string text() const;
  bool operator==(const FieldFault&) const = default;
};
using FieldFaults = std::vector<FieldFault>;
// As a reply names them: [{"field": ..., "message": ...}].
Json FaultsJson(const FieldFaults& faults);

struct AppKey {
  std::string bundleId;
  std::string platform;  // "Google" or "Apple"
  bool operator==(const AppKey&) const = default;
};

// A push document checked and mapped: the app it is for and its fetch document when `faults` is empty.
struct PushMapping {
  AppKey key;
  Json fetch;
  FieldFaults faults;
  bool ok() const { return faults.empty(); }
};
PushMapping MapPush(const Json& push);

// The app a push is for; throws MappingError.
AppKey KeyOfPush(const Json& push);
// The canonical platform name of a request value ("google" -> "Google"), or "" when unknown.
std::string CanonicalPlatform(const std::string& value);
// The fetch document for a push; throws MappingError naming the first fault.
Json FetchDocumentFromPush(const Json& push);

// The member names of each enumeration the push document uses, by its name ("BannerAdNetwork": the
// names in value order), for the console's choices.
Json EnumerationNames();

}  // namespace mediation

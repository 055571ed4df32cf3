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
// facebookMrecId. Enumeration values pass through as the pushed member names.
#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace mediation {

using Json = nlohmann::ordered_json;

// A push document the back end cannot take, with the member at fault.
class MappingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AppKey {
  std::string bundleId;
  std::string platform;  // "Google" or "Apple"
};

// The app a push is for; throws MappingError.
AppKey KeyOfPush(const Json& push);
// The canonical platform name of a request value ("google" -> "Google"), or "" when unknown.
std::string CanonicalPlatform(const std::string& value);
// The fetch document for a push; throws MappingError.
Json FetchDocumentFromPush(const Json& push);

}  // namespace mediation

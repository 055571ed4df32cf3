#include "document_mapping.h"

#include <cctype>

namespace mediation {
namespace {

bool EqualsNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

const Json* Member(const Json& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() || it->is_null() ? nullptr : &*it;
}

// An enumeration value as the app reads it: a member name, or the decimal text of a number.
std::string EnumText(const Json& o, const char* key, const std::string& at, const char* fallback) {
  const Json* v = Member(o, key);
  if (!v) return fallback;
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number_integer()) return std::to_string(v->get<long long>());
  throw MappingError("'" + at + key + "' must be a member name");
}

bool Flag(const Json& o, const char* key, const std::string& at) {
  const Json* v = Member(o, key);
  if (!v) return false;
  if (!v->is_boolean()) throw MappingError("'" + at + key + "' must be true or false");
  return v->get<bool>();
}

Json Sequence(const Json& o, const char* key, const std::string& at) {
  Json out = Json::array();
  const Json* v = Member(o, key);
  if (!v) return out;
  if (!v->is_array()) throw MappingError("'" + at + key + "' must be an array");
  for (size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    if (e.is_string()) out.push_back(e.get<std::string>());
    else if (e.is_number_integer()) out.push_back(std::to_string(e.get<long long>()));
    else throw MappingError("'" + at + key + "[" + std::to_string(i) + "]' must be a member name");
  }
  return out;
}

// "stopShowingAdsVersion": the app version the hide rule is for, as a decimal text ("1.4"); the
// app reads it as a number and compares it as text, so "1.4.2", "" or a JSON number cannot be served.
std::string HideVersion(const Json& push) {
  const Json* v = Member(push, "stopShowingAdsVersion");
  if (!v) return "0";
  if (!v->is_string()) throw MappingError("'stopShowingAdsVersion' must be a text such as \"1.4\"");
  const std::string& t = v->get_ref<const std::string&>();
  size_t i = 0, digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  bool ok = digits > 0 && t.size() <= 32;
  if (ok && i < t.size()) {
    ok = t[i] == '.';
    size_t fraction = 0;
    for (++i; ok && i < t.size(); ++i, ++fraction) ok = t[i] >= '0' && t[i] <= '9';
    ok = ok && fraction > 0;
  }
  if (!ok) throw MappingError("'stopShowingAdsVersion' must be a decimal version such as \"1.4\" (\"0\": every version)");
  return t;
}

std::string Id(const Json* ids, const char* key) {
  if (!ids) return "";
  const Json* v = Member(*ids, key);
  if (!v) return "";
  if (!v->is_string()) throw MappingError(std::string("'adIds.") + key + "' must be a text");
  return v->get<std::string>();
}
}  // namespace

std::string CanonicalPlatform(const std::string& value) {
  if (EqualsNoCase(value, "Google") || value == "0") return "Google";
  if (EqualsNoCase(value, "Apple") || value == "1") return "Apple";
  return "";
}

AppKey KeyOfPush(const Json& push) {
  if (!push.is_object()) throw MappingError("the document must be a JSON object");
  const Json* b = Member(push, "bundleIdentifier");
  if (!b || !b->is_string() || b->get<std::string>().empty()) throw MappingError("'bundleIdentifier' must be a non-empty text");
  const Json* p = Member(push, "platform");
  std::string platform;
  if (p && p->is_string()) platform = CanonicalPlatform(p->get<std::string>());
  else if (p && p->is_number_integer()) platform = CanonicalPlatform(std::to_string(p->get<long long>()));
  if (platform.empty()) throw MappingError("'platform' must be Google or Apple");
  return {b->get<std::string>(), platform};
}

Json FetchDocumentFromPush(const Json& push) {
  KeyOfPush(push);
  Json f = Json::object();
  f["hide_ads"] = Flag(push, "stopShowingAds", "") ? 1 : 0;
  f["serving_affected_version"] = HideVersion(push);
  f["ad_show_mechanism"] = EnumText(push, "adShowMechanism", "", "Priority");
  f["app_open_ad"] = EnumText(push, "appOpenAd", "", "None");
  bool appOpenAfterInter = false;
  if (const Json* s = Member(push, "settings")) {
    if (!s->is_object()) throw MappingError("'settings' must be an object");
    appOpenAfterInter = Flag(*s, "showAppOpenAdAfterEveryInterstitial", "settings.");
  }
  f["app_open_after_inter_status"] = appOpenAfterInter ? 1 : 0;

  Json scenes = Json::array();
  if (const Json* ps = Member(push, "placements")) {
    if (!ps->is_array()) throw MappingError("'placements' must be an array");
    for (size_t k = 0; k < ps->size(); ++k) {
      const Json& p = (*ps)[k];
      const std::string at = "placements[" + std::to_string(k) + "].";
      if (!p.is_object()) throw MappingError("'" + at.substr(0, at.size() - 1) + "' must be an object");
      Json s = Json::object();
      s["name"] = EnumText(p, "name", at, "Splash");
      s["banner_ad"] = EnumText(p, "bannerAd", at, "None");
      s["banner_ad_size"] = EnumText(p, "bannerAdSize", at, "StandardBanner");
      s["banner_ad_position"] = EnumText(p, "bannerAdPosition", at, "Top");
      s["interstitial_sequence"] = Sequence(p, "interstitialAdSequence", at);
      s["failover_interstitial"] = EnumText(p, "failOverInterstitialAd", at, "None");
      s["rewarded_sequence"] = Sequence(p, "rewardedVideoAdSequence", at);
      s["failover_rewarded"] = EnumText(p, "failOverRewardedAd", at, "None");
      s["mrec_ad"] = EnumText(p, "mrecAd", at, "None");
      s["mrec_ad_position"] = EnumText(p, "mrecAdPosition", at, "Bottom");
      scenes.push_back(std::move(s));
    }
  }
  f["scenes"] = std::move(scenes);

  const Json* ids = Member(push, "adIds");
  if (ids && !ids->is_object()) throw MappingError("'adIds' must be an object");
  Json out = Json::object();
  out["Admob"] = {{"app_id", Id(ids, "admobAppId")},
                  {"ad_unit_banner", Id(ids, "admobBannerId")},
                  {"ad_unit_interstitial", Id(ids, "admobInterstitialId")},
                  {"ad_unit_rewarded", Id(ids, "admobRewardedVideoId")},
                  {"ad_unit_mrec", Id(ids, "admobMrecId")},
                  {"ad_unit_app_open", Id(ids, "admobAppOpenId")}};
  out["Unity"] = {{"app_id", Id(ids, "unityAdsGameId")},
                  {"ad_unit_interstitial", Id(ids, "unityAdsInterstitialPlacementId")},
                  {"ad_unit_rewarded", Id(ids, "unityAdsRewardedPlacementId")}};
  out["Applovin"] = {{"sdk_key", Id(ids, "applovinSdkKey")}};
  out["Facebook"] = {{"app_id", Id(ids, "facebookAppId")},
                     {"ad_unit_banner", Id(ids, "facebookBannerId")},
                     {"ad_unit_interstitial", Id(ids, "facebookInterstitialId")},
                     {"ad_unit_rewarded", Id(ids, "facebookRewardedVideoId")}};
  out["Chartboost"] = {{"app_id", Id(ids, "chartboostAppId")}, {"app_signature", Id(ids, "chartboostAppSignature")}};
  Id(ids, "facebookMrecId");  // checked like the others, though the app takes no MREC id from Facebook
  f["ids"] = std::move(out);
  return f;
}

}  // namespace mediation

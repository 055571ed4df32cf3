/*
 * Checks a pushed configuration and builds the app's fetch document from it in one walk. MapPush
 * drives the walk: a single Checker goes through KeyOf, HideVersion, Scene and Ids, which read
 * members through it, add faults to its shared list and take a fallback value where one is needed.
 * The result is therefore fit to serve only when the fault list is empty. FetchDocumentFromPush
 * turns the first fault into an exception, while KeyOfPush runs only the key check.
 */
#include "document_mapping.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "ad_mediation/ad_config.h"

namespace mediation {
namespace {

namespace fs = FennockStudio;

// The casts matter: std::tolower is undefined for a negative char, which bytes above 127 can be.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Treats an explicit null like an absent member, so callers apply their default to both. The
// pointer refers into o and lives no longer than it.
const Json* Member(const Json& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() || it->is_null() ? nullptr : &*it;
}

// Names joined for a fault message, in the order of the enumeration's table.
template <class E>
std::string MemberList() {
  std::string list;
  for (std::string_view n : fs::EnumNames<E>::names) {
    if (!list.empty()) list += ", ";
    list += n;
  }
  return list;
}

// Whether a decimal text or number names a member's value.
template <class E>
bool IsMemberValue(long long v) {
  // A member's value is its index in the names table, so with three names 0 to 2 are valid and 3
  // is not.
  return v >= 0 && v < static_cast<long long>(std::size(fs::EnumNames<E>::names));
}

// Walks a push document once, collecting every fault with its field and building the fetch
// document from what is sound (a faulty value takes the fallback, so the walk goes on).
class Checker {
 public:
  // Faults stand in the order of the walk; the callers that report a single one take the first.
  FieldFaults faults;

  void Fault(std::string field, std::string message) { faults.push_back({std::move(field), std::move(message)}); }

  // An enumeration value as the app reads it: a member name (any letter case), or the decimal
  // text of a member's number.
  template <class E>
  std::string Enum(const Json& o, const char* key, const std::string& at, const char* fallback) {
    // An absent member takes the fallback silently; a wrong one takes it too, but leaves a fault.
    // The prefix `at` ends in its own dot or is empty, so at + key is the full path.
    const Json* v = Member(o, key);
    return v ? EnumValue<E>(*v, at + key, fallback) : fallback;
  }

  // An absent list becomes an empty one. A faulty element is replaced by "None" and the loop goes
  // on, so one pass names each bad element by its index.
  template <class E>
  Json Sequence(const Json& o, const char* key, const std::string& at) {
    Json out = Json::array();
    const Json* v = Member(o, key);
    if (!v) return out;
    if (!v->is_array()) {
      Fault(at + key, "must be a list of " + MemberList<E>());
      return out;
    }
    for (size_t i = 0; i < v->size(); ++i)
      out.push_back(EnumValue<E>((*v)[i], at + key + "[" + std::to_string(i) + "]", "None"));
    return out;
  }

  bool Flag(const Json& o, const char* key, const std::string& at) {
    const Json* v = Member(o, key);
    if (!v) return false;
    // Only JSON true and false pass; 1 or "true" is a fault.
    if (!v->is_boolean()) {
      Fault(at + key, "must be true or false");
      return false;
    }
    return v->get<bool>();
  }

  // Takes a pointer, unlike its neighbours, so that Ids can read from a missing adIds object and
  // get "" for each id.
  std::string Text(const Json* o, const char* key, const std::string& at) {
    const Json* v = o ? Member(*o, key) : nullptr;
    if (!v) return "";
    if (!v->is_string()) {
      Fault(at + key, "must be a text");
      return "";
    }
    return v->get<std::string>();
  }

  // Checks without returning a value, as the number is not served. 3.0 is refused because JSON
  // holds it as a floating-point number, and the upper bound is the largest int.
  void Count(const Json& o, const char* key, const std::string& at) {
    const Json* v = Member(o, key);
    if (v &&
        (!v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > std::numeric_limits<int>::max()))
      Fault(at + key, "must be a whole number, 0 or more");
  }

  void Seconds(const Json& o, const char* key, const std::string& at) {
    const Json* v = Member(o, key);
    if (v && (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0))
      Fault(at + key, "must be a number of seconds, 0 or more");
  }

  // Returns the object at o[key] (null when absent); a value that is not an object is a fault.
  const Json* Object(const Json& o, const char* key) {
    // The fault names the bare key without a path prefix, so this suits top-level members only.
    // Null means absent or faulty alike, and callers go on without the object.
    const Json* v = Member(o, key);
    if (v && !v->is_object()) {
      Fault(key, "must be an object");
      return nullptr;
    }
    return v;
  }

 private:
  template <class E>
  std::string EnumValue(const Json& v, const std::string& field, const char* fallback) {
    if (v.is_string()) {
      // The text is returned as pushed, not in the table's spelling: "admob" would stay "admob" if
      // it matched "Admob".
      const std::string& t = v.get_ref<const std::string&>();
      for (std::string_view n : fs::EnumNames<E>::names)
        if (EqualsNoCase(t, n)) return t;
      // At most nine digits, so std::stoll cannot overflow or throw. Signs and spaces fail the
      // digit test, and an empty text is excluded first.
      bool digits = !t.empty() && t.size() < 10;
      for (char c : t) digits = digits && c >= '0' && c <= '9';
      if (digits && IsMemberValue<E>(std::stoll(t))) return t;
    } else if (v.is_number_integer() && IsMemberValue<E>(v.get<long long>())) {
      return std::to_string(v.get<long long>());
    }
    Fault(field, "must be one of " + MemberList<E>());
    return fallback;
  }
};

// "stopShowingAdsVersion": the app version the hide rule is for, as a decimal text ("1.4"); the
// app reads it as a number and compares it as text, so "1.4.2", "" or a JSON number cannot be served.
std::string HideVersion(const Json& push, Checker& check) {
  const Json* v = Member(push, "stopShowingAdsVersion");
  if (!v) return "0";
  if (!v->is_string()) {
    check.Fault("stopShowingAdsVersion", "must be a text such as \"1.4\"");
    return "0";
  }
  const std::string& t = v->get_ref<const std::string&>();
  // Digits before the point are required: ".4" stops with digits at 0 and is refused.
  size_t i = 0, digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  bool ok = digits > 0 && t.size() <= 32;
  if (ok && i < t.size()) {
    ok = t[i] == '.';
    size_t fraction = 0;
    // Starts after the point and accepts digits only. "1.4" ends with fraction 1 and passes; "1."
    // ends with 0, and "1.4.2" stops at its second point, so both are refused.
    for (++i; ok && i < t.size(); ++i, ++fraction) ok = t[i] >= '0' && t[i] <= '9';
    ok = ok && fraction > 0;
  }
  if (!ok) {
    check.Fault("stopShowingAdsVersion", "must be a decimal version such as \"1.4\" (\"0\": every version)");
    return "0";
  }
  return t;
}

// Fills what is sound and records a fault for each missing half, so both can be reported at once.
AppKey KeyOf(const Json& push, Checker& check) {
  AppKey key;
  const Json* b = Member(push, "bundleIdentifier");
  if (b && b->is_string() && !b->get<std::string>().empty())
    key.bundleId = b->get<std::string>();
  else
    check.Fault("bundleIdentifier", "must be a non-empty text");
  const Json* p = Member(push, "platform");
  if (p && p->is_string())
    key.platform = CanonicalPlatform(p->get<std::string>());
  else if (p && p->is_number_integer())
    key.platform = CanonicalPlatform(std::to_string(p->get<long long>()));
  // One test covers an absent platform, one of another type and an unknown name, since each leaves
  // the text empty.
  if (key.platform.empty()) check.Fault("platform", "must be Google or Apple");
  return key;
}

// Maps one placement. `at` is its path with the closing dot, such as "placements[0].", which makes
// a fault read "placements[0].bannerAd".
Json Scene(const Json& p, const std::string& at, Checker& check) {
  Json s = Json::object();
  s["name"] = check.Enum<fs::PlacementName>(p, "name", at, "Splash");
  s["banner_ad"] = check.Enum<fs::BannerAdNetwork>(p, "bannerAd", at, "None");
  s["banner_ad_size"] = check.Enum<fs::BannerAdSize>(p, "bannerAdSize", at, "StandardBanner");
  s["banner_ad_position"] = check.Enum<fs::AdPosition>(p, "bannerAdPosition", at, "Top");
  // Called for its fault only; the value is dropped because the scene has no member for it.
  check.Flag(p, "allowBannerCollabsible", at);
  s["interstitial_sequence"] = check.Sequence<fs::InterstitialAdNetwork>(p, "interstitialAdSequence", at);
  s["failover_interstitial"] = check.Enum<fs::InterstitialAdNetwork>(p, "failOverInterstitialAd", at, "None");
  s["rewarded_sequence"] = check.Sequence<fs::RewardedVideoAdNetwork>(p, "rewardedVideoAdSequence", at);
  s["failover_rewarded"] = check.Enum<fs::RewardedVideoAdNetwork>(p, "failOverRewardedAd", at, "None");
  s["mrec_ad"] = check.Enum<fs::MRECAdNetwork>(p, "mrecAd", at, "None");
  s["mrec_ad_position"] = check.Enum<fs::AdPosition>(p, "mrecAdPosition", at, "Bottom");
  return s;
}

// Writes each network with its full set of members even when ids is null; the texts are then
// empty, so the shape does not depend on the push.
Json Ids(const Json* ids, Checker& check) {
  auto id = [&](const char* key) { return check.Text(ids, key, "adIds."); };
  Json out = Json::object();
  out["Admob"] = {{"app_id", id("admobAppId")},
                  {"ad_unit_banner", id("admobBannerId")},
                  {"ad_unit_interstitial", id("admobInterstitialId")},
                  {"ad_unit_rewarded", id("admobRewardedVideoId")},
                  {"ad_unit_mrec", id("admobMrecId")},
                  {"ad_unit_app_open", id("admobAppOpenId")}};
  out["Unity"] = {{"app_id", id("unityAdsGameId")},
                  {"ad_unit_interstitial", id("unityAdsInterstitialPlacementId")},
                  {"ad_unit_rewarded", id("unityAdsRewardedPlacementId")}};
  out["Applovin"] = {{"sdk_key", id("applovinSdkKey")}};
  out["Facebook"] = {{"app_id", id("facebookAppId")},
                     {"ad_unit_banner", id("facebookBannerId")},
                     {"ad_unit_interstitial", id("facebookInterstitialId")},
                     {"ad_unit_rewarded", id("facebookRewardedVideoId")}};
  out["Chartboost"] = {{"app_id", id("chartboostAppId")}, {"app_signature", id("chartboostAppSignature")}};
  id("facebookMrecId");  // checked like the others, though the app takes no MREC id from Facebook
  return out;
}
}  // namespace

Json FaultsJson(const FieldFaults& faults) {
  Json out = Json::array();
  for (const FieldFault& f : faults) out.push_back({{"field", f.field}, {"message", f.message}});
  return out;
}

// An empty field stands for the whole document, where quotes around nothing would only confuse.
std::string FieldFault::text() const { return field.empty() ? message : "'" + field + "' " + message; }

// Accepts exactly the digits "0" and "1" besides the two names; "00" is unknown. KeyOf relies on
// the empty result to raise its fault.
std::string CanonicalPlatform(const std::string& value) {
  if (EqualsNoCase(value, "Google") || value == "0") return "Google";
  if (EqualsNoCase(value, "Apple") || value == "1") return "Apple";
  return "";
}

PushMapping MapPush(const Json& push) {
  PushMapping out;
  Checker check;
  // Must come first, because the lookups below expect an object. The key and fetch document stay
  // empty on this path.
  if (!push.is_object()) {
    out.faults.push_back({"", "the document must be a JSON object"});
    return out;
  }
  out.key = KeyOf(push, check);
  // These three are read for their faults alone; their values do not enter the fetch document.
  check.Text(&push, "appName", "");
  check.Text(&push, "appleId", "");
  check.Flag(push, "useTestAds", "");

  Json& f = out.fetch;
  f = Json::object();
  f["hide_ads"] = check.Flag(push, "stopShowingAds", "") ? 1 : 0;
  f["serving_affected_version"] = HideVersion(push, check);
  f["ad_show_mechanism"] = check.Enum<fs::AdShowMechanism>(push, "adShowMechanism", "", "Priority");
  f["app_open_ad"] = check.Enum<fs::AppOpenAdNetwork>(push, "appOpenAd", "", "None");
  // Declared outside the block so that the status below is written as 0 when settings is absent or
  // faulty.
  bool appOpenAfterInter = false;
  if (const Json* s = check.Object(push, "settings")) {
    appOpenAfterInter = check.Flag(*s, "showAppOpenAdAfterEveryInterstitial", "settings.");
    check.Flag(*s, "retryAfterFailingToLoadAd", "settings.");
    check.Count(*s, "maxRetryCount", "settings.");
    check.Seconds(*s, "retryInterval", "settings.");
  }
  f["app_open_after_inter_status"] = appOpenAfterInter ? 1 : 0;

  Json scenes = Json::array();
  if (const Json* ps = Member(push, "placements")) {
    if (!ps->is_array()) check.Fault("placements", "must be a list");
    // The array test is repeated in the loop condition, so a faulty "placements" is reported once
    // and then skipped, leaving scenes empty.
    for (size_t k = 0; ps->is_array() && k < ps->size(); ++k) {
      const std::string at = "placements[" + std::to_string(k) + "]";
      if ((*ps)[k].is_object())
        scenes.push_back(Scene((*ps)[k], at + ".", check));
      else
        check.Fault(at, "must be an object");
    }
  }
  f["scenes"] = std::move(scenes);
  f["ids"] = Ids(check.Object(push, "adIds"), check);
  // The list moves out last, after every check has had its chance to add to it; until then
  // out.faults is empty and ok() would mislead.
  out.faults = std::move(check.faults);
  return out;
}

// Looks at the key members only, so a push with faults elsewhere still yields its key.
AppKey KeyOfPush(const Json& push) {
  if (!push.is_object()) throw MappingError("the document must be a JSON object");
  Checker check;
  AppKey key = KeyOf(push, check);
  if (!check.faults.empty()) throw MappingError(check.faults.front().text());
  return key;
}

Json FetchDocumentFromPush(const Json& push) {
  PushMapping m = MapPush(push);
  if (!m.ok()) throw MappingError(m.faults.front().text());
  // The explicit move is needed: returning a member of a local would otherwise copy the document.
  return std::move(m.fetch);
}

Json EnumerationNames() {
  // Works on each table whatever its length, and copies the names into JSON strings. Their order
  // is kept, so an index in the list is the member's value.
  auto names = [](const auto& list) {
    Json a = Json::array();
    for (std::string_view n : list) a.push_back(std::string(n));
    return a;
  };
  return Json{{"Platform", names(fs::EnumNames<fs::Platform>::names)},
              {"AdShowMechanism", names(fs::EnumNames<fs::AdShowMechanism>::names)},
              {"PlacementName", names(fs::EnumNames<fs::PlacementName>::names)},
              {"BannerAdNetwork", names(fs::EnumNames<fs::BannerAdNetwork>::names)},
              {"BannerAdSize", names(fs::EnumNames<fs::BannerAdSize>::names)},
              {"AdPosition", names(fs::EnumNames<fs::AdPosition>::names)},
              {"InterstitialAdNetwork", names(fs::EnumNames<fs::InterstitialAdNetwork>::names)},
              {"RewardedVideoAdNetwork", names(fs::EnumNames<fs::RewardedVideoAdNetwork>::names)},
              {"AppOpenAdNetwork", names(fs::EnumNames<fs::AppOpenAdNetwork>::names)},
              {"MRECAdNetwork", names(fs::EnumNames<fs::MRECAdNetwork>::names)}};
}

}  // namespace mediation

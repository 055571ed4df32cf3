/*
 * Converts between JSON text and MediationConfig in two styles. The fetch path is lenient with
 * enumeration names: EnumOr and SequenceOf replace unreadable ones by fixed fallbacks, and
 * ApplyFetched changes an existing configuration key by key. The push path is strict: ReadEnum,
 * Strict and Bad report a wrong value with its path, and a new configuration is returned only once
 * the whole text has been read. Both paths look keys up through Member.
 */
#include "ad_mediation/config_document.h"

#include <charconv>

#include "platform/storage/json.h"

namespace FennockStudio {
namespace {

// The text a value reads as: a string's content, a number or truth value as written, "" for null.
std::string NodeText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  // Numbers and truth values keep their JSON spelling, so 1 and "1" read the same to the callers
  // that parse this text.
  if (v.is_number() || v.is_boolean()) return v.dump();
  return "";
}

// Gives null both for a missing key and when obj is not an object, so callers can chain lookups
// without type checks. A key holding JSON null still gives a pointer. The pointer refers into obj
// and is good only while obj lives unchanged.
const Json* Member(const Json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// A decimal number with an optional sign and fraction and no exponent, blanks around it allowed.
std::optional<double> ParseDecimal(std::string_view t) {
  // t is cut down in place: " -1.5 " becomes "1.5" with negative set, the scan counts two digits
  // and one dot, and the sign is put back at the end.
  const bool negative = enum_detail::TrimAndTakeSign(t);
  int digits = 0, dots = 0;
  for (char c : t) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++dots;
    else
      return std::nullopt;
  }
  // "." has no digit and "1.0.0" has two dots, so both are refused; ".5" and "5." pass.
  if (digits == 0 || dots > 1) return std::nullopt;
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return negative ? -v : v;
}

// A missing value and one that ParseEnum does not accept both end as the fallback, so an
// unfamiliar name does not stop a fetched document.
template <class E>
E EnumOr(const Json* v, E fallback) {
  if (!v) return fallback;
  if (auto e = ParseEnum<E>(NodeText(*v))) return *e;
  return fallback;
}

template <class E>
std::vector<E> SequenceOf(const Json* v) {
  std::vector<E> out;
  if (!v || !v->is_array()) return out;
  // An unreadable entry becomes Admob instead of being dropped, so three entries in the array give
  // three in the sequence and the order holds.
  for (const Json& entry : *v) out.push_back(EnumOr<E>(&entry, E::Admob));
  return out;
}

// Builds the placement from nothing, so a key missing in the scene takes the fallback given here,
// not the value from the configuration being replaced. An entry that is not an object yields a
// placement made of fallbacks alone.
Placement PlacementFromFetched(const Json& o) {
  Placement p;
  p.name = EnumOr(Member(o, "name"), PlacementName::MainMenu);
  p.bannerAd = EnumOr(Member(o, "banner_ad"), BannerAdNetwork::Admob);
  p.bannerAdSize = EnumOr(Member(o, "banner_ad_size"), BannerAdSize::StandardBanner);
  p.bannerAdPosition = EnumOr(Member(o, "banner_ad_position"), AdPosition::Top);
  p.allowBannerCollabsible = false;
  p.interstitialAdSequence = SequenceOf<InterstitialAdNetwork>(Member(o, "interstitial_sequence"));
  p.failOverInterstitialAd = EnumOr(Member(o, "failover_interstitial"), InterstitialAdNetwork::Admob);
  p.rewardedVideoAdSequence = SequenceOf<RewardedVideoAdNetwork>(Member(o, "rewarded_sequence"));
  p.failOverRewardedAd = EnumOr(Member(o, "failover_rewarded"), RewardedVideoAdNetwork::Admob);
  p.mrecAd = EnumOr(Member(o, "mrec_ad"), MRECAdNetwork::None);
  p.mrecAdPosition = EnumOr(Member(o, "mrec_ad_position"), AdPosition::Bottom);
  return p;
}

void ApplyIds(const Json& ids, AdIds& a) {
  struct Field {
    const char* network;
    const char* key;
    std::string AdIds::*field;
  };
  static const Field fields[] = {
      {"Admob", "app_id", &AdIds::admobAppId},
      {"Admob", "ad_unit_banner", &AdIds::admobBannerId},
      {"Admob", "ad_unit_interstitial", &AdIds::admobInterstitialId},
      {"Admob", "ad_unit_rewarded", &AdIds::admobRewardedVideoId},
      {"Admob", "ad_unit_mrec", &AdIds::admobMrecId},
      {"Admob", "ad_unit_app_open", &AdIds::admobAppOpenId},
      {"Unity", "app_id", &AdIds::unityAdsGameId},
      {"Unity", "ad_unit_interstitial", &AdIds::unityAdsInterstitialPlacementId},
      {"Unity", "ad_unit_rewarded", &AdIds::unityAdsRewardedPlacementId},
      {"Applovin", "sdk_key", &AdIds::applovinSdkKey},
      {"Facebook", "app_id", &AdIds::facebookAppId},
      {"Facebook", "ad_unit_banner", &AdIds::facebookBannerId},
      {"Facebook", "ad_unit_interstitial", &AdIds::facebookInterstitialId},
      {"Facebook", "ad_unit_rewarded", &AdIds::facebookRewardedVideoId},
      {"Chartboost", "app_id", &AdIds::chartboostAppId},
      {"Chartboost", "app_signature", &AdIds::chartboostAppSignature},
  };
  // A network missing from "ids" keeps its stored ids, but one that is present has all its rows
  // rewritten: {"Admob": {"app_id": "x"}} sets admobAppId and empties the other five Admob ids in
  // the table.
  for (const Field& f : fields) {
    const Json* network = Member(ids, f.network);
    if (!network) continue;
    const Json* v = Member(*network, f.key);
    a.*f.field = v ? NodeText(*v) : std::string();
  }
}

// ----- push document -----

template <class E>
Json Names(const std::vector<E>& seq) {
  Json a = Json::array();
  for (E e : seq) a.push_back(EnumName(e));
  return a;
}

// Writes the keys PlacementFromPush reads. The two must change together, spelling included,
// because the reader takes a renamed key for a missing one and keeps the default.
Json PlacementToPush(const Placement& p) {
  Json o = Json::object();
  o["name"] = EnumName(p.name);
  o["bannerAd"] = EnumName(p.bannerAd);
  o["bannerAdSize"] = EnumName(p.bannerAdSize);
  o["bannerAdPosition"] = EnumName(p.bannerAdPosition);
  o["allowBannerCollabsible"] = p.allowBannerCollabsible;
  o["interstitialAdSequence"] = Names(p.interstitialAdSequence);
  o["failOverInterstitialAd"] = EnumName(p.failOverInterstitialAd);
  o["rewardedVideoAdSequence"] = Names(p.rewardedVideoAdSequence);
  o["failOverRewardedAd"] = EnumName(p.failOverRewardedAd);
  o["mrecAd"] = EnumName(p.mrecAd);
  o["mrecAdPosition"] = EnumName(p.mrecAdPosition);
  return o;
}

struct IdField {
  const char* name;
  std::string AdIds::*field;
};
// Shared by ToPushDocument and FromPushDocument, so one row makes an id both written and read.
const IdField kIdFields[] = {
    {"admobAppId", &AdIds::admobAppId},
    {"admobAppOpenId", &AdIds::admobAppOpenId},
    {"admobBannerId", &AdIds::admobBannerId},
    {"admobInterstitialId", &AdIds::admobInterstitialId},
    {"admobRewardedVideoId", &AdIds::admobRewardedVideoId},
    {"admobMrecId", &AdIds::admobMrecId},
    {"unityAdsGameId", &AdIds::unityAdsGameId},
    {"unityAdsInterstitialPlacementId", &AdIds::unityAdsInterstitialPlacementId},
    {"unityAdsRewardedPlacementId", &AdIds::unityAdsRewardedPlacementId},
    {"applovinSdkKey", &AdIds::applovinSdkKey},
    {"facebookAppId", &AdIds::facebookAppId},
    {"facebookBannerId", &AdIds::facebookBannerId},
    {"facebookInterstitialId", &AdIds::facebookInterstitialId},
    {"facebookRewardedVideoId", &AdIds::facebookRewardedVideoId},
    {"facebookMrecId", &AdIds::facebookMrecId},
    {"chartboostAppId", &AdIds::chartboostAppId},
    {"chartboostAppSignature", &AdIds::chartboostAppSignature},
};

[[noreturn]] void Bad(const std::string& where, const char* expected) {
  throw ConfigApplyError("'" + where + "' must be " + expected);
}

template <class E>
E ReadEnum(const Json& v, const std::string& where) {
  // An integer is cast without looking for a matching member, so code that switches over the
  // result needs a path for other values, as PositionCodes has. A fraction such as 1.5 is not an
  // integer and is refused.
  if (v.is_number_integer()) return static_cast<E>(JsonRead::ToInt32(v, where.c_str()));
  if (v.is_string())
    if (auto e = ParseEnum<E>(v.get<std::string>())) return *e;
  Bad(where, "a member name");
}

template <class E>
void EnumMember(const Json& obj, const char* key, E& field, const std::string& at) {
  // JSON null counts as missing and leaves the field at its default. The path so far is in at:
  // "placements[2]." plus "name" gives "placements[2].name" in the message.
  if (const Json* v = Member(obj, key); v && !v->is_null()) field = ReadEnum<E>(*v, at + key);
}

template <class E>
void SequenceMember(const Json& obj, const char* key, std::vector<E>& field, const std::string& at) {
  const Json* v = Member(obj, key);
  if (!v || v->is_null()) return;
  if (!v->is_array()) Bad(at + key, "an array of member names");
  // The array replaces the default sequence instead of adding to it, so [] gives an empty
  // sequence, whereas a missing key keeps the default.
  field.clear();
  for (size_t i = 0; i < v->size(); ++i)
    field.push_back(ReadEnum<E>((*v)[i], at + key + "[" + std::to_string(i) + "]"));
}

// The strict readers of the engine, with the member's path in the message.
template <class F>
void Strict(const std::string& at, F&& read) {
  // The JsonRead calls are given only the key, so the path in front of it is added here as the
  // error changes type.
  try {
    read();
  } catch (const JsonError& e) {
    throw ConfigApplyError(at + e.what());
  }
}

Placement PlacementFromPush(const Json& o, const std::string& at) {
  if (!o.is_object()) Bad(at, "an object");
  Placement p;
  EnumMember(o, "name", p.name, at);
  EnumMember(o, "bannerAd", p.bannerAd, at);
  EnumMember(o, "bannerAdSize", p.bannerAdSize, at);
  EnumMember(o, "bannerAdPosition", p.bannerAdPosition, at);
  Strict(at, [&] { JsonRead::Bool(o, "allowBannerCollabsible", p.allowBannerCollabsible); });
  SequenceMember(o, "interstitialAdSequence", p.interstitialAdSequence, at);
  EnumMember(o, "failOverInterstitialAd", p.failOverInterstitialAd, at);
  SequenceMember(o, "rewardedVideoAdSequence", p.rewardedVideoAdSequence, at);
  EnumMember(o, "failOverRewardedAd", p.failOverRewardedAd, at);
  EnumMember(o, "mrecAd", p.mrecAd, at);
  EnumMember(o, "mrecAdPosition", p.mrecAdPosition, at);
  return p;
}

}  // namespace

void ConfigDocument::ApplyFetched(const std::string& text, MediationConfig& c, const std::string& appVersion) {
  if (text.empty()) return;
  Json doc;
  try {
    doc = JsonText::Parse(text);
  } catch (const JsonError& e) {
    throw ConfigApplyError(std::string("the reply is not JSON: ") + e.what());
  }
  // JSON that is not an object holds none of the keys: nothing to apply.
  if (!doc.is_object()) return;

  // The rule needs both keys: "hide_ads" without a readable "serving_affected_version" throws, and
  // nothing below is applied.
  if (const Json* hide = Member(doc, "hide_ads")) {
    const auto h = enum_detail::ParseDecimalInt(NodeText(*hide));
    if (!h) throw ConfigApplyError("\"hide_ads\" is not an integer");
    const Json* version = Member(doc, "serving_affected_version");
    const auto v = version ? ParseDecimal(NodeText(*version)) : std::nullopt;
    if (!v) throw ConfigApplyError("\"serving_affected_version\" is not a decimal number");
    // The match is by exact text and only for a JSON string: with app version "1.0", "1.0" matches
    // but "1.00" and the number 1.0 do not.
    const bool match = version->is_string() && version->get<std::string>() == appVersion;
    // A version of 0 or less applies hide_ads to every app version. Otherwise the named version
    // gets hide_ads and the rest get its opposite: 1 with "1.2" stops ads in 1.2 and lets them run
    // in 1.3.
    if (*v <= 0 || match)
      c.stopShowingAds = *h != 0;
    else
      c.stopShowingAds = *h == 0;
  }
  // For this key and the next, a missing key leaves the configuration alone, while an unreadable
  // value sets the fallback.
  if (const Json* m = Member(doc, "ad_show_mechanism")) c.adShowMechanism = EnumOr(m, AdShowMechanism::Priority);
  if (const Json* a = Member(doc, "app_open_ad")) c.appOpenAd = EnumOr(a, AppOpenAdNetwork::Admob);
  if (const Json* s = Member(doc, "app_open_after_inter_status")) {
    const auto n = enum_detail::ParseDecimalInt(NodeText(*s));
    if (!n) throw ConfigApplyError("\"app_open_after_inter_status\" is not an integer");
    c.settings.showAppOpenAdAfterEveryInterstitial = *n != 0;
  }
  if (const Json* scenes = Member(doc, "scenes")) {
    if (!scenes->is_array()) throw ConfigApplyError("\"scenes\" is not an array");
    // Built aside and moved in whole, so the old list is replaced, not extended; an empty array
    // leaves no placements.
    std::vector<Placement> placements;
    placements.reserve(scenes->size());
    for (const Json& o : *scenes) placements.push_back(PlacementFromFetched(o));
    c.placements = std::move(placements);
  }
  // Last in the order, so a fault in a key above leaves the ids as they were.
  if (const Json* ids = Member(doc, "ids")) ApplyIds(*ids, c.adIds);
}

std::string ConfigDocument::ToPushDocument(const MediationConfig& c) {
  Json d = Json::object();
  d["appName"] = c.appName;
  d["bundleIdentifier"] = c.bundleIdentifier;
  d["appleId"] = c.appleId;
  d["platform"] = EnumName(c.platform);
  d["adShowMechanism"] = EnumName(c.adShowMechanism);
  d["stopShowingAds"] = c.stopShowingAds;
  if (!c.stopShowingAdsVersion.empty()) d["stopShowingAdsVersion"] = c.stopShowingAdsVersion;
  d["useTestAds"] = c.useTestAds;
  d["appOpenAd"] = EnumName(c.appOpenAd);
  Json ps = Json::array();
  for (const Placement& p : c.placements) ps.push_back(PlacementToPush(p));
  d["placements"] = std::move(ps);
  Json s = Json::object();
  s["showAppOpenAdAfterEveryInterstitial"] = c.settings.showAppOpenAdAfterEveryInterstitial;
  s["retryAfterFailingToLoadAd"] = c.settings.retryAfterFailingToLoadAd;
  s["maxRetryCount"] = c.settings.maxRetryCount;
  s["retryInterval"] = JsonWrite::Float(c.settings.retryInterval);
  d["settings"] = std::move(s);
  Json ids = Json::object();
  for (const IdField& f : kIdFields) ids[f.name] = c.adIds.*f.field;
  d["adIds"] = std::move(ids);
  return JsonText::Indented(d);
}

// Fills a new configuration and returns it only at the end, so a fault gives the caller an
// exception and no half-read result, unlike ApplyFetched.
MediationConfig ConfigDocument::FromPushDocument(const std::string& text) {
  Json d;
  try {
    d = JsonText::Parse(text);
  } catch (const JsonError& e) {
    throw ConfigApplyError(std::string("not JSON: ") + e.what());
  }
  if (!d.is_object()) throw ConfigApplyError("the document must be a JSON object");
  MediationConfig c;
  Strict("", [&] {
    JsonRead::String(d, "appName", c.appName);
    JsonRead::String(d, "bundleIdentifier", c.bundleIdentifier);
    JsonRead::String(d, "appleId", c.appleId);
    JsonRead::Bool(d, "stopShowingAds", c.stopShowingAds);
    JsonRead::String(d, "stopShowingAdsVersion", c.stopShowingAdsVersion);
    JsonRead::Bool(d, "useTestAds", c.useTestAds);
  });
  // The back end reads it as a number: "1.0.0" would match no version.
  if (!c.stopShowingAdsVersion.empty() && !ParseDecimal(c.stopShowingAdsVersion))
    Bad("stopShowingAdsVersion", "a decimal version such as \"1.0\"");
  EnumMember(d, "platform", c.platform, "");
  EnumMember(d, "adShowMechanism", c.adShowMechanism, "");
  EnumMember(d, "appOpenAd", c.appOpenAd, "");
  if (const Json* ps = Member(d, "placements"); ps && !ps->is_null()) {
    if (!ps->is_array()) Bad("placements", "an array");
    for (size_t i = 0; i < ps->size(); ++i)
      c.placements.push_back(PlacementFromPush((*ps)[i], "placements[" + std::to_string(i) + "]."));
  }
  if (const Json* s = Member(d, "settings"); s && !s->is_null()) {
    if (!s->is_object()) Bad("settings", "an object");
    Strict("settings.", [&] {
      JsonRead::Bool(*s, "showAppOpenAdAfterEveryInterstitial", c.settings.showAppOpenAdAfterEveryInterstitial);
      JsonRead::Bool(*s, "retryAfterFailingToLoadAd", c.settings.retryAfterFailingToLoadAd);
      JsonRead::Int32(*s, "maxRetryCount", c.settings.maxRetryCount);
      JsonRead::Float(*s, "retryInterval", c.settings.retryInterval);
    });
  }
  // A missing or null "adIds" keeps the default ids; another type that is not an object is
  // refused.
  if (const Json* ids = Member(d, "adIds"); ids && !ids->is_null()) {
    if (!ids->is_object()) Bad("adIds", "an object");
    Strict("adIds.", [&] {
      for (const IdField& f : kIdFields) JsonRead::String(*ids, f.name, c.adIds.*f.field);
    });
  }
  return c;
}

}  // namespace FennockStudio

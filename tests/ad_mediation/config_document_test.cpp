// Applying fetched documents, the push document, the configuration file and the log redaction.
#include <gtest/gtest.h>

#include <clocale>

#include "ad_mediation/config_document.h"
#include "ad_mediation/secret_redaction.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"

using namespace FennockStudio;

namespace {
// The configuration that documents are applied to. Its ids are recognisable old values, so an
// overwrite, a cleared field and an untouched one can be told apart, and its two equal placements
// let a replaced list be told from an extended one.
MediationConfig Scene() {
  MediationConfig c;
  c.appOpenAd = AppOpenAdNetwork::None;
  Placement p;
  p.name = PlacementName::Splash;
  p.interstitialAdSequence = {InterstitialAdNetwork::Unity};
  c.placements = {p, p};
  c.adIds.admobBannerId = "old-banner";
  c.adIds.admobAppId = "old-app";
  c.adIds.unityAdsGameId = "old-unity";
  c.adIds.facebookMrecId = "fb-mrec";
  return c;
}
// Each call starts from a fresh Scene(), so no case sees another's changes. The version is the
// app's own, which the hide rule compares with. An exception from ApplyFetched passes through and
// loses the half-changed object, so the test of faults calls ApplyFetched directly.
MediationConfig Applied(const std::string& doc, const std::string& version = "1.4") {
  MediationConfig c = Scene();
  ConfigDocument::ApplyFetched(doc, c, version);
  return c;
}
}  // namespace

// These inputs are ignored without an exception, unlike malformed text such as "{not json", which
// throws ConfigApplyError. Comparing whole configurations catches a change in a field nobody
// thought of.
TEST(ConfigDocument, EmptyTextOrJsonThatIsNoObjectChangesNothing) {
  EXPECT_EQ(Applied(""), Scene());
  EXPECT_EQ(Applied("[1,2]"), Scene());
  EXPECT_EQ(Applied("null"), Scene());
}

TEST(ConfigDocument, OnlyAdmobIdsOverwriteEveryAdmobIdAndNothingElse) {
  MediationConfig c = Applied(R"({"ids":{"Admob":{"ad_unit_banner":"new-banner"}}})");
  MediationConfig expected = Scene();
  expected.adIds.admobBannerId = "new-banner";
  // The Admob section is present but has no app id, so the old one is cleared instead of kept. The
  // Unity id stays because its network has no section at all.
  expected.adIds.admobAppId = "";
  EXPECT_EQ(c, expected);
  // The Facebook section names another id and leaves out the MREC one, which keeps its old value:
  // here a missing key does not clear.
  EXPECT_EQ(Applied(R"({"ids":{"Facebook":{"app_id":"f"}}})").adIds.facebookMrecId, "fb-mrec");
}

TEST(ConfigDocument, APlacementWithOnlyANameTakesEveryFallback) {
  MediationConfig c = Applied(R"({"scenes":[{"name":"Gameplay"}]})");
  // Scene() has two placements and the document one, so a size of 1 means the list was replaced,
  // not merged.
  ASSERT_EQ(c.placements.size(), 1u);
  // Fields not assigned below are expected to equal those of a default-constructed Placement, so a
  // new field with another fallback has to be added here.
  Placement expected;
  expected.name = PlacementName::Gameplay;
  expected.bannerAd = BannerAdNetwork::Admob;
  expected.bannerAdSize = BannerAdSize::StandardBanner;
  expected.bannerAdPosition = AdPosition::Top;
  expected.failOverInterstitialAd = InterstitialAdNetwork::Admob;
  expected.failOverRewardedAd = RewardedVideoAdNetwork::Admob;
  expected.mrecAd = MRECAdNetwork::None;
  expected.mrecAdPosition = AdPosition::Bottom;
  EXPECT_EQ(c.placements[0], expected);
  // Unparsable entries of a sequence become Admob; names ignore letter case; a number is a value.
  c = Applied(R"({"scenes":[{"name":"gAmEpLaY","interstitial_sequence":["unity","Nope",4],"banner_ad":true}]})");
  // Entry by entry: "unity" is matched without case, "Nope" turns into Admob and 4 is taken as the
  // value of Applovin. A bad entry keeps its place in the order instead of being dropped.
  EXPECT_EQ(c.placements[0].interstitialAdSequence,
            (std::vector<InterstitialAdNetwork>{InterstitialAdNetwork::Unity, InterstitialAdNetwork::Admob,
                                                InterstitialAdNetwork::Applovin}));
  // The boolean true is neither a name nor a number, so the banner takes its fallback.
  EXPECT_EQ(c.placements[0].bannerAd, BannerAdNetwork::Admob);
}

// A missing app_open_ad ends as None, which is also Scene()'s value, while a name that cannot be
// read ends as Admob. The status may be a number or text, and "2" counts as on.
TEST(ConfigDocument, TopLevelKeysAndTheirFallbacks) {
  struct Case {
    const char* doc;
    AdShowMechanism mechanism;
    AppOpenAdNetwork appOpen;
    bool appOpenAfterInter;
  } cases[] = {
      {R"({"ad_show_mechanism":"roundrobin"})", AdShowMechanism::RoundRobin, AppOpenAdNetwork::None, false},
      {R"({"ad_show_mechanism":"Sideways","app_open_ad":"Nope"})", AdShowMechanism::Priority, AppOpenAdNetwork::Admob,
       false},
      {R"({"ad_show_mechanism":1,"app_open_ad":"none","app_open_after_inter_status":"2"})", AdShowMechanism::RoundRobin,
       AppOpenAdNetwork::None, true},
      {R"({"app_open_after_inter_status":0})", AdShowMechanism::Priority, AppOpenAdNetwork::None, false},
  };
  for (const auto& c : cases) {
    const MediationConfig m = Applied(c.doc);
    EXPECT_EQ(m.adShowMechanism, c.mechanism) << c.doc;
    EXPECT_EQ(m.appOpenAd, c.appOpen) << c.doc;
    EXPECT_EQ(m.settings.showAppOpenAdAfterEveryInterstitial, c.appOpenAfterInter) << c.doc;
  }
}

// With hide_ads 1 a named version limits the stop to that version; with 0 the rule turns round, so
// app 1.4 is stopped when "1.5" is named. Version "0" names none, and hide_ads 1 then stops the
// ads in any version. "-2" differs from 1.4 too, yet does not trigger the turned rule.
TEST(ConfigDocument, TheHideRuleWithAndWithoutAVersion) {
  struct Case {
    const char* doc;
    bool stopped;
  } cases[] = {
      {R"({"hide_ads":"1","serving_affected_version":"0"})", true},
      {R"({"hide_ads":1,"serving_affected_version":"1.4"})", true},
      {R"({"hide_ads":1,"serving_affected_version":"1.5"})", false},
      {R"({"hide_ads":0,"serving_affected_version":"1.4"})", false},
      {R"({"hide_ads":0,"serving_affected_version":"1.5"})", true},
      {R"({"hide_ads":1,"serving_affected_version":1.4})", false},  // a number never matches
      {R"({"hide_ads":"0","serving_affected_version":"-2"})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Applied(c.doc).stopShowingAds, c.stopped) << c.doc;
}

// ApplyFetched changes its argument in place and does not roll back, so a caller that catches
// ConfigApplyError may hold a partly applied configuration. Text that does not parse fails before
// anything is applied. A hide_ads without its version is a fault as well.
TEST(ConfigDocument, FaultsStopTheApplyingWhereTheyAreAndKeepWhatCameBefore) {
  struct Case {
    const char* doc;
    bool mechanismApplied;  // "ad_show_mechanism" comes before the fault
  } cases[] = {
      {"{not json", false},
      {R"({"scenes":[{"name":"Gameplay"})", false},  // cut off
      {R"({"hide_ads":1})", false},
      {R"({"hide_ads":"yes","serving_affected_version":"0"})", false},
      {R"({"hide_ads":1,"serving_affected_version":"1.4.2"})", false},
      {R"({"ad_show_mechanism":"RoundRobin","app_open_after_inter_status":"often"})", true},
      {R"({"ad_show_mechanism":"RoundRobin","scenes":{"name":"Gameplay"}})", true},
  };
  for (const auto& c : cases) {
    MediationConfig m = Scene();
    EXPECT_THROW(ConfigDocument::ApplyFetched(c.doc, m, "1.4"), ConfigApplyError) << c.doc;
    EXPECT_EQ(m.adShowMechanism == AdShowMechanism::RoundRobin, c.mechanismApplied) << c.doc;
    // Even a "scenes" of the wrong type leaves the old placements whole; they are not emptied
    // first.
    EXPECT_EQ(m.placements, Scene().placements) << c.doc;
  }
}

TEST(ConfigDocument, NumbersReadTheSameUnderADecimalCommaLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string the pointer refers to.
  const std::string saved = previous ? previous : "C";
  bool switched = false;
  // Locale names differ between systems, so the first one that is installed is used.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      switched = true;
      break;
    }
  // Reading that followed the locale could stop at the point and take "1.4" as 1, and writing
  // could turn 2.5 into "2,5". Both results are computed under the switched locale and compared
  // after it is restored, since setlocale acts on the whole process.
  const bool stopped = Applied(R"({"hide_ads":1,"serving_affected_version":"1.4"})").stopShowingAds;
  MediationConfig c;
  c.settings.retryInterval = 2.5f;
  const MediationConfig back = ConfigDocument::FromPushDocument(ConfigDocument::ToPushDocument(c));
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_TRUE(stopped);
  EXPECT_EQ(back.settings.retryInterval, 2.5f);
  // The skip comes last so that the expectations above still count under the C locale.
  if (!switched) GTEST_SKIP() << "no decimal-comma locale is installed; checked under the C locale only";
}

TEST(ConfigDocument, EnumerationNamesFallBackToTheNumber) {
  EXPECT_EQ(EnumName(InterstitialAdNetwork::Facebook), "Facebook");
  EXPECT_EQ(EnumName(static_cast<InterstitialAdNetwork>(6)), "6");
  EXPECT_EQ(EnumName(static_cast<PlacementName>(-1)), "-1");
  // Blanks around a number are ignored. The two refused texts below are a number beyond the 32-bit
  // range and one with two signs.
  EXPECT_EQ(ParseEnum<AdPosition>(" 12 "), static_cast<AdPosition>(12));
  EXPECT_FALSE(ParseEnum<AdPosition>("99999999999").has_value());
  EXPECT_FALSE(ParseEnum<AdPosition>("+-1").has_value());
}

TEST(ConfigDocument, ThePushDocumentHasTheFieldsInOrderAndReadsBack) {
  MediationConfig c = Scene();
  // A network given by its number, to see that such an entry survives writing and reading too.
  c.placements[1].interstitialAdSequence = {static_cast<InterstitialAdNetwork>(9)};
  c.adShowMechanism = AdShowMechanism::RoundRobin;
  const std::string doc = ConfigDocument::ToPushDocument(c);
  const Json j = JsonText::Parse(doc);
  std::vector<std::string> keys;
  // The expected order is not alphabetical, so this also needs a Json type that keeps members in
  // the order they were written.
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"appName", "bundleIdentifier", "appleId", "platform", "adShowMechanism",
                                      "stopShowingAds", "useTestAds", "appOpenAd", "placements", "settings", "adIds"}));
  EXPECT_EQ(j["adShowMechanism"], "RoundRobin");
  // A field added to a placement, or an id added to adIds, changes these counts.
  EXPECT_EQ(j["placements"][0].size(), 11u);
  EXPECT_EQ(j["adIds"].size(), 17u);
  EXPECT_NE(doc.find("\n  \"appName\""), std::string::npos);  // indented
  EXPECT_EQ(ConfigDocument::FromPushDocument(doc), c);
}

TEST(ConfigDocument, AStopForOneVersionIsPushedRightAfterTheSwitchAndMustBeADecimalVersion) {
  MediationConfig c = Scene();
  c.stopShowingAds = true;
  c.stopShowingAdsVersion = "1.0";
  c.settings.retryInterval = 2.2f;
  const std::string doc = ConfigDocument::ToPushDocument(c);
  const Json j = JsonText::Parse(doc);
  // The key is written when a version is set; the key list in the test above, for a configuration
  // without one, does not have it.
  auto version = j.find("stopShowingAdsVersion");
  ASSERT_NE(version, j.end());
  EXPECT_EQ(*version, "1.0");
  EXPECT_EQ(std::prev(version).key(), "stopShowingAds");
  // 2.2f widened to double is 2.200000047683716, so the number has to be written with the
  // precision of a float. The line break right after it makes it the last member of its object.
  EXPECT_NE(doc.find("\"retryInterval\": 2.2\n"), std::string::npos) << doc;  // not 2.200000047683716
  EXPECT_EQ(ConfigDocument::FromPushDocument(doc), c);
  for (const char* bad : {R"({"stopShowingAdsVersion":"1.0.0"})", R"({"stopShowingAdsVersion":"one"})",
                          R"({"stopShowingAdsVersion":1.0})"})
    EXPECT_THROW(ConfigDocument::FromPushDocument(bad), ConfigApplyError) << bad;
}

TEST(ConfigDocument, TheShippedConfigurationFileIsValid) {
  const MediationConfig c =
      ConfigDocument::FromPushDocument(Files::ReadAllText(std::string(MG_SOURCE_DIR) + "/data/ad_config.json"));
  EXPECT_FALSE(c.placements.empty());
  EXPECT_FALSE(c.placements[0].rewardedVideoAdSequence.empty());  // callers use index 0 for rewarded videos
  // Pushed documents are read strictly: an unknown name throws here, while a fetched document
  // would fall back to Admob.
  EXPECT_THROW(ConfigDocument::FromPushDocument(R"({"placements":[{"bannerAd":"Sideways"}]})"), ConfigApplyError);
  // The text "3" is not taken as a number, although fetched documents may spell hide_ads as "1".
  EXPECT_THROW(ConfigDocument::FromPushDocument(R"({"settings":{"maxRetryCount":"3"}})"), ConfigApplyError);
}

// Redaction has to work on text that is not valid JSON. A string cut off before its closing quote
// is replaced to the end and closed, a bare 12345 ends at the blank, and an object is replaced
// whole. An escaped quote does not end a value, an escaped key is still recognised, and the same
// word as an array element is left alone because it names no member.
TEST(SecretRedaction, CredentialsAreLeftOutOfGoodCutOffAndBrokenReplies) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {R"({"ids":{"Applovin":{"sdk_key":"K1"},"Chartboost":{"app_id":"a","app_signature":"S1"}}})",
       R"({"ids":{"Applovin":{"sdk_key":"<left out>"},"Chartboost":{"app_id":"a","app_signature":"<left out>"}}})"},
      {R"({"sdk_key" : "K\"2", "x":1})", R"({"sdk_key" : "<left out>", "x":1})"},
      {R"x({"ids":{"Applovin":{"sdk_key":"K3)x", R"x({"ids":{"Applovin":{"sdk_key":"<left out>")x"},
      {R"(<html>{"sdk_key": 12345 oops)", R"(<html>{"sdk_key": "<left out>" oops)"},
      {R"({"sdk\u005fkey":{"nested":"K4"}})", R"({"sdk\u005fkey":"<left out>"})"},
      {R"(["sdk_key","not a member"])", R"(["sdk_key","not a member"])"},
  };
  for (const auto& c : cases) EXPECT_EQ(SecretRedaction::Redact(c.in), c.out) << c.in;
}

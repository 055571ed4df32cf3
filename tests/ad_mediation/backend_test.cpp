// The service against a back end over loopback: the real server (push, fetch, refusals, HTTPS) and
// replies that are late, cut off or malformed.
#include <chrono>

#include "ad_mediation/config_document.h"
#include "ad_mediation/server_communicator.h"
#include "backend_support.h"
#include "platform/ads/sim_hooks.h"
#include "platform/http/http_client.h"
#include "../apps/game_process.h"

using namespace FennockStudio;
using namespace adtest;

namespace {
constexpr const char* kToken = "push-secret-for-tests";

// The configuration an operator pushes: differs from the scene's in every synchronised respect.
MediationConfig Pushed() {
  MediationConfig c;
  c.appName = "Merge Game";
  c.bundleIdentifier = "com.example.pushed";
  c.adShowMechanism = AdShowMechanism::RoundRobin;
  c.appOpenAd = AppOpenAdNetwork::Admob;
  Placement menu = MakePlacement(PlacementName::MainMenu, {InterstitialAdNetwork::Applovin, InterstitialAdNetwork::Unity},
                                 InterstitialAdNetwork::Admob, {RewardedVideoAdNetwork::Unity}, RewardedVideoAdNetwork::Admob);
  menu.bannerAd = BannerAdNetwork::Applovin;
  menu.bannerAdSize = BannerAdSize::LargeBanner;
  menu.bannerAdPosition = AdPosition::BottomRight;
  menu.mrecAdPosition = AdPosition::TopLeft;
  c.placements = {menu, MakePlacement(PlacementName::Gameplay, {InterstitialAdNetwork::Admob}, InterstitialAdNetwork::None,
                                      {RewardedVideoAdNetwork::Admob, RewardedVideoAdNetwork::Unity}, RewardedVideoAdNetwork::None)};
  c.adIds.admobAppId = "ca-app-pub-9~1";
  c.adIds.admobBannerId = "ca-app-pub-9/2";
  c.adIds.admobInterstitialId = "ca-app-pub-9/3";
  c.adIds.admobRewardedVideoId = "ca-app-pub-9/4";
  c.adIds.admobMrecId = "ca-app-pub-9/5";
  c.adIds.admobAppOpenId = "ca-app-pub-9/6";
  c.adIds.unityAdsGameId = "777";
  c.adIds.unityAdsInterstitialPlacementId = "Inter_Pushed";
  c.adIds.unityAdsRewardedPlacementId = "Rewarded_Pushed";
  c.adIds.applovinSdkKey = "APPLOVIN-SECRET-KEY";
  c.adIds.chartboostAppId = "cb";
  c.adIds.chartboostAppSignature = "CHARTBOOST-SECRET-SIG";
  return c;
}

// The scene's own configuration for the same app.
MediationConfig SceneConfig() {
  MediationConfig c = AllNetworks();
  c.bundleIdentifier = "com.example.pushed";
  c.adIds.facebookMrecId = "scene-fb-mrec";
  return c;
}

Json ServerSettings(size_t maxBody = 64 * 1024) { return Json{{"push_token", kToken}, {"max_body_bytes", maxBody}}; }
}  // namespace

class BackendTest : public AdServiceTest {
 protected:
  void UseBackEnd(const std::string& base) { AppSettings::SetFromCommandLine("LINK_BASE", base); }
  void Push(const MediationConfig& c) {
    GameObject* go = GameObject::Create("Pusher");
    auto* ads = go->AddComponent<FennockAds>();
    ads->config() = c;
    AppSettings::SetFromCommandLine("MEDIATION_PUSH_TOKEN", kToken);
    const std::string reply = ads->SyncApp();
    EXPECT_NE(reply.find("\"stored\""), std::string::npos) << reply;
    Objects::DestroyImmediate(go);
  }
  double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  }
  TempFolder dir;
};

TEST_F(BackendTest, APushedConfigurationIsWhatTheNextStartAppliesWithItsKeysLeftOutOfTheLog) {
  ServerProcess server(dir, ServerSettings());
  ASSERT_FALSE(server.base().empty());
  UseBackEnd(server.base());
  const MediationConfig pushed = Pushed();
  Push(pushed);
  EXPECT_FALSE(log.Contains("APPLOVIN-SECRET-KEY"));  // the push document is never logged

  MakeEngine();
  log.Clear();
  FennockAds* ads = StartService(SceneConfig());
  std::vector<Placement> expected = pushed.placements;
  for (Placement& p : expected) p.allowBannerCollabsible = false;
  EXPECT_EQ(ads->placements, expected);
  EXPECT_EQ(ads->adShowMechanism, AdShowMechanism::RoundRobin);
  EXPECT_EQ(ads->appOpenAd, AppOpenAdNetwork::Admob);
  AdIds ids = pushed.adIds;
  ids.facebookMrecId = "scene-fb-mrec";  // not carried by the fetch document
  EXPECT_EQ(ads->adIds, ids);
  EXPECT_FALSE(ads->stopShowingAds);
  ASSERT_EQ(ads->adNetworks.size(), 3u);
  EXPECT_EQ(ads->adNetworks[1]->TypeName(), "FennockStudio.ApplovinAdsController");  // the pushed first banner
  EXPECT_TRUE(log.Contains("\"ad_unit_banner\":\"ca-app-pub-9/2\""));                  // the reply is logged...
  EXPECT_FALSE(log.Contains("APPLOVIN-SECRET-KEY"));                                   // ...without its credentials
  EXPECT_FALSE(log.Contains("CHARTBOOST-SECRET-SIG"));
  ads->ShowBanner(PlacementName::MainMenu);
  RunFor(1);
  EXPECT_TRUE(applovin_sim::bannerVisible());
}

TEST_F(BackendTest, APushWithoutTheRightTokenIsRefusedAndStoresNothing) {
  ServerProcess server(dir, ServerSettings());
  UseBackEnd(server.base());
  for (const char* token : {"", "wrong-token", "push-secret-for-tests-and-more"}) {
    AppSettings::SetFromCommandLine("MEDIATION_PUSH_TOKEN", token);
    EXPECT_THROW(ServerCommunicator::SyncAppWithServer(ConfigDocument::ToPushDocument(Pushed())), ServerError) << token;
  }
  log.Clear();
  EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson("com.example.pushed", "Google"), "");
  EXPECT_TRUE(log.Contains("ERROR: Couldn't download the json. HTTP 404"));

  TempFolder other;
  ServerProcess noToken(other, Json::object());  // a server without a token takes no push at all
  UseBackEnd(noToken.base());
  AppSettings::SetFromCommandLine("MEDIATION_PUSH_TOKEN", "");
  try {
    ServerCommunicator::SyncAppWithServer(ConfigDocument::ToPushDocument(Pushed()));
    FAIL();
  } catch (const ServerError& e) {
    EXPECT_NE(std::string(e.what()).find("HTTP 403"), std::string::npos) << e.what();
  }
}

TEST_F(BackendTest, BadRequestsGetA4xxAndChangeNothing) {
  ServerProcess server(dir, ServerSettings(4096));
  UseBackEnd(server.base());
  Push(Pushed());
  HttpOptions auth;
  auth.bearerToken = kToken;
  HttpClient client(auth);
  const std::string fetch = server.base() + "api/fetch-app-data.php";
  const std::string push = server.base() + "api/push-app-data.php";
  const HttpResponse before = client.Get(fetch + "?b_id=com.example.pushed&platform=Google");
  ASSERT_EQ(before.status, 200);

  struct Case {
    const char* what;
    std::function<HttpResponse()> send;
    long status;
  } cases[] = {
      {"fetch without b_id", [&] { return client.Get(fetch + "?platform=Google"); }, 400},
      {"fetch with an empty b_id", [&] { return client.Get(fetch + "?b_id=&platform=Google"); }, 400},
      {"fetch of another platform", [&] { return client.Get(fetch + "?b_id=com.example.pushed&platform=Windows"); }, 400},
      {"fetch of an unknown app", [&] { return client.Get(fetch + "?b_id=com.example.other&platform=Google"); }, 404},
      {"push without the data field", [&] { return client.PostForm(push, {{"other", "{}"}}); }, 400},
      {"push of text that is not JSON", [&] { return client.PostForm(push, {{"data", "{\"bundleIdentifier\": "}}); }, 400},
      {"push without an app", [&] { return client.PostForm(push, {{"data", "{\"platform\":\"Google\"}"}}); }, 400},
      {"push with placements not a list",
       [&] { return client.PostForm(push, {{"data", R"({"bundleIdentifier":"com.example.pushed","platform":"Google","placements":7})"}}); },
       400},
      {"push of an oversized body", [&] { return client.PostForm(push, {{"data", std::string(8192, ' ') + "{}"}}); }, 413},
  };
  for (const auto& c : cases) EXPECT_EQ(c.send().status, c.status) << c.what;
  const HttpResponse after = client.Get(fetch + "?b_id=com.example.pushed&platform=google");
  EXPECT_EQ(after.body, before.body);
}

TEST_F(BackendTest, HttpsWithTheServersOwnCertificateAndPlainHttpOnlyOnLoopback) {
  const std::string cert = dir.path() + "/cert.pem", key = dir.path() + "/key.pem";
  const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1 -keyout " +
                          key + " -out " + cert + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ServerProcess server(dir, Json{{"push_token", kToken}, {"cert_file", cert}, {"key_file", key}});
  ASSERT_EQ(server.base().rfind("https://127.0.0.1:", 0), 0u) << server.base();
  UseBackEnd(server.base());
  AppSettings::SetFromCommandLine("MEDIATION_CA_FILE", cert);
  Push(Pushed());
  EXPECT_NE(ServerCommunicator::GetNetworkIdsJson("com.example.pushed", "Google").find("Inter_Pushed"), std::string::npos);
  AppSettings::SetFromCommandLine("MEDIATION_CA_FILE", "");  // an unknown certificate is not trusted
  log.Clear();
  EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson("com.example.pushed", "Google"), "");
  EXPECT_TRUE(log.Contains("ERROR: Couldn't download the json. "));

  TempFolder open;
  ServerProcess wide(open, ServerSettings(), {"--host", "0.0.0.0"});
  EXPECT_EQ(wide.WaitExit(), 2);
  // The app does not talk plain HTTP to another machine either.
  UseBackEnd("http://192.0.2.1/");
  log.Clear();
  EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson("com.example.pushed", "Google"), "");
  EXPECT_TRUE(log.Contains("must start with https://"));
  EXPECT_THROW(ServerCommunicator::SyncAppWithServer("{}"), ServerError);
}

TEST_F(BackendTest, TheFetchPercentEncodesItsQuery) {
  CannedServer canned("404 Not Found", "{}");
  UseBackEnd(canned.base());
  ServerCommunicator::GetNetworkIdsJson("com.example.app", "Google");
  EXPECT_EQ(canned.lastRequestLine(), "GET /api/fetch-app-data.php?b_id=com.example.app&platform=Google HTTP/1.1");
  ServerCommunicator::GetNetworkIdsJson("a b&platform=Apple#x", "Apple");
  EXPECT_EQ(canned.lastRequestLine(), "GET /api/fetch-app-data.php?b_id=a%20b%26platform%3DApple%23x&platform=Apple HTTP/1.1");
}

TEST_F(BackendTest, AnUnreachableBackEndFailsAtOnceAndStartUpGoesOn) {
  const auto t0 = std::chrono::steady_clock::now();
  FennockAds* ads = StartService(SceneConfig());
  EXPECT_LT(Seconds(t0), 1.0);
  EXPECT_EQ(log.Count("ERROR: Couldn't download the json. "), 1);
  EXPECT_EQ(ads->placements, SceneConfig().placements);
  EXPECT_EQ(ads->adNetworks.size(), 3u);
}

TEST_F(BackendTest, ABackEndSlowerThanTheDeadlineCostsFourSecondsAndLeavesTheSceneConfiguration) {
  struct Case {
    const char* what;
    double delay;
    size_t bodyBytes;
  } cases[] = {
      {"answers after 6 s", 6.0, std::string::npos},
      {"body cut off at the deadline", 0.0, 40},
  };
  const std::string body = R"({"scenes":[{"name":"Loading"}],"ids":{"Admob":{"ad_unit_banner":"late"}}})";
  for (const auto& c : cases) {
    MakeEngine();
    CannedServer slow("200 OK", body, c.delay, c.bodyBytes);
    UseBackEnd(slow.base());
    log.Clear();
    const auto t0 = std::chrono::steady_clock::now();
    GameObject::Create("FennockAds")->AddComponent<FennockAds>()->config() = SceneConfig();
    engine->Tick(kFrame);  // start-up runs here
    const double took = Seconds(t0);
    EXPECT_GE(took, 3.9) << c.what;
    EXPECT_LT(took, 5.0) << c.what;
    EXPECT_TRUE(log.Contains("========== TIME OUT FETCHING JSON ==========")) << c.what;
    EXPECT_TRUE(log.Contains("ERROR: Couldn't download the json. ")) << c.what;
    FennockAds* ads = FennockAds::Instance();
    EXPECT_EQ(ads->placements, SceneConfig().placements) << c.what;
    EXPECT_EQ(ads->adNetworks.size(), 3u) << c.what;
  }
}

TEST_F(BackendTest, RepliesThatCannotBeAppliedEndStartUpWithoutAdapters) {
  struct Case {
    const char* what;
    const char* status;
    const char* body;
    bool adapters;
    bool mechanismApplied;
  } cases[] = {
      {"not JSON", "200 OK", "<html>oops</html>", false, false},
      {"hide rule without a version", "200 OK", R"({"hide_ads":1,"ad_show_mechanism":"RoundRobin"})", false, false},
      {"a three-part version", "200 OK", R"({"hide_ads":1,"serving_affected_version":"1.4.2"})", false, false},
      {"scenes not a list", "200 OK", R"({"ad_show_mechanism":"RoundRobin","scenes":{}})", false, true},
      {"an error status", "500 Internal Server Error", R"({"ad_show_mechanism":"RoundRobin"})", true, false},
      {"a good reply", "200 OK", R"({"ad_show_mechanism":"roundrobin"})", true, true},
  };
  for (const auto& c : cases) {
    MakeEngine();
    CannedServer canned(c.status, c.body);
    UseBackEnd(canned.base());
    log.Clear();
    FennockAds* ads = StartService(SceneConfig());
    EXPECT_EQ(!ads->adNetworks.empty(), c.adapters) << c.what;
    EXPECT_EQ(ads->adShowMechanism == AdShowMechanism::RoundRobin, c.mechanismApplied) << c.what;
    EXPECT_EQ(log.Contains("Couldn't apply the back-end configuration"), !c.adapters) << c.what;
    EXPECT_FALSE(ads->stopShowingAds) << c.what;
    ads->ShowRewardedVideo(0);  // no adapter: the not-found lines, nothing else
    EXPECT_EQ(log.Contains("Couldn't find rewarded video ad network"), !c.adapters) << c.what;
  }
}

TEST_F(BackendTest, TheHeadlessGameFetchesFromTheServerAndServesTheStartScreensFromThePushedConfiguration) {
  ServerProcess server(dir, ServerSettings());
  UseBackEnd(server.base());
  MediationConfig pushed = Pushed();
  pushed.bundleIdentifier = "com.fennockstudio.mergegame";
  Push(pushed);
  const std::string script = dir.Write("boot.script", "wait-scene MainMenu 20\nwait 1\n");
  const ProcessResult r = RunCommand(ShellQuote(GameBinary()) + " --headless --data-dir " + ShellQuote(dir.path() + "/game") +
                                     " --script " + ShellQuote(script) + " --set LINK_BASE=" + server.base());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("\"ad_unit_interstitial\":\"Inter_Pushed\""), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("APPLOVIN-SECRET-KEY"), std::string::npos);
  // The splash asks for the MainMenu banner: the pushed configuration names AppLovin at index 0.
  EXPECT_NE(r.output.find("Showing banner ad <color=blue>FennockStudio.ApplovinAdsController</color> at scene index 0"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("Showing app-open ad <color=blue>FennockStudio.AdmobAdsController</color>"), std::string::npos);
  EXPECT_EQ(r.output.find("Couldn't download the json"), std::string::npos);
}

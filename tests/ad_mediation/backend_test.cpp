// The service against a back end over loopback: the real server (push, fetch, refusals, HTTPS) and
// replies that are late, cut off or malformed.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "ad_mediation/config_document.h"
#include "ad_mediation/server_communicator.h"
#include "backend_support.h"
#include "platform/ads/sim_hooks.h"
#include "platform/http/http_client.h"
#include "../apps/game_process.h"

using namespace FennockStudio;
using namespace adtest;

namespace {
// Checks the ad service and its mediation server against each other over loopback. The first tests
// go through the client: a configuration is pushed with SyncApp, the service is started, and its
// settings, adapters and log are compared with what the real server stored or a canned reply said.
// The later tests skip the client and send exact bytes through RawConnection, because limits,
// framing, keep-alive and CORS depend on the precise form of a request. A folder is declared
// before the servers that use it, so a server process has stopped before its folder object is
// destroyed.
constexpr const char* kToken = "push-secret-for-tests";

// The configuration an operator pushes: differs from the scene's in every synchronised respect.
MediationConfig Pushed() {
  // The values are distinctive on purpose: tests search replies, program output and the log for
  // them, so a string used here must not also occur in the scene's configuration. Facebook
  // identifiers are left unset, which lets a test see that the scene's own value survives the
  // fetch.
  MediationConfig c;
  c.appName = "Merge Game";
  c.bundleIdentifier = "com.example.pushed";
  c.adShowMechanism = AdShowMechanism::RoundRobin;
  c.appOpenAd = AppOpenAdNetwork::Admob;
  Placement menu =
      MakePlacement(PlacementName::MainMenu, {InterstitialAdNetwork::Applovin, InterstitialAdNetwork::Unity},
                    InterstitialAdNetwork::Admob, {RewardedVideoAdNetwork::Unity}, RewardedVideoAdNetwork::Admob);
  menu.bannerAd = BannerAdNetwork::Applovin;
  menu.bannerAdSize = BannerAdSize::LargeBanner;
  menu.bannerAdPosition = AdPosition::BottomRight;
  menu.mrecAdPosition = AdPosition::TopLeft;
  c.placements = {
      menu,
      MakePlacement(PlacementName::Gameplay, {InterstitialAdNetwork::Admob}, InterstitialAdNetwork::None,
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
  // This key and the Chartboost signature below are searched for literally in the log and in the
  // game's output; changing the text here without changing the searches would make those checks
  // pass for nothing.
  c.adIds.applovinSdkKey = "APPLOVIN-SECRET-KEY";
  c.adIds.chartboostAppId = "cb";
  c.adIds.chartboostAppSignature = "CHARTBOOST-SECRET-SIG";
  return c;
}

// The scene's own configuration for the same app.
MediationConfig SceneConfig() {
  // The bundle identifier must equal the one in Pushed(), since the fetch looks the stored
  // document up by it; otherwise the server would answer 404 and the scene's values would stay.
  // The Facebook MREC id is the marker for a value that only the scene has.
  MediationConfig c = AllNetworks();
  c.bundleIdentifier = "com.example.pushed";
  c.adIds.facebookMrecId = "scene-fb-mrec";
  return c;
}

// The database and the port are left out because ServerProcess fills them in. The body limit of 64
// KiB is far below the server's default, so a test can go over it cheaply.
Json ServerSettings(size_t maxBody = 64 * 1024) { return Json{{"push_token", kToken}, {"max_body_bytes", maxBody}}; }
}  // namespace

// Fixture for tests that need a back end. Google Test makes a new fixture object for each test, so
// each one gets its own folder and with it an empty database. Two servers given the same folder
// share that database unless their settings name another; the restart test relies on this, and
// tests that need an independent server make a second TempFolder.
class BackendTest : public AdServiceTest {
 protected:
  void UseBackEnd(const std::string& base) { AppSettings::SetFromCommandLine("LINK_BASE", base); }
  // Pushes through the component, as the game's tooling would, rather than by a raw request:
  // SyncApp builds the document from the configuration and returns the server's reply, which must
  // contain "stored". The back end has to be chosen with UseBackEnd first. The right token stays
  // in the settings afterwards, and the pushing object is destroyed at once so that it is gone
  // before a test starts the service it examines.
  void Push(const MediationConfig& c) {
    GameObject* go = GameObject::Create("Pusher");
    auto* ads = go->AddComponent<FennockAds>();
    ads->config() = c;
    AppSettings::SetFromCommandLine("MEDIATION_PUSH_TOKEN", kToken);
    const std::string reply = ads->SyncApp();
    EXPECT_NE(reply.find("\"stored\""), std::string::npos) << reply;
    Objects::DestroyImmediate(go);
  }
  // Uses the steady clock, so a change of the system time during a test cannot distort a measured
  // limit.
  double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  }
  TempFolder dir;
};

// Follows one configuration the whole way: pushed by one component, stored by the server, fetched
// by a second component at start-up and applied over the scene's values.
TEST_F(BackendTest, APushedConfigurationIsWhatTheNextStartAppliesWithItsKeysLeftOutOfTheLog) {
  ServerProcess server(dir, ServerSettings());
  ASSERT_FALSE(server.base().empty());
  UseBackEnd(server.base());
  const MediationConfig pushed = Pushed();
  Push(pushed);
  EXPECT_FALSE(log.Contains("APPLOVIN-SECRET-KEY"));  // the push document is never logged

  MakeEngine();
  // Cleared after the push and before start-up, so the log checks below can only be met by lines
  // of the fetch and of the start-up itself.
  log.Clear();
  FennockAds* ads = StartService(SceneConfig());
  std::vector<Placement> expected = pushed.placements;
  // The applied placements are expected with this flag off, whatever value MakePlacement gave it,
  // so it is cleared in the expected copy before the lists are compared as a whole.
  for (Placement& p : expected) p.allowBannerCollabsible = false;
  EXPECT_EQ(ads->placements, expected);
  EXPECT_EQ(ads->adShowMechanism, AdShowMechanism::RoundRobin);
  EXPECT_EQ(ads->appOpenAd, AppOpenAdNetwork::Admob);
  AdIds ids = pushed.adIds;
  ids.facebookMrecId = "scene-fb-mrec";  // not carried by the fetch document
  EXPECT_EQ(ads->adIds, ids);
  EXPECT_FALSE(ads->stopShowingAds);
  // An assertion rather than an expectation, because the next check indexes the list and must not
  // run when it is shorter.
  ASSERT_EQ(ads->adNetworks.size(), 3u);
  EXPECT_EQ(ads->adNetworks[1]->TypeName(), "FennockStudio.ApplovinAdsController");  // the pushed first banner
  EXPECT_TRUE(log.Contains("\"ad_unit_banner\":\"ca-app-pub-9/2\""));                // the reply is logged...
  EXPECT_FALSE(log.Contains("APPLOVIN-SECRET-KEY"));                                 // ...without its credentials
  EXPECT_FALSE(log.Contains("CHARTBOOST-SECRET-SIG"));
  // The pushed MainMenu placement names AppLovin for its banner, so the simulated AppLovin SDK has
  // to show one. This proves that the configuration reached the adapters and not just the public
  // fields.
  ads->ShowBanner(PlacementName::MainMenu);
  RunFor(1);
  EXPECT_TRUE(applovin_sim::bannerVisible());
}

TEST_F(BackendTest, APushWithoutTheRightTokenIsRefusedAndStoresNothing) {
  ServerProcess server(dir, ServerSettings());
  UseBackEnd(server.base());
  // Three different ways to be wrong: no token, an unrelated one, and one that begins with the
  // right token. The last would be accepted by a comparison that stopped at the length of the
  // expected token.
  for (const char* token : {"", "wrong-token", "push-secret-for-tests-and-more"}) {
    AppSettings::SetFromCommandLine("MEDIATION_PUSH_TOKEN", token);
    EXPECT_THROW(ServerCommunicator::SyncAppWithServer(ConfigDocument::ToPushDocument(Pushed())), ServerError) << token;
  }
  log.Clear();
  // The fetch reports failure as an empty string and a log line rather than by throwing. The 404
  // shows that none of the three refused pushes left a document behind.
  EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson("com.example.pushed", "Google"), "");
  EXPECT_TRUE(log.Contains("ERROR: Couldn't download the json. HTTP 404"));

  TempFolder other;
  ServerProcess noToken(other, Json::object());  // a server without a token takes no push at all
  UseBackEnd(noToken.base());
  // The client's empty token now equals the server's missing one. A plain comparison of the two
  // would let the push through, so the test insists on a 403.
  AppSettings::SetFromCommandLine("MEDIATION_PUSH_TOKEN", "");
  try {
    ServerCommunicator::SyncAppWithServer(ConfigDocument::ToPushDocument(Pushed()));
    FAIL();
  } catch (const ServerError& e) {
    EXPECT_NE(std::string(e.what()).find("HTTP 403"), std::string::npos) << e.what();
  }
}

TEST_F(BackendTest, BadRequestsGetA4xxAndChangeNothing) {
  // The limit of 4096 bytes still admits the ordinary push below but not the oversized case, whose
  // 8192 spaces alone exceed it in encoded form.
  ServerProcess server(dir, ServerSettings(4096));
  UseBackEnd(server.base());
  Push(Pushed());
  HttpOptions auth;
  // The client sends the right token with each request, so a refused push in the table is refused
  // for its content or size and not for its credentials.
  auth.bearerToken = kToken;
  HttpClient client(auth);
  const std::string fetch = server.base() + "api/fetch-app-data.php";
  const std::string push = server.base() + "api/push-app-data.php";
  // The reply before the bad requests is the reference: the same bytes must come back after all of
  // them.
  const HttpResponse before = client.Get(fetch + "?b_id=com.example.pushed&platform=Google");
  ASSERT_EQ(before.status, 200);

  // Each case holds a closure, so nothing is sent while the table is built; the requests go out
  // one after another in the loop below.
  struct Case {
    const char* what;
    std::function<HttpResponse()> send;
    long status;
  } cases[] = {
      {"fetch without b_id", [&] { return client.Get(fetch + "?platform=Google"); }, 400},
      {"fetch with an empty b_id", [&] { return client.Get(fetch + "?b_id=&platform=Google"); }, 400},
      {"fetch of another platform", [&] { return client.Get(fetch + "?b_id=com.example.pushed&platform=Windows"); },
       400},
      {"fetch of an unknown app", [&] { return client.Get(fetch + "?b_id=com.example.other&platform=Google"); }, 404},
      {"push without the data field",
       [&] {
         return client.PostForm(push, {{"other", "{}"}});
       },
       400},
      {"push of text that is not JSON",
       [&] {
         return client.PostForm(push, {{"data", "{\"bundleIdentifier\": "}});
       },
       400},
      {"push without an app",
       [&] {
         return client.PostForm(push, {{"data", "{\"platform\":\"Google\"}"}});
       },
       400},
      {"push with placements not a list",
       [&] {
         return client.PostForm(
             push, {{"data", R"({"bundleIdentifier":"com.example.pushed","platform":"Google","placements":7})"}});
       },
       400},
      {"push of an oversized body",
       [&] {
         // Leading blanks are legal JSON, so the text itself parses. Since it names no app it
         // would otherwise earn a 400; the expected 413 therefore shows that size is judged before
         // content.
         return client.PostForm(push, {{"data", std::string(8192, ' ') + "{}"}});
       },
       413},
  };
  for (const auto& c : cases) EXPECT_EQ(c.send().status, c.status) << c.what;
  // The platform is written in lower case here and capitalised in the first fetch, so equal bodies
  // also show that its letter case does not matter.
  const HttpResponse after = client.Get(fetch + "?b_id=com.example.pushed&platform=google");
  EXPECT_EQ(after.body, before.body);
}

// Covers both directions of the transport rule: the server speaks HTTPS when it has a certificate
// and will not listen in plain HTTP beyond loopback, and the client trusts only the certificate it
// was given and refuses plain HTTP to other hosts.
TEST_F(BackendTest, HttpsWithTheServersOwnCertificateAndPlainHttpOnlyOnLoopback) {
  const std::string cert = dir.path() + "/cert.pem", key = dir.path() + "/key.pem";
  // The certificate carries the loopback address as a subject alternative name because the client
  // connects by address; the common name localhost would not match that. It is self-signed, so the
  // same file later serves as the client's CA file.
  const std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1 "
      "-keyout " +
      key + " -out " + cert + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ServerProcess server(dir, Json{{"push_token", kToken}, {"cert_file", cert}, {"key_file", key}});
  ASSERT_EQ(server.base().rfind("https://127.0.0.1:", 0), 0u) << server.base();
  UseBackEnd(server.base());
  AppSettings::SetFromCommandLine("MEDIATION_CA_FILE", cert);
  Push(Pushed());
  EXPECT_NE(ServerCommunicator::GetNetworkIdsJson("com.example.pushed", "Google").find("Inter_Pushed"),
            std::string::npos);
  // With the CA file cleared, the same server that just answered must fail verification, which
  // shows that the earlier success came from the configured certificate.
  AppSettings::SetFromCommandLine("MEDIATION_CA_FILE", "");  // an unknown certificate is not trusted
  log.Clear();
  EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson("com.example.pushed", "Google"), "");
  EXPECT_TRUE(log.Contains("ERROR: Couldn't download the json. "));

  TempFolder open;
  // No certificate is set, yet the host option asks for all interfaces. The process is expected to
  // end by itself with status 2; the constructor returns when the pipe reaches its end, and
  // WaitExit then collects the status.
  ServerProcess wide(open, ServerSettings(), {"--host", "0.0.0.0"});
  EXPECT_EQ(wide.WaitExit(), 2);
  // The app does not talk plain HTTP to another machine either.
  UseBackEnd("http://192.0.2.1/");
  log.Clear();
  EXPECT_EQ(ServerCommunicator::GetNetworkIdsJson("com.example.pushed", "Google"), "");
  EXPECT_TRUE(log.Contains("must start with https://"));
  // The push signals the same refusal by an exception, where the fetch returns an empty string.
  EXPECT_THROW(ServerCommunicator::SyncAppWithServer("{}"), ServerError);
}

TEST_F(BackendTest, TheFetchPercentEncodesItsQuery) {
  // Only the request line matters here, so any reply will do. The canned server records that line
  // before it sends the reply, so it is already available when the fetch returns.
  CannedServer canned("404 Not Found", "{}");
  UseBackEnd(canned.base());
  ServerCommunicator::GetNetworkIdsJson("com.example.app", "Google");
  EXPECT_EQ(canned.lastRequestLine(), "GET /api/fetch-app-data.php?b_id=com.example.app&platform=Google HTTP/1.1");
  // The identifier contains characters with a meaning in a URL. Left as they are, the ampersand
  // would add a second platform parameter and the hash would cut off the rest; encoded, the space
  // becomes %20, & becomes %26, = becomes %3D and # becomes %23, and the real platform parameter
  // stays intact.
  ServerCommunicator::GetNetworkIdsJson("a b&platform=Apple#x", "Apple");
  EXPECT_EQ(canned.lastRequestLine(),
            "GET /api/fetch-app-data.php?b_id=a%20b%26platform%3DApple%23x&platform=Apple HTTP/1.1");
}

TEST_F(BackendTest, AnUnreachableBackEndFailsAtOnceAndStartUpGoesOn) {
  const auto t0 = std::chrono::steady_clock::now();
  FennockAds* ads = StartService(SceneConfig());
  // The bound of one second is well under the four seconds that a silent back end costs in the
  // next test, so a refused connection must not be waited out.
  EXPECT_LT(Seconds(t0), 1.0);
  EXPECT_EQ(log.Count("ERROR: Couldn't download the json. "), 1);
  EXPECT_EQ(ads->placements, SceneConfig().placements);
  EXPECT_EQ(ads->adNetworks.size(), 3u);
}

TEST_F(BackendTest, ABackEndSlowerThanTheDeadlineCostsFourSecondsAndLeavesTheSceneConfiguration) {
  // Two ways to miss the deadline. With a delay of 6 s nothing arrives in time; with bodyBytes at
  // 40 the head and 40 bytes arrive at once, the full length is announced, and the connection is
  // then held open, so a limit that covered only the first byte would not end the wait.
  struct Case {
    const char* what;
    double delay;
    size_t bodyBytes;
  } cases[] = {
      {"answers after 6 s", 6.0, std::string::npos},
      {"body cut off at the deadline", 0.0, 40},
  };
  // A valid document with other scenes and another banner unit. If a late or partial body were
  // applied, the placements would differ from the scene's, so the comparison below would notice.
  const std::string body = R"({"scenes":[{"name":"Loading"}],"ids":{"Admob":{"ad_unit_banner":"late"}}})";
  for (const auto& c : cases) {
    MakeEngine();
    // Destroying this server wakes its thread from the delay or from the held connection, so a
    // case ends soon after the client gives up instead of lasting the full 6 s.
    CannedServer slow("200 OK", body, c.delay, c.bodyBytes);
    UseBackEnd(slow.base());
    log.Clear();
    const auto t0 = std::chrono::steady_clock::now();
    // Built by hand instead of with StartService, so the measured time covers creating the
    // component and one tick, and no further frames.
    GameObject::Create("FennockAds")->AddComponent<FennockAds>()->config() = SceneConfig();
    engine->Tick(kFrame);  // start-up runs here
    const double took = Seconds(t0);
    // The window brackets a four-second deadline: 3.9 allows for rounding of the clock, and the
    // upper bound stays under the 6 s after which the first case would have been answered
    // normally.
    EXPECT_GE(took, 3.9) << c.what;
    EXPECT_LT(took, 5.9) << c.what;  // below the 6 s answer, with room for a loaded machine
    EXPECT_TRUE(log.Contains("========== TIME OUT FETCHING JSON ==========")) << c.what;
    EXPECT_TRUE(log.Contains("ERROR: Couldn't download the json. ")) << c.what;
    FennockAds* ads = FennockAds::Instance();
    EXPECT_EQ(ads->placements, SceneConfig().placements) << c.what;
    EXPECT_EQ(ads->adNetworks.size(), 3u) << c.what;
  }
}

// Separates two kinds of failure. A reply that never counts as a download, such as a 500, leaves
// the scene's configuration in use and the adapters are created; a 200 whose content cannot be
// applied ends start-up with no adapters at all.
TEST_F(BackendTest, RepliesThatCannotBeAppliedEndStartUpWithoutAdapters) {
  // The two flags are independent because a document is applied step by step. With scenes given as
  // an object, the mechanism has already been taken when the error is found, so the row expects
  // RoundRobin but no adapters; with a bad hide rule the failure comes before the mechanism, so
  // neither is expected. The last row also shows that the mechanism's name is read without regard
  // to case.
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
    // A fresh engine for each row, so that adapters and settings left by the previous reply cannot
    // satisfy the checks of this one.
    MakeEngine();
    CannedServer canned(c.status, c.body);
    UseBackEnd(canned.base());
    log.Clear();
    FennockAds* ads = StartService(SceneConfig());
    EXPECT_EQ(!ads->adNetworks.empty(), c.adapters) << c.what;
    EXPECT_EQ(ads->adShowMechanism == AdShowMechanism::RoundRobin, c.mechanismApplied) << c.what;
    EXPECT_EQ(log.Contains("Couldn't apply the back-end configuration"), !c.adapters) << c.what;
    EXPECT_FALSE(ads->stopShowingAds) << c.what;
    // A show request after a failed start-up must be harmless: it finds no adapter and says so in
    // the log. In the rows with adapters the same line must be absent.
    ads->ShowRewardedVideo(0);  // no adapter: the not-found lines, nothing else
    EXPECT_EQ(log.Contains("Couldn't find rewarded video ad network"), !c.adapters) << c.what;
  }
}

TEST_F(BackendTest, TheHeadlessGameFetchesFromTheServerAndServesTheStartScreensFromThePushedConfiguration) {
  ServerProcess server(dir, ServerSettings());
  UseBackEnd(server.base());
  MediationConfig pushed = Pushed();
  // The game asks for its own bundle identifier, so the document has to be stored under that name
  // to be found.
  pushed.bundleIdentifier = "com.fennockstudio.mergegame";
  Push(pushed);
  // The script waits up to 20 s for the MainMenu scene and then 1 s more, which gives the ads of
  // the start screens time to be requested and logged before the game ends.
  const std::string script = dir.Write("boot.script", "wait-scene MainMenu 20\nwait 1\n");
  const ProcessResult r =
      RunCommand(ShellQuote(GameBinary()) + " --headless --data-dir " + ShellQuote(dir.path() + "/game") +
                 " --script " + ShellQuote(script) + " --set LINK_BASE=" + server.base());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("\"ad_unit_interstitial\":\"Inter_Pushed\""), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("APPLOVIN-SECRET-KEY"), std::string::npos);
  // The splash asks for the MainMenu banner: the pushed configuration names AppLovin at index 0.
  EXPECT_NE(r.output.find("Showing banner ad FennockStudio.ApplovinAdsController at scene index 0"), std::string::npos)
      << r.output;
  // The line break is part of the searched text, so nothing may follow the adapter's name on that
  // line.
  EXPECT_NE(r.output.find("Showing app-open ad FennockStudio.AdmobAdsController\n"), std::string::npos);
  EXPECT_EQ(r.output.find("Couldn't download the json"), std::string::npos);
}

// ---- The back end on its own: push limits, hide rules, caching, attacks, several processes ----

namespace {
// A push request with an exact body, sent raw.
std::string PushRequest(const std::string& body, const std::string& contentType = "application/x-www-form-urlencoded",
                        const std::string& token = kToken) {
  // The length header is computed from the body, so this builder always frames correctly; tests of
  // bad framing write their own head. An empty token or content type leaves that header out
  // entirely instead of sending it without a value.
  std::string r = "POST /api/push-app-data.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  if (!token.empty()) r += "Authorization: Bearer " + token + "\r\n";
  if (!contentType.empty()) r += "Content-Type: " + contentType + "\r\n";
  return r + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string FetchRequest(const std::string& bundleId, const std::string& extraHeaders = "") {
  // The bundle identifier is inserted as it stands, without encoding. The extra headers must each
  // end with CRLF, or they would run into the Connection header that follows.
  return "GET /api/fetch-app-data.php?b_id=" + bundleId + "&platform=Google HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
         extraHeaders + "Connection: close\r\n\r\n";
}

// A form body "data=<push>" of exactly `bytes` bytes: the app name (stored, not served) is padded
// with letters.
std::string FormBodyOfSize(size_t bytes, const std::string& bundleId = "com.example.big",
                           const std::string& mechanism = "Priority") {
  // Builds the encoded form for a given app name. The padding letter needs no percent-encoding, so
  // each letter added to the name lengthens the body by exactly one byte.
  auto body = [&](const std::string& name) {
    Json push = {
        {"bundleIdentifier", bundleId}, {"platform", "Google"}, {"adShowMechanism", mechanism}, {"appName", name}};
    return "data=" + HttpClient::UrlEncode(push.dump());
  };
  // The size with an empty name is the floor. A larger request is met exactly by adding the
  // difference in letters; a smaller one returns the unpadded body, which is then longer than
  // asked for, so callers that depend on the size must check it or use body.size().
  const size_t base = body("").size();
  return bytes > base ? body(std::string(bytes - base, 'a')) : body("");
}

// The same request with its b_id named twice: the hot path declines it, so cpp-httplib's route
// answers it (from the first b_id, as it reads the query), for a reply that must be the hot path's.
std::string RoutedTwin(const std::string& request) {
  // Copies the b_id parameter to the end of the query: "?b_id=X&platform=Google HTTP/1.1" becomes
  // "?b_id=X&platform=Google&b_id=X HTTP/1.1". The query ends at the second space of the request
  // line. The request must contain b_id=, since the positions found are used without a check.
  const size_t at = request.find("b_id=");
  const size_t end = request.find_first_of("& ", at);
  const std::string bundle = request.substr(at, end - at);
  const size_t queryEnd = request.find(' ', request.find(' ') + 1);
  return request.substr(0, queryEnd) + "&" + bundle + request.substr(queryEnd);
}

// A request sent whole, and cut in two with a pause so that the server reads it in two parts.
std::pair<RawReply, RawReply> WholeAndInPieces(int port, const std::string& request) {
  // Each form gets a connection of its own, so the second reply cannot depend on state left by the
  // first. The pause lets the server read the first half before the second is sent; without it
  // both could arrive in a single read.
  RawConnection whole(port);
  whole.Send(request);
  const RawReply a = whole.Read();
  RawConnection pieces(port);
  const size_t cut = request.size() / 2;
  pieces.Send(request.substr(0, cut));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  pieces.Send(request.substr(cut));
  return {a, pieces.Read()};
}

// Splits a body into HTTP chunks: size in hexadecimal, CRLF, data, CRLF, and a chunk of size zero
// at the end. With 10,000 bytes and a chunk of 4000 the sizes sent are fa0, fa0 and 7d0. An empty
// body gives just the final chunk.
std::string Chunked(const std::string& body, size_t chunk) {
  std::string out;
  char size[32];
  for (size_t at = 0; at < body.size(); at += chunk) {
    const size_t n = std::min(chunk, body.size() - at);
    std::snprintf(size, sizeof size, "%zx\r\n", n);
    out += size + body.substr(at, n) + "\r\n";
  }
  return out + "0\r\n\r\n";
}
}  // namespace

TEST_F(BackendTest, FormPushesAreTakenUpToMaxBodyBytesWhateverTheirSize) {
  ServerProcess server(dir, Json{{"push_token", kToken}});  // max_body_bytes: the default 262,144
  ASSERT_FALSE(server.base().empty());
  const int port = server.port();
  // cpp-httplib alone answered 413 to any form body over 8,192 bytes: these are plain bad requests.
  EXPECT_EQ(RawExchange(port, PushRequest("data=" + std::string(8192 - 5, 'x'))).status, 400);
  // The five bytes of "data=" are subtracted so that the whole body is 8193 bytes, one more than
  // in the line before. The text is not JSON, so 400 means that it was read and parsed rather than
  // refused for its size.
  EXPECT_EQ(RawExchange(port, PushRequest("data=" + std::string(8193 - 5, 'x'))).status, 400);
  // Sizes on both sides of 8 KiB, one well above, and the limit itself: a body of exactly
  // max_body_bytes is still accepted.
  for (size_t bytes : {size_t{8 * 1024}, size_t{8 * 1024 + 1}, size_t{200 * 1024}, size_t{262144}}) {
    const std::string body = FormBodyOfSize(bytes);
    ASSERT_EQ(body.size(), bytes);
    const RawReply r = RawExchange(port, PushRequest(body));
    EXPECT_EQ(r.status, 200) << bytes << " bytes: " << r.body;
  }
  // One byte above the default limit, the counterpart of the last size in the loop.
  EXPECT_EQ(RawExchange(port, PushRequest(FormBodyOfSize(262145))).status, 413);
  // The same limits for a chunked body, counted as it arrives.
  auto chunked = [&](size_t bytes) {
    return RawExchange(port,
                       "POST /api/push-app-data.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nAuthorization: "
                       "Bearer " +
                           std::string(kToken) +
                           "\r\nContent-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n" +
                           Chunked(FormBodyOfSize(bytes, "com.example.chunked"), 4000))
        .status;
  };
  EXPECT_EQ(chunked(200 * 1024), 200);
  EXPECT_EQ(chunked(262145), 413);
  // A chunked push must be stored as well as accepted, so the document is fetched under the
  // identifier that only the chunked bodies use.
  const RawReply fetched = RawExchange(port, FetchRequest("com.example.chunked"));
  EXPECT_EQ(fetched.status, 200);

  // A smaller limit of the settings is honoured the same way.
  TempFolder other;
  ServerProcess small(other, ServerSettings(16 * 1024));
  EXPECT_EQ(RawExchange(small.port(), PushRequest(FormBodyOfSize(16 * 1024))).status, 200);
  EXPECT_EQ(RawExchange(small.port(), PushRequest(FormBodyOfSize(16 * 1024 + 1))).status, 413);
}

TEST_F(BackendTest, APushNamesTheVersionItsHideRuleIsFor) {
  ServerProcess server(dir, ServerSettings());
  const int port = server.port();
  auto push = [&](const Json& extra) {
    Json p = {{"bundleIdentifier", "com.example.hide"}, {"platform", "Google"}, {"stopShowingAds", true}};
    // The extra members are laid over a push that always asks for ads to be stopped, so the hide
    // rule is present in each document and only its version varies.
    for (auto it = extra.begin(); it != extra.end(); ++it) p[it.key()] = it.value();
    return RawExchange(port, PushRequest("data=" + HttpClient::UrlEncode(p.dump())));
  };
  auto served = [&] { return Json::parse(RawExchange(port, FetchRequest("com.example.hide")).body); };

  ASSERT_EQ(push(Json::object()).status, 200);
  EXPECT_EQ(served()["hide_ads"], 1);
  EXPECT_EQ(served()["serving_affected_version"], "0");  // no version: every version
  for (const char* version : {"1.4", "2", "0", "10.25"}) {
    ASSERT_EQ(push(Json{{"stopShowingAdsVersion", version}}).status, 200) << version;
    EXPECT_EQ(served()["serving_affected_version"], version);
  }
  ASSERT_EQ(push(Json{{"stopShowingAdsVersion", nullptr}}).status, 200);  // null: as absent
  EXPECT_EQ(served()["serving_affected_version"], "0");

  ASSERT_EQ(push(Json{{"stopShowingAdsVersion", "1.4"}}).status, 200);
  // Strings that are not digits with at most one dot and further digits after it, followed by
  // values of other types. The numbers 1.4 and 2 are refused although the same text in quotes is
  // accepted: the version has to be a string.
  const Json bad[] = {"1.4.2", "",    "v1.4", "-1", "1.", ".5",          "1,4",
                      " 1.4",  "1e3", 1.4,    2,    true, Json::array(), Json::object()};
  for (const Json& v : bad) {
    const RawReply r = push(Json{{"stopShowingAdsVersion", v}});
    EXPECT_EQ(r.status, 400) << v.dump();
    // The error must name the offending field, so that whoever pushes can tell which part was
    // refused.
    EXPECT_NE(r.body.find("stopShowingAdsVersion"), std::string::npos) << r.body;
  }
  EXPECT_EQ(served()["serving_affected_version"], "1.4");  // a refused push changes nothing
}

TEST_F(BackendTest, TheFetchCarriesAStrongETagAndCacheControlAndIfNoneMatchGives304) {
  ServerProcess server(dir, Json{{"push_token", kToken}, {"cache_max_age", 120}});
  const int port = server.port();
  ASSERT_EQ(RawExchange(port, PushRequest(FormBodyOfSize(300, "com.example.etag"))).status, 200);
  const RawReply first = RawExchange(port, FetchRequest("com.example.etag"));
  ASSERT_EQ(first.status, 200);
  const std::string etag = first.header("ETag");
  // 34 characters are 32 of the hash and the two quotes around it. A weak tag would begin with W/
  // and fail the check of the first character too.
  EXPECT_EQ(etag.size(), 34u) << etag;  // a quoted hash, not a weak W/ tag
  EXPECT_EQ(etag.front(), '"');
  EXPECT_EQ(first.header("Cache-Control"), "public, max-age=120");
  EXPECT_EQ(RawExchange(port, FetchRequest("com.example.etag")).header("ETag"), etag);  // stable

  // The forms of If-None-Match that have to match: the tag itself, its weak form, a list that
  // contains it after another tag, and the star, which matches any existing document.
  for (const std::string& match : {etag, "W/" + etag, "\"other\", " + etag, std::string("*")}) {
    const RawReply r = RawExchange(port, FetchRequest("com.example.etag", "If-None-Match: " + match + "\r\n"));
    EXPECT_EQ(r.status, 304) << match;
    // RawConnection assumes that a 304 has no body and would leave stray bytes in its buffer, so
    // the headers checked next are the more telling part: they must be the same as on the full
    // reply.
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(r.header("ETag"), etag);
    EXPECT_EQ(r.header("Cache-Control"), "public, max-age=120");
  }
  EXPECT_EQ(RawExchange(port, FetchRequest("com.example.etag", "If-None-Match: \"other\"\r\n")).status, 200);

  // A new push: a new tag, and the old one no longer matches.
  ASSERT_EQ(RawExchange(port, PushRequest(FormBodyOfSize(400, "com.example.etag", "RoundRobin"))).status, 200);
  const RawReply after = RawExchange(port, FetchRequest("com.example.etag", "If-None-Match: " + etag + "\r\n"));
  EXPECT_EQ(after.status, 200);
  EXPECT_NE(after.header("ETag"), etag);
  // The new mechanism is what makes the documents differ. The padded app name is not served, so a
  // push that changed only its size would leave the fetched body the same.
  EXPECT_NE(after.body, first.body);

  // The store is the durable copy: a restarted server serves the same document with the same tag.
  server.Stop();
  // Uses the same folder and therefore the same database file. The cache time is not set this
  // time, so an equal tag also shows that the tag does not depend on that setting.
  ServerProcess again(dir, Json{{"push_token", kToken}});
  const RawReply restarted = RawExchange(again.port(), FetchRequest("com.example.etag"));
  EXPECT_EQ(restarted.body, after.body);
  EXPECT_EQ(restarted.header("ETag"), after.header("ETag"));
  EXPECT_EQ(RawExchange(again.port(), FetchRequest("com.example.none")).header("Cache-Control"), "no-cache");
}

TEST_F(BackendTest, OnlyTheFormMediaTypeIsTakenWithAnyLetterCaseAndParameters) {
  ServerProcess server(dir, ServerSettings());
  const int port = server.port();
  // The accepted rows vary letter case, blanks, parameters, a quoted value that contains a
  // semicolon, and a semicolon with nothing after it. The refused ones are longer or shorter
  // names, a list of two types, malformed parameters, blanks around the slash, other types, and
  // finally no Content-Type header at all, which is what an empty string means to PushRequest.
  struct Case {
    const char* contentType;
    int status;
  } cases[] = {
      {"application/x-www-form-urlencoded", 200},
      {"Application/X-WWW-Form-URLEncoded", 200},
      {"application/x-www-form-urlencoded; charset=UTF-8", 200},
      {"application/x-www-form-urlencoded;charset=utf-8", 200},
      {"application/x-www-form-urlencoded ; charset=\"utf-8\"", 200},
      {"application/x-www-form-urlencoded; charset=utf-8; x=\"a;b\"", 200},
      {"application/x-www-form-urlencoded;", 200},
      {"application/x-www-form-urlencodedXYZ", 415},
      {"application/x-www-form-urlencoded-XYZ", 415},
      {"application/x-www-form-urlencoded/x", 415},
      {"application/x-www-form-urlencoded, text/plain", 415},
      {"application/x-www-form-urlencoded; charset", 415},
      {"application/x-www-form-urlencoded; charset=\"utf-8", 415},
      {"application/x-www-form-urlencoded; =utf-8", 415},
      {"application /x-www-form-urlencoded", 415},
      {"application/ x-www-form-urlencoded", 415},
      {"x-www-form-urlencoded", 415},
      {"application/json", 415},
      {"multipart/form-data; boundary=x", 415},
      {"text/plain", 415},
      {"", 415},
  };
  const std::string body = FormBodyOfSize(200, "com.example.types");
  for (const auto& c : cases)
    EXPECT_EQ(RawExchange(port, PushRequest(body, c.contentType)).status, c.status) << "'" << c.contentType << "'";
}

TEST_F(BackendTest, AnUnauthenticatedUploadIsRefusedBeforeItsBodyAndNoBodyIsReadPastTheLimit) {
  ServerProcess server(dir, ServerSettings());  // max_body_bytes 64 KiB
  const int port = server.port();
  // VmHWM is the peak resident size and does not fall when memory is released, so the difference
  // at the end reveals a body that was held only briefly.
  const long before = server.Status("VmHWM");
  ASSERT_GT(before, 0);
  // The size line is hexadecimal: 100000 is 1,048,576, the same as 1 << 20. In the cases framed by
  // Content-Length the same bytes are simply part of the announced body.
  const std::string chunk = "100000\r\n" + std::string(1 << 20, 'a') + "\r\n";  // one 1 MiB chunk

  struct Case {
    const char* what;
    std::string token;
    std::string framing;
    int status;
  } cases[] = {
      {"chunked, no token", "", "Transfer-Encoding: chunked", 401},
      {"chunked, wrong token", "wrong", "Transfer-Encoding: chunked", 401},
      {"chunked, right token, over the limit", kToken, "Transfer-Encoding: chunked", 413},
      {"1 GiB announced, no token", "", "Content-Length: 1073741824", 401},
      {"1 GiB announced, right token", kToken, "Content-Length: 1073741824", 413},
  };
  // Each case sends a complete head first and then keeps sending body until the peer closes. A
  // missing or wrong token must win over the size, hence 401 even for an announced 1 GiB.
  for (const auto& c : cases) {
    RawConnection conn(port);
    std::string head =
        "POST /api/push-app-data.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\n" +
        c.framing + "\r\n";
    if (!c.token.empty()) head += "Authorization: Bearer " + c.token + "\r\n";
    ASSERT_TRUE(conn.Send(head + "\r\n"));
    // Up to 256 MiB of body: the server answers and closes long before.
    const auto t0 = std::chrono::steady_clock::now();
    size_t sentMiB = 0;
    while (sentMiB < 256 && conn.Send(chunk)) ++sentMiB;
    // The limit is well above 64 KiB because the socket buffers on both sides take in data that
    // the server never reads. Send fails only once the closing of the connection has reached this
    // end.
    EXPECT_LT(sentMiB, 32u) << c.what;
    EXPECT_LT(Seconds(t0), 5.0) << c.what;
    // The answer must still be readable after the upload was broken off, so that a client learns
    // why it was refused.
    const RawReply r = conn.Read(2);
    EXPECT_EQ(r.status, c.status) << c.what;
  }
  // What the server held at its peak: a few MiB of buffers, not the uploads.
  EXPECT_LT(server.Status("VmHWM") - before, 16 * 1024) << "peak resident KiB grew from " << before;
  // A request other than a push takes no body at all.
  const RawReply get = RawExchange(port,
                                   "GET /api/fetch-app-data.php?b_id=x&platform=Google HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                   "Transfer-Encoding: chunked\r\n\r\n" +
                                       Chunked(std::string(100000, 'a'), 50000));
  EXPECT_EQ(get.status, 413);
  // A body framed in two ways that parsers could read differently is refused, and the connection closed.
  const std::string push = "POST /api/push-app-data.php HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                           std::string(kToken) + "\r\nContent-Type: application/x-www-form-urlencoded\r\n";
  // A request for 100 bytes is below the unpadded size, so the body comes out longer. The
  // Content-Length lines below therefore use body.size().
  const std::string body = FormBodyOfSize(100, "com.example.smuggled");
  for (const std::string& framing :
       {"Content-Length: " + std::to_string(body.size()) + "\r\nTransfer-Encoding: chunked\r\n",
        "Content-Length: " + std::to_string(body.size()) + "\r\nContent-Length: 5\r\n",
        std::string("Transfer-Encoding: gzip, chunked\r\n"),
        std::string("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n")}) {
    // The body itself is a valid push with the right token, so only the framing can earn the 400.
    // The connection has to close as well, because the two sides may disagree on where the next
    // request would begin.
    RawConnection conn(port);
    conn.Send(push + framing + "\r\n" + body);
    EXPECT_EQ(conn.Read(2).status, 400) << framing;
    EXPECT_TRUE(conn.ClosedWithin(2)) << framing;
  }
  // None of the four pushes may have been stored under either reading of its length.
  EXPECT_EQ(RawExchange(port, FetchRequest("com.example.smuggled")).status, 404);
  // Headers are capped too: 64 KiB of them end the request.
  std::string flood = "GET /api/fetch-app-data.php?b_id=x&platform=Google HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  // 20,000 lines of 11 bytes plus 88,890 digits make 308,890 bytes, several times the cap. The
  // result of the send is ignored, since the server may close before it has taken them all.
  for (int k = 0; k < 20000; ++k) flood += "X-Flood: " + std::to_string(k) + "\r\n";
  RawConnection floodConn(port);
  floodConn.Send(flood + "\r\n");
  EXPECT_EQ(floodConn.Read(2).status, 400);
  EXPECT_TRUE(floodConn.ClosedWithin(2));
}

TEST_F(BackendTest, SlowDripClientsDoNotStopFetchesAndAreCutOffAtTheRequestDeadline) {
  constexpr int kDrippers = 64;      // more than the 32 workers that used to be all there was
  constexpr double kDeadline = 3.0;  // request_timeout: the whole request, however it drips
  ServerProcess server(dir, Json{{"push_token", kToken}, {"request_timeout", kDeadline}});
  const int port = server.port();
  ASSERT_EQ(RawExchange(port, PushRequest(FormBodyOfSize(500, "com.example.drip"))).status, 200);

  // Held by pointer because a RawConnection can be neither copied nor moved.
  std::vector<std::unique_ptr<RawConnection>> drippers;
  for (int k = 0; k < kDrippers; ++k) {
    drippers.push_back(std::make_unique<RawConnection>(port));
    ASSERT_TRUE(drippers.back()->ok());
    // Half the clients begin a fetch and half a push. No blank line is ever sent, so the headers
    // never end and each request stays incomplete until the server gives up.
    drippers.back()->Send(k % 2 ? "GET /api/fetch-app-data.php?b_id=com.example.drip&platform=Google HTTP/1.1\r\n"
                                : "POST /api/push-app-data.php HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  }
  const auto t0 = std::chrono::steady_clock::now();
  std::atomic<bool> stop{false};
  // Waits in steps of 100 ms so that it notices the stop flag quickly. The main thread may wait on
  // the same connections meanwhile: Send uses only the descriptor, which does not change after
  // construction, while the waiting side alone touches the buffer and the closed flag. Until the
  // join below only EXPECT may be used, since an ASSERT would return with the thread still
  // joinable and end the process.
  std::thread drip([&] {  // one header line per client every 0.5 s: each read alone is quick
    for (int line = 0; !stop; ++line) {
      for (auto& d : drippers) d->Send("X-Drip-" + std::to_string(line) + ": 1\r\n");
      for (int k = 0; k < 5 && !stop; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // Legitimate fetches while they drip, each on its own connection, each answered at once.
  std::vector<double> took;
  // Twenty fetches with pauses of 100 ms take about two seconds, so they fall within the three
  // seconds during which the dripping clients are still connected.
  for (int k = 0; k < 20; ++k) {
    const auto s = std::chrono::steady_clock::now();
    const RawReply r = RawExchange(port, FetchRequest("com.example.drip"), 2);
    took.push_back(Seconds(s));
    EXPECT_EQ(r.status, 200) << "fetch " << k;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::sort(took.begin(), took.end());
  EXPECT_LT(took.back(), 1.0) << "slowest fetch during the drip, s (the drippers' deadline is " << kDeadline << " s)";
  // Every drip connection is closed by the deadline, although each sent a line every 0.5 s.
  int closed = 0;
  // All connections share one budget of 4.5 s from t0, and each waits only for what is left of it.
  // The minimum of 0.1 s matters when the budget is used up: with no time left Fill does not look
  // at the socket, and a connection closed long ago would count as open.
  for (auto& d : drippers) closed += d->ClosedWithin(std::max(0.1, kDeadline + 1.5 - Seconds(t0))) ? 1 : 0;
  stop = true;
  drip.join();
  EXPECT_EQ(closed, kDrippers);
  EXPECT_LT(Seconds(t0), kDeadline + 2.0);
  EXPECT_EQ(RawExchange(port, FetchRequest("com.example.drip")).status, 200);
}

TEST_F(BackendTest, SeveralProcessesOnOnePostgresServeAPushMadeThroughAnyOfThem) {
  // Declared before the servers, so it is destroyed after them and the database does not vanish
  // under running processes.
  PostgresCluster pg(dir);
  // A machine without PostgreSQL skips the test, but a cluster that is installed and fails to
  // start is a failure, reported with the tool's output.
  if (!pg.skipReason().empty()) GTEST_SKIP() << pg.skipReason();
  ASSERT_TRUE(pg.running()) << pg.error();
  const Json settings = {{"push_token", kToken}, {"database_url", pg.url()}, {"change_poll_interval", 1.0}};
  Json asUri = settings;
  asUri["database_url"] = pg.uri();  // the other form of connection string
  ServerProcess a(dir, settings), b(dir, asUri);
  ASSERT_FALSE(a.base().empty());
  ASSERT_FALSE(b.base().empty());
  // Asked before the first push, so that the second process has already looked for this app and
  // found nothing; a remembered miss must not outlive the push.
  EXPECT_EQ(RawExchange(b.port(), FetchRequest("com.example.pg")).status, 404);

  // Push through A; B serves it from its memory within the bound (NOTIFY: milliseconds; the scan
  // every change_poll_interval catches what a notification missed).
  constexpr double kBound = 2.0;
  for (int round = 0; round < 3; ++round) {
    // The mechanism alternates so that each round serves a different document. Round 0 pushes
    // RoundRobin through a and watches b, round 1 pushes Priority through b and watches a, round 2
    // is like round 0. With equal documents the watching process would match before the change had
    // reached it.
    const std::string body = FormBodyOfSize(600, "com.example.pg", round % 2 ? "Priority" : "RoundRobin");
    ServerProcess& to = round % 2 ? b : a;
    ServerProcess& from = round % 2 ? a : b;
    ASSERT_EQ(RawExchange(to.port(), PushRequest(body)).status, 200);
    const std::string expected = RawExchange(to.port(), FetchRequest("com.example.pg")).body;
    const auto t0 = std::chrono::steady_clock::now();
    RawReply seen;
    // Polls until the other process serves exactly the expected body. An old document also has
    // status 200, so the status alone would end the wait too early.
    while (Seconds(t0) < kBound) {
      seen = RawExchange(from.port(), FetchRequest("com.example.pg"));
      if (seen.status == 200 && seen.body == expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double took = Seconds(t0);
    EXPECT_EQ(seen.body, expected) << "round " << round;
    EXPECT_LT(took, kBound) << "round " << round;
    std::printf("round %d: the other process served the push after %.1f ms\n", round, took * 1000);
    EXPECT_EQ(seen.header("ETag"),
              RawExchange(to.port(), FetchRequest("com.example.pg")).header("ETag"));  // one tag everywhere
  }
  // A third process started later reads what is there; a refused push reaches nobody.
  ServerProcess c(dir, settings);
  const std::string current = RawExchange(a.port(), FetchRequest("com.example.pg")).body;
  EXPECT_EQ(RawExchange(c.port(), FetchRequest("com.example.pg")).body, current);
  EXPECT_EQ(RawExchange(c.port(),
                        PushRequest("data=" +
                                    HttpClient::UrlEncode(
                                        R"({"bundleIdentifier":"com.example.pg","platform":"Google","placements":7})")))
                .status,
            400);
  // Leaves time for a change that was announced by mistake to reach the other process before its
  // document is compared.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(RawExchange(b.port(), FetchRequest("com.example.pg")).body, current);
}

// The fetch has a hot path (a simple GET of a cached document, answered from memory on the event
// loop before cpp-httplib parses it) and cpp-httplib's route for everything else: both answer
// alike, and alike whether the request arrives whole or in pieces.
TEST_F(BackendTest, AFetchIsAnsweredAlikeWhetherItArrivesWholeOrInPieces) {
  ServerProcess server(dir, ServerSettings());
  const int port = server.port();
  ASSERT_EQ(RawExchange(port, PushRequest(FormBodyOfSize(700, "com.example.same"))).status, 200);
  const std::string etag = RawExchange(port, FetchRequest("com.example.same")).header("ETag");
  // The first group varies what a simple fetch may look like: parameter order, percent-encoded
  // dots, header names in lower case, blanks around a value, a platform given as 1, and an
  // explicit length of zero. The second group has an unknown app, an empty or repeated b_id, an
  // unknown platform, a parameter without a value, and HTTP/1.0.
  const std::string requests[] = {
      FetchRequest("com.example.same"),
      FetchRequest("com.example.same", "If-None-Match: " + etag + "\r\n"),
      FetchRequest("com.example.same", "If-None-Match: \"x\"\r\n"),
      "GET /api/fetch-app-data.php?platform=google&b_id=com%2Eexample%2Esame HTTP/1.1\r\nHost: x\r\nConnection: "
      "close\r\n\r\n",
      "GET /api/fetch-app-data.php?b_id=com.example.same&platform=Google HTTP/1.1\r\nhost: x\r\nif-none-match:  W/" +
          etag + " \r\n\r\n",
      "GET /api/fetch-app-data.php?b_id=com.example.same&platform=1 HTTP/1.1\r\nHost: x\r\nContent-Length: "
      "0\r\nConnection: close\r\n\r\n",
      // declined by the hot path, served by the route: the same replies anyway
      FetchRequest("com.example.unknown"),
      "GET /api/fetch-app-data.php?b_id=&platform=Google HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
      "GET /api/fetch-app-data.php?b_id=com.example.same&platform=Windows HTTP/1.1\r\nHost: x\r\nConnection: "
      "close\r\n\r\n",
      "GET /api/fetch-app-data.php?b_id=com.example.same&b_id=other&platform=Google HTTP/1.1\r\nHost: x\r\nConnection: "
      "close\r\n\r\n",
      "GET /api/fetch-app-data.php?b_id=com.example.same&platform=Google&x HTTP/1.1\r\nHost: x\r\nConnection: "
      "close\r\n\r\n",
      "GET /api/fetch-app-data.php?b_id=com.example.same&platform=Google HTTP/1.0\r\nHost: x\r\n\r\n",
  };
  for (const std::string& request : requests) {
    const auto [whole, pieces] = WholeAndInPieces(port, request);
    // Status 0 means that no reply was read. Without this check, two missing replies would compare
    // as equal.
    EXPECT_NE(whole.status, 0) << request;
    // The whole head is compared, not just the status, so a header that one way of answering adds,
    // drops or orders differently is noticed.
    EXPECT_EQ(whole.head, pieces.head) << request;
    EXPECT_EQ(whole.body, pieces.body) << request;
    const RawReply routed = RawExchange(port, RoutedTwin(request));
    EXPECT_EQ(whole.head, routed.head) << request;
    EXPECT_EQ(whole.body, routed.body) << request;
  }
  // Many fetches on one kept-alive connection, whole and in pieces in turn.
  RawConnection kept(port);
  const std::string request =
      "GET /api/fetch-app-data.php?b_id=com.example.same&platform=Google HTTP/1.1\r\nHost: x\r\n\r\n";
  std::string first;
  for (int k = 0; k < 40; ++k) {
    // Every fourth request is cut after 20 bytes, in the middle of the path, so complete and
    // partial reads alternate on the same connection and anything left over from one would spoil
    // the next.
    if (k % 4 == 3) {
      kept.Send(request.substr(0, 20));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ASSERT_TRUE(kept.Send(request.substr(20)));
    } else {
      ASSERT_TRUE(kept.Send(request));
    }
    const RawReply r = kept.Read();
    ASSERT_EQ(r.status, 200) << k;
    if (k == 0) first = r.head + r.body;
    EXPECT_EQ(r.head + r.body, first) << k;
  }
  // Pipelined: three requests in one send, three replies in order.
  RawConnection piped(port);
  // Read takes one reply out of its buffer and keeps the bytes after it, so three calls separate
  // the three replies even when they arrive together.
  piped.Send(request + request + request);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(piped.Read().status, 200) << k;
}

// A kept-alive connection between requests is held by the event loop, not by a worker: with two
// workers and a hundred idle clients, each of which was last served by a worker, new clients are
// answered at once, by the hot path and by the workers alike; the idle ones are still served, and
// the keep-alive time still ends them.
TEST_F(BackendTest, IdleKeptAliveConnectionsHoldNoWorker) {
  constexpr int kIdle = 100;
  constexpr double kKeepAlive = 3.0;
  // Two workers against a hundred clients: if an idle connection kept its worker, the third client
  // would already have to wait for the keep-alive time of the first.
  ServerProcess server(dir, Json{{"push_token", kToken}, {"threads", 2}, {"keep_alive_timeout", kKeepAlive}});
  const int port = server.port();
  ASSERT_EQ(RawExchange(port, PushRequest(FormBodyOfSize(500, "com.example.idle"))).status, 200);
  const long threadsBefore = server.Status("Threads");
  // Names an app that was never pushed and does not ask for the connection to be closed, so the
  // request goes through a worker and the connection stays open afterwards.
  const std::string routed =
      "GET /api/fetch-app-data.php?b_id=com.example.nobody&platform=Google HTTP/1.1\r\nHost: x\r\n\r\n";
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int k = 0; k < kIdle; ++k) {
    idle.push_back(std::make_unique<RawConnection>(port));
    ASSERT_TRUE(idle.back()->Send(routed));
    ASSERT_EQ(idle.back()->Read(2).status, 404) << "idle client " << k;  // a 404 comes from the route, on a worker
  }
  EXPECT_LE(server.Status("Threads"), threadsBefore + 2)
      << "threads grew with the idle connections";  // the two workers at most

  const auto t0 = std::chrono::steady_clock::now();
  struct Case {
    const char* what;
    std::string request;
    int status;
  } cases[] = {
      {"a fetch on the hot path", FetchRequest("com.example.idle"), 200},
      {"a fetch the route answers", FetchRequest("com.example.nobody"), 404},
      {"a push", PushRequest(FormBodyOfSize(600, "com.example.idle")), 200},
  };
  // One second is well below the keep-alive time of 3 s, so a request that had to wait for an idle
  // connection to expire would fail the check.
  for (const auto& c : cases) {
    const auto s = std::chrono::steady_clock::now();
    EXPECT_EQ(RawExchange(port, c.request, 2).status, c.status) << c.what;
    EXPECT_LT(Seconds(s), 1.0) << c.what;
  }
  // Every idle client is still served on its connection, then left idle again.
  const std::string fetch =
      "GET /api/fetch-app-data.php?b_id=com.example.idle&platform=Google HTTP/1.1\r\nHost: x\r\n\r\n";
  for (int k = 0; k < kIdle; ++k) {
    ASSERT_TRUE(idle[static_cast<size_t>(k)]->Send(fetch));
    ASSERT_EQ(idle[static_cast<size_t>(k)]->Read(2).status, 200) << "idle client " << k;
  }
  // The second use of the idle connections has to be finished within 2 s. On a slower machine some
  // could expire before the measurement begins, so the test stops here with a message that says
  // so.
  ASSERT_LT(Seconds(t0), kKeepAlive - 1.0) << "too slow to see the keep-alive time end the connections";
  const auto quiet = std::chrono::steady_clock::now();
  int closed = 0;
  // A common budget of 4.5 s from the last fetch, with a minimum of 0.1 s so that connections
  // closed earlier are still looked at.
  for (auto& c : idle) closed += c->ClosedWithin(std::max(0.1, kKeepAlive + 1.5 - Seconds(quiet))) ? 1 : 0;
  EXPECT_EQ(closed, kIdle);
  // The loop ends when the last connection is closed, so at least 2.5 s must have passed: the
  // server may not end them all ahead of the keep-alive time.
  EXPECT_GE(Seconds(quiet), kKeepAlive - 0.5);
}

// Requests at the edges of the push's authentication and of the request line's size.
TEST_F(BackendTest, RequestEdgeCasesGetTheirOwnAnswers) {
  ServerProcess server(dir, ServerSettings());
  const int port = server.port();
  const std::string body = FormBodyOfSize(300, "com.example.edges");
  // Takes the whole authorization line or lines, CRLF included, so that a case can repeat the
  // header or leave out the token.
  auto push = [&](const std::string& authorization) {
    return "POST /api/push-app-data.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + authorization +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  };
  const std::string token = kToken;
  auto get = [](size_t lineBytes) {  // a request line of exactly `lineBytes`, its CRLF included
    const std::string head = "GET /api/fetch-app-data.php?b_id=com.example.none&platform=Google&pad=";
    const std::string tail = " HTTP/1.1\r\n";
    // Pads the query so that the line has exactly the wanted size: the head has 70 bytes and the
    // tail 11, so 8192 needs 8111 letters. A size below 81 would make the subtraction wrap around.
    return head + std::string(lineBytes - head.size() - tail.size(), 'a') + tail +
           "Host: x\r\nConnection: close\r\n\r\n";
  };
  // The scheme's name is accepted in any case and with more than one blank, but must be separated
  // from the token. Two Authorization headers give 400 whichever of them is right, even when both
  // are. At the cap of 8192 bytes the request is processed and gets 404 for the unknown app; one
  // byte more gives 414.
  struct Case {
    const char* what;
    std::string request;
    int status;
  } cases[] = {
      {"Bearer as written", push("Authorization: Bearer " + token + "\r\n"), 200},
      {"bearer in lower case", push("Authorization: bearer " + token + "\r\n"), 200},
      {"BEARER in capitals, two spaces", push("Authorization: BEARER  " + token + "\r\n"), 200},
      {"the scheme alone", push("Authorization: Bearer\r\n"), 401},
      {"another scheme", push("Authorization: Basic " + token + "\r\n"), 401},
      {"the scheme's name run into the token", push("Authorization: Bearer" + token + "\r\n"), 401},
      {"two Authorization headers, both right",
       push("Authorization: Bearer " + token + "\r\nAuthorization: Bearer " + token + "\r\n"), 400},
      {"two Authorization headers, the first right",
       push("Authorization: Bearer " + token + "\r\nAuthorization: Bearer wrong\r\n"), 400},
      {"two Authorization headers, the second right",
       push("Authorization: Bearer wrong\r\nAuthorization: Bearer " + token + "\r\n"), 400},
      {"a request line at the 8 KiB cap", get(8192), 404},
      {"a request line one byte over it", get(8193), 414},
      {"a request line of 1 MB", get(1000000), 414},
  };
  for (const auto& c : cases) {
    const RawReply r = RawExchange(port, c.request, 3);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.head;
  }
  // A refused push stores nothing: the one stored is from the first case.
  EXPECT_EQ(RawExchange(port, FetchRequest("com.example.edges")).status, 200);
}

// Cross-origin calls from web pages: only the origins of cors_origins are named back, with the
// preflight a push needs; any other origin gets no CORS header at all.
TEST_F(BackendTest, OnlyTheConfiguredOriginsMayCallFromAWebPage) {
  const std::string page = "https://play.example.com";
  ServerProcess server(dir,
                       Json{{"push_token", kToken}, {"cors_origins", Json::array({page, "http://127.0.0.1:8080"})}});
  const int port = server.port();
  ASSERT_EQ(RawExchange(port, PushRequest(FormBodyOfSize(400, "com.example.web"))).status, 200);
  auto fetch = [](const std::string& headers) { return FetchRequest("com.example.web", headers); };
  // Inserts the Origin header directly after the request line. The request is taken by value
  // because the insertion changes it.
  auto fromPage = [&](std::string request) {
    return request.insert(request.find("\r\n") + 2, "Origin: " + page + "\r\n");
  };
  // An origin is compared as exact text: a trailing slash, capitals in the host, null or a second
  // Origin header all lead to no permission. The fetch itself still succeeds, since it is the
  // browser that withholds the reply. Errors to an allowed page carry the header too, so its
  // script can read the status.
  struct Case {
    const char* what;
    std::string request;
    int status;
    std::string allowOrigin;  // "" for none
  } cases[] = {
      {"a fetch from the page", fetch("Origin: " + page + "\r\n"), 200, page},
      {"a fetch from the other allowed origin", fetch("Origin: http://127.0.0.1:8080\r\n"), 200,
       "http://127.0.0.1:8080"},
      {"a fetch from another origin", fetch("Origin: https://evil.example.com\r\n"), 200, ""},
      {"a fetch from the page's origin with a slash", fetch("Origin: " + page + "/\r\n"), 200, ""},
      {"a fetch from the page's origin in capitals", fetch("Origin: https://PLAY.example.com\r\n"), 200, ""},
      {"a fetch from an opaque origin", fetch("Origin: null\r\n"), 200, ""},
      {"a fetch naming two origins", fetch("Origin: " + page + "\r\nOrigin: " + page + "\r\n"), 200, ""},
      {"a fetch without an origin", fetch(""), 200, ""},
      {"a 304 to the page", fetch("Origin: " + page + "\r\nIf-None-Match: *\r\n"), 304, page},
      {"a 404 to the page", FetchRequest("com.example.nobody", "Origin: " + page + "\r\n"), 404, page},
      {"a push from the page", fromPage(PushRequest(FormBodyOfSize(400, "com.example.web"))), 200, page},
      {"a refused push from the page",
       fromPage(PushRequest(FormBodyOfSize(400, "com.example.web"), "application/x-www-form-urlencoded", "wrong")), 401,
       page},
  };
  for (const auto& c : cases) {
    const RawReply r = RawExchange(port, c.request);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.header("Access-Control-Allow-Origin"), c.allowOrigin) << c.what;
    EXPECT_EQ(r.header("Vary"), "Origin") << c.what;  // replies differ by origin: a shared cache must keep them apart
    // Only fetches have a hot path to compare with the route, and RoutedTwin needs a b_id in the
    // request line, which a push lacks.
    if (c.request.rfind("GET", 0) == 0) {
      const auto [whole, pieces] = WholeAndInPieces(port, c.request);  // the hot path answers as the route does
      EXPECT_EQ(whole.head, RawExchange(port, RoutedTwin(c.request)).head) << c.what;
      EXPECT_EQ(whole.head, pieces.head) << c.what;
    }
  }

  // Sends the OPTIONS request by which a browser asks in advance whether a page may use the given
  // method with an Authorization header.
  auto preflight = [&](const std::string& path, const std::string& origin, const std::string& method) {
    return RawExchange(
        port, "OPTIONS " + path + " HTTP/1.1\r\nHost: x\r\nOrigin: " + origin +
                  "\r\nAccess-Control-Request-Method: " + method +
                  "\r\nAccess-Control-Request-Headers: authorization, content-type\r\nConnection: close\r\n\r\n");
  };
  const RawReply allowed = preflight("/api/push-app-data.php", page, "POST");
  EXPECT_EQ(allowed.status, 200);
  EXPECT_EQ(allowed.header("Access-Control-Allow-Origin"), page);
  // The allowed method belongs to the path: the push route offers POST, and DELETE is refused
  // below even for the allowed origin.
  EXPECT_EQ(allowed.header("Access-Control-Allow-Methods"), "POST");
  EXPECT_EQ(allowed.header("Access-Control-Allow-Headers"), "Authorization, Content-Type");
  EXPECT_EQ(preflight("/api/fetch-app-data.php", page, "GET").header("Access-Control-Allow-Origin"), page);
  // The requests are sent while this table is built, and the loop only examines the replies. A
  // refusal must carry no permission header at all, whatever its status.
  struct Refused {
    const char* what;
    RawReply reply;
    int status;
  } refused[] = {
      {"a preflight from another origin", preflight("/api/push-app-data.php", "https://evil.example.com", "POST"), 403},
      {"a preflight for another method", preflight("/api/push-app-data.php", page, "DELETE"), 403},
      {"an OPTIONS that is no preflight",
       RawExchange(port, "OPTIONS /api/push-app-data.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"), 400},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(r.reply.status, r.status) << r.what;
    EXPECT_EQ(r.reply.header("Access-Control-Allow-Origin"), "") << r.what;
    EXPECT_EQ(r.reply.header("Access-Control-Allow-Methods"), "") << r.what;
  }

  // Without cors_origins no origin is named, and no preflight is answered.
  TempFolder other;
  ServerProcess closed(other, ServerSettings());
  ASSERT_EQ(RawExchange(closed.port(), PushRequest(FormBodyOfSize(400, "com.example.web"))).status, 200);
  const RawReply plain = RawExchange(closed.port(), fetch("Origin: " + page + "\r\n"));
  EXPECT_EQ(plain.status, 200);
  EXPECT_EQ(plain.header("Access-Control-Allow-Origin"), "");
  // Without configured origins the replies do not depend on the Origin header, so Vary is absent
  // and shared caches can keep a single copy.
  EXPECT_EQ(plain.header("Vary"), "");
  EXPECT_EQ(RawExchange(closed.port(), "OPTIONS /api/push-app-data.php HTTP/1.1\r\nHost: x\r\nOrigin: " + page +
                                           "\r\nAccess-Control-Request-Method: POST\r\nConnection: close\r\n\r\n")
                .status,
            403);

  // An entry that is not an exact origin stops the server at start, naming it.
  for (const char* bad : {"*", "https://play.example.com/", "https://play.example.com/game", "play.example.com",
                          "https://Play.example.com", "null", "ftp://example.com", "https://example.com:0"}) {
    TempFolder third;
    // The entries are a wildcard, an origin with a slash or a path, one without a scheme, a host
    // with a capital, null, another scheme and port 0. Each is the only entry of its list and each
    // server has a fresh folder, so exit status 2 can be put down to that entry.
    ServerProcess refusing(third, Json{{"cors_origins", Json::array({bad})}});
    EXPECT_EQ(refusing.WaitExit(), 2) << bad;
  }
}

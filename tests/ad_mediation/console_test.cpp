// The mediation console's API against the built server: sign-in and its sessions, the CSRF token,
// wrong passwords slowed per client, saves checked field by field as pushes are, saves served to
// the next fetch and kept as versions that can be restored, on SQLite and on PostgreSQL (two
// processes), and older databases upgraded in place.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "backend_support.h"
#include "platform/http/http_client.h"

using namespace adtest;

namespace {
// Each server started with ServerJson() gets this as its push token, and it also signs in to the
// console while no console password is set. The wrong guesses in the sign-in test are variations
// of it, so they have to change together.
constexpr const char* kToken = "console-push-secret-7781";
// Has to be the bundle id inside the shipped configuration, because the console refuses a save
// whose document names another app.
const std::string kBundle = "com.fennockstudio.mergegame";

std::string ShippedConfig() {
  std::ifstream in(std::string(MG_SOURCE_DIR) + "/data/ad_config.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file that cannot be opened reads as an empty string, without an error. An expectation that
// something is absent from a log therefore needs another beside it that something is present.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One request on a fresh connection from a chosen loopback address (the whole of 127/8 is this
// machine), read until the server closes it.
RawReply Exchange(int port, const std::string& request, const std::string& from = "127.0.0.1") {
  // Returned as constructed when the connection fails or the reply is not HTTP/1.1, so no
  // exception leaves this function.
  RawReply r;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port stays 0 and the system picks a free one; only the address is chosen.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  // The limit holds for each receive, not for the whole exchange: ten silent seconds end the
  // reading, and what has arrived until then is still parsed.
  timeval timeout{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  // The bind has to come before the connect, since it sets the address the server sees as its
  // client. MSG_NOSIGNAL turns a connection closed by the server into an error result instead of a
  // signal that would end the test program.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
    ::close(fd);
    return r;
  }
  std::string all;
  char buf[16384];
  // Reads until the server closes, so requests should carry "Connection: close"; on a connection
  // kept open this would wait out the time limit.
  for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) all.append(buf, static_cast<size_t>(n));
  ::close(fd);
  const size_t end = all.find("\r\n\r\n");
  // Calling rfind with position 0 tests for a prefix. That prefix is nine characters long, so the
  // status is read from index 9: "HTTP/1.1 200 OK" gives 200.
  if (end == std::string::npos || all.rfind("HTTP/1.1 ", 0) != 0) return r;
  r.head = all.substr(0, end);
  r.body = all.substr(end + 4);
  r.status = std::atoi(all.c_str() + 9);
  return r;
}

Json BodyOf(const RawReply& r) {
  try {
    return Json::parse(r.body);
  } catch (const std::exception&) {
    // A body that is not JSON becomes a null value, so the parse error does not escape from here.
    return Json();
  }
}

// A console user: a session cookie and its CSRF token, requests from one client address.
class Console {
 public:
  explicit Console(int port, std::string from = "127.0.0.1") : port_(port), from_(std::move(from)) {}

  RawReply Send(const std::string& method, const std::string& path, const Json* body = nullptr,
                const std::string& extra = "") {
    // Exchange reads to the end of the connection, so the server is asked to close it after the
    // reply.
    std::string r = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    // Another cookie goes first, so the server has to find its own by name and cannot take the
    // whole header as the session.
    if (!cookie.empty()) r += "Cookie: other=1; mediation_console=" + cookie + "\r\n";
    // An empty token leaves the header out altogether, which is how the tests send a change
    // without one. Reads never carry it.
    if (!csrf.empty() && method != "GET") r += "X-CSRF-Token: " + csrf + "\r\n";
    r += extra;
    const std::string text = body ? body->dump() : "";
    // Without a body no content headers are written, so a caller can pass its own through extra.
    if (body) r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(text.size()) + "\r\n";
    return Exchange(port_, r + "\r\n" + text, from_);
  }
  RawReply Get(const std::string& path) { return Send("GET", "/console/api/" + path); }
  RawReply Post(const std::string& route, const Json& body) { return Send("POST", "/console/api/" + route, &body); }

  RawReply SignIn(const std::string& secret, const std::string& name = "ana") {
    const Json body = {{"name", name}, {"secret", secret}};
    RawReply r = Send("POST", "/console/api/session", &body);
    // Only a successful sign-in replaces the session, so after a refused one this object still
    // holds the cookie and token it had.
    if (r.status == 200) {
      const std::string set = r.header("Set-Cookie");
      // The value lies between the first '=' and the first ';'. For "mediation_console=ab12;
      // HttpOnly" these are at 17 and 22, so four characters are taken from index 18.
      const size_t eq = set.find('='), semi = set.find(';');
      cookie = set.substr(eq + 1, semi - eq - 1);
      csrf = BodyOf(r).value("csrf", "");
    }
    return r;
  }

  // The app's configuration and its latest version.
  Json App() { return BodyOf(Get("app?b_id=" + kBundle + "&platform=Google")); }
  // The base is the version the edit started from. The server answers 409 when a newer one has
  // been stored since, so an edit cannot silently overwrite another.
  RawReply Save(const Json& config, int64_t base) {
    return Post("save", {{"bundleId", kBundle}, {"platform", "Google"}, {"config", config}, {"baseRevision", base}});
  }
  // Takes the version to bring back first and the version the user was looking at second; swapping
  // them still compiles.
  RawReply Restore(int64_t revision, int64_t base) {
    return Post("restore",
                {{"bundleId", kBundle}, {"platform", "Google"}, {"revision", revision}, {"baseRevision", base}});
  }

  // Public so that tests can copy a session to another client, blank or replace its token, or go
  // on using a cookie after sign-out.
  std::string cookie, csrf;

 private:
  int port_;
  std::string from_;
};

// Asks as the game does, without a session. A failure comes back as text such as "status 404", so
// it shows up in the comparisons of documents.
std::string Fetch(const ServerProcess& s) {
  const RawReply r = Exchange(s.port(), "GET /api/fetch-app-data.php?b_id=" + kBundle +
                                            "&platform=Google HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  return r.status == 200 ? r.body : "status " + std::to_string(r.status);
}

Json ServerJson(Json extra = Json::object()) {
  Json s = {{"push_token", kToken}};
  // Keys in extra are added to the push token, and one with the same name replaces it.
  s.update(extra);
  return s;
}

// The fields the refusals of a reply name, in order.
std::vector<std::string> FieldsOf(const Json& reply) {
  std::vector<std::string> out;
  // A reply without faults gives an empty list, and a fault without a field shows as "?", so it
  // still counts in the comparison.
  for (const Json& f : reply.value("faults", Json::array())) out.push_back(f.value("field", "?"));
  return out;
}
}  // namespace

class ConsoleTest : public ::testing::Test {
 protected:
  // A server with the shipped configuration stored at start (version 1).
  ServerProcess& Start(Json settings = ServerJson()) {
    const std::string file = dir.Write("ad_config.json", ShippedConfig());
    // Held by pointer so that the reference returned here stays valid when a second Start makes
    // the vector grow.
    servers.push_back(std::make_unique<ServerProcess>(dir, settings, std::vector<std::string>{"--push-file", file}));
    return *servers.back();
  }
  std::string Log() const { return ReadFile(dir.path() + "/server.log"); }

  // Save, history and restore through one server, and the fetch of another (or the same) serving each.
  void SaveFetchHistoryRestore(ServerProcess& through, ServerProcess& served, Console& ana);

  // Declared before the servers because members are destroyed in reverse order: the server objects
  // go first, while their folder object still exists.
  TempFolder dir;
  std::vector<std::unique_ptr<ServerProcess>> servers;
};

TEST_F(ConsoleTest, SignInGivesAStrictHttpOnlySessionAndNoSecretEverShows) {
  ServerProcess& s = Start();
  ASSERT_FALSE(s.base().empty());
  const RawReply page = Exchange(s.port(), "GET /console/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("console.js"), std::string::npos);
  EXPECT_NE(page.header("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
  EXPECT_EQ(Exchange(s.port(), "GET /console/nothing.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n").status, 404);

  Console ana(s.port());
  EXPECT_EQ(ana.Get("apps").status, 401);
  EXPECT_EQ(ana.Get("session").status, 401);
  int client = 9;
  for (const char* wrong : {"", "console-push-secret-778", "console-push-secret-77811", "CONSOLE-PUSH-SECRET-7781"})
    EXPECT_EQ(Console(s.port(), "127.0.0." + std::to_string(client++)).SignIn(wrong).status, 401) << wrong;
  // The secret is right here, so the 400 is about the missing name alone.
  EXPECT_EQ(ana.SignIn(kToken, "").status, 400);  // a name is needed for the history
  const RawReply in = ana.SignIn(kToken);
  ASSERT_EQ(in.status, 200) << in.body;
  const std::string cookie = in.header("Set-Cookie");
  for (const char* attribute : {"; HttpOnly", "; SameSite=Strict", "; Path=/console/", "; Max-Age="})
    EXPECT_NE(cookie.find(attribute), std::string::npos) << cookie;
  EXPECT_EQ(cookie.find("Secure"), std::string::npos) << "plain HTTP: a Secure cookie would never come back";
  EXPECT_EQ(ana.cookie.size(), 64u);
  EXPECT_EQ(ana.csrf.size(), 64u);
  const Json who = BodyOf(ana.Get("session"));
  EXPECT_EQ(who.value("name", ""), "ana");
  EXPECT_EQ(who.value("csrf", ""), ana.csrf);
  const Json apps = BodyOf(ana.Get("apps"));
  ASSERT_EQ(apps["apps"].size(), 1u);
  EXPECT_EQ(apps["apps"][0]["bundleId"], kBundle);
  EXPECT_EQ(apps["apps"][0]["revision"], 1);
  // The version was stored by the --push-file that Start() passes, not by a push or a console
  // user.
  EXPECT_EQ(apps["apps"][0]["via"], "start");

  // Behind a proxy that speaks TLS to the browser, the cookie is Secure.
  const Json body = {{"name", "bo"}, {"secret", kToken}};
  // The server itself speaks plain HTTP, so the forwarded header is its only sign that the
  // browser's side is encrypted.
  EXPECT_NE(Console(s.port())
                .Send("POST", "/console/api/session", &body, "X-Forwarded-Proto: https\r\n")
                .header("Set-Cookie")
                .find("; Secure"),
            std::string::npos);

  // Signing out ends the session everywhere it was used.
  const std::string old = ana.cookie;
  EXPECT_EQ(ana.Send("DELETE", "/console/api/session").status, 200);
  // A second client with the old cookie shows that the session ended on the server, and was not
  // merely forgotten by the browser that signed out.
  Console stale(s.port());
  stale.cookie = old;
  EXPECT_EQ(stale.Get("apps").status, 401);

  // Stopped first, so that the log is read after the process has ended and also covers its
  // shutdown.
  s.Stop();
  const std::string log = Log();
  // The first wrong guess above came from this address. Finding it also proves that the log was
  // read, without which the two absences below would mean nothing.
  EXPECT_NE(log.find("a wrong password from 127.0.0.9"), std::string::npos) << log;
  EXPECT_EQ(log.find(kToken), std::string::npos) << "the token is never logged";
  EXPECT_EQ(log.find(old), std::string::npos) << "nor a session's";
  EXPECT_EQ(in.body.find(kToken), std::string::npos);
}

TEST_F(ConsoleTest, AConsolePasswordReplacesThePushTokenAndIsKeptOnlyAsAHash) {
  // Uses printf because it adds no line break, which could otherwise become part of the hashed
  // password.
  const ProcessResult hash =
      RunCommand("printf 'open sesame' | " + ShellQuote(ServerBinary()) + " --hash-console-password");
  ASSERT_EQ(hash.status, 0) << hash.output;
  // Only the first line is the hash to store; the line break is cut off before it goes into the
  // settings.
  const std::string stored = hash.output.substr(0, hash.output.find('\n'));
  EXPECT_EQ(stored.rfind("pbkdf2-sha256$", 0), 0u) << stored;
  EXPECT_EQ(stored.find("open sesame"), std::string::npos);

  ServerProcess& s = Start(ServerJson({{"console_password", stored}}));
  // The two sign-ins use different addresses, so the wait after the refused one does not hold up
  // the other.
  EXPECT_EQ(Console(s.port(), "127.0.0.2").SignIn(kToken).status, 401) << "the push token no longer signs in";
  EXPECT_EQ(Console(s.port(), "127.0.0.3").SignIn("open sesame").status, 200);

  // A password in clear in the settings file is refused at start.
  ServerProcess clear(dir, ServerJson({{"console_password", "open sesame"}}));
  // The process ends by itself with status 2, and its log names the option that makes a usable
  // hash.
  EXPECT_EQ(clear.WaitExit(), 2);
  EXPECT_NE(Log().find("--hash-console-password"), std::string::npos);
}

// The waits run 1 second, then 2. Attempts refused with 429 neither count nor restart the wait:
// after "guess-2" one is made at about 1.1 seconds, and the right token still passes at about 2.1.
// The sleeps are a little longer than the waits, so shortening them makes the test unreliable.
TEST_F(ConsoleTest, WrongPasswordsMakeTheirClientWaitLongerEachTimeWhileOthersSignIn) {
  ServerProcess& s = Start();
  Console mallory(s.port(), "127.0.0.7");
  RawReply r = mallory.SignIn("guess-1");
  EXPECT_EQ(r.status, 401);
  EXPECT_EQ(r.header("Retry-After"), "1");
  // Within the wait even the right token is not looked at.
  r = mallory.SignIn(kToken);
  EXPECT_EQ(r.status, 429);
  EXPECT_EQ(r.header("Retry-After"), "1");
  EXPECT_EQ(BodyOf(r).value("retryAfter", 0), 1);
  // Another client is not held up.
  EXPECT_EQ(Console(s.port(), "127.0.0.8").SignIn(kToken).status, 200);

  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  r = mallory.SignIn("guess-2");
  EXPECT_EQ(r.status, 401);
  EXPECT_EQ(r.header("Retry-After"), "2");
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(mallory.SignIn(kToken).status, 429);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(mallory.SignIn(kToken).status, 200);
  // A sign-in clears the count.
  Console again(s.port(), "127.0.0.7");
  // A new Console object at the same address gets a wait of 1 again, not 3 or more: the count
  // belongs to the address and was cleared by the sign-in before.
  EXPECT_EQ(again.SignIn("guess-3").header("Retry-After"), "1");
  // "guess-2" was the second in a row although the right token was refused in between, so that
  // refused attempt was not counted.
  EXPECT_NE(Log().find("a wrong password from 127.0.0.7 (2 in a row)"), std::string::npos) << Log();
}

TEST_F(ConsoleTest, EveryChangeNeedsTheSessionsCsrfTokenAndIsRefusedBeforeItsBody) {
  ServerProcess& s = Start();
  Console ana(s.port()), bo(s.port());
  ASSERT_EQ(ana.SignIn(kToken).status, 200);
  ASSERT_EQ(bo.SignIn(kToken, "bo").status, 200);
  Json config = ana.App()["config"];
  // The document has to differ from the stored one; otherwise a save that slipped through would
  // leave the fetch unchanged and go unnoticed.
  config["adShowMechanism"] = "RoundRobin";
  const Json save = {{"bundleId", kBundle}, {"platform", "Google"}, {"config", config}, {"baseRevision", 1}};
  const Json restore = {{"bundleId", kBundle}, {"platform", "Google"}, {"revision", 1}, {"baseRevision", 1}};
  const Json preview = {{"bundleId", kBundle}, {"platform", "Google"}, {"config", config}, {"appVersion", "1.0"}};
  const std::string before = Fetch(s);

  struct Case {
    // An empty token makes Send leave the header out. The last case uses a token that is valid for
    // bo's session, so it passes only if the server merely checks that a token exists and not
    // whose it is.
    const char* what;
    std::string csrf;
  } cases[] = {{"no token", ""}, {"a wrong token", std::string(64, 'a')}, {"another session's token", bo.csrf}};
  for (const Case& c : cases) {
    // The copy keeps ana's valid cookie, so the token is the only thing wrong with these requests.
    Console forger = ana;
    forger.csrf = c.csrf;
    EXPECT_EQ(forger.Post("save", save).status, 403) << c.what;
    EXPECT_EQ(forger.Post("restore", restore).status, 403) << c.what;
    EXPECT_EQ(forger.Post("preview", preview).status, 403) << c.what;
    // Signing out is a change as well. Had it worked without the right token, ana's requests
    // further down would get 401.
    EXPECT_EQ(forger.Send("DELETE", "/console/api/session").status, 403) << c.what;
  }
  // Refused from the headers alone: an Expect: 100-continue gets the refusal instead of the 100.
  Console forger = ana;
  forger.csrf.clear();
  // Announces 100000 bytes and sends none. A server that waited for the body before checking the
  // token could not answer 403 here.
  const std::string head =
      "POST /console/api/save HTTP/1.1\r\nHost: x\r\nCookie: mediation_console=" + ana.cookie +
      "\r\nContent-Type: application/json\r\nContent-Length: 100000\r\nExpect: 100-continue\r\n\r\n";
  EXPECT_EQ(Exchange(s.port(), head).status, 403);
  // A change is JSON: a form (what another site's page could post) is refused.
  EXPECT_EQ(ana.Send("POST", "/console/api/save", nullptr,
                     "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n")
                .status,
            415);

  // None of the refused requests left a trace. The same save then succeeds with the right token,
  // so the token was what the refusals were about.
  EXPECT_EQ(Fetch(s), before);
  EXPECT_EQ(ana.App()["revision"], 1);
  EXPECT_EQ(ana.Post("save", save).status, 200);
  EXPECT_NE(Fetch(s), before);
}

TEST_F(ConsoleTest, ASessionEndsAfterItsIdleTimeAndAfterItsLifetime) {
  // The two limits are far enough apart to tell which one ended a session: bo's is used twice
  // within each idle time, ana's not at all after sign-in.
  ServerProcess& s = Start(ServerJson({{"console_session_timeout", 1.0}, {"console_session_lifetime", 2.5}}));
  Console idle(s.port()), busy(s.port());
  ASSERT_EQ(idle.SignIn(kToken).status, 200);
  ASSERT_EQ(busy.SignIn(kToken, "bo").status, 200);
  // Used every half second, a session outlives its idle time, up to its lifetime.
  const auto start = std::chrono::steady_clock::now();
  int lastGood = 0;
  for (int k = 1; k <= 7; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (busy.Get("apps").status == 200) lastGood = k;
  }
  // The fourth request comes at about 2.0 seconds and the fifth at about 2.5, right at the
  // lifetime, so either may be the last good one. The third alone would mean that use did not
  // extend the session, and the sixth that the lifetime was not kept.
  EXPECT_TRUE(lastGood >= 4 && lastGood <= 5) << lastGood << " half seconds";
  const RawReply ended = idle.Get("apps");
  EXPECT_EQ(ended.status, 401);
  EXPECT_NE(ended.body.find("the session has ended"), std::string::npos);
  // Seven sleeps of half a second take at least 3.5 seconds, well past both limits, when the idle
  // session is tried.
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
}

TEST_F(ConsoleTest, ASaveIsRefusedFieldByFieldByThePushesOwnCheckAndStoresNothing) {
  ServerProcess& s = Start();
  Console ana(s.port());
  ASSERT_EQ(ana.SignIn(kToken).status, 200);
  const Json good = ana.App()["config"];
  const std::string before = Fetch(s);

  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    // The expected paths are in the order the check reports them, not the order of the changes:
    // the hide version is spoiled last in the first case and comes first here. All faults are
    // reported at once, not just the first.
    std::vector<std::string> fields;
  } cases[] = {
      {"an unknown network in a sequence, a wrong type and a three-part hide version",
       [](Json& c) {
         c["placements"][1]["interstitialAdSequence"][1] = "Adcolony";
         c["placements"][2]["bannerAd"] = 7;
         c["stopShowingAdsVersion"] = "1.4.2";
       },
       {"stopShowingAdsVersion", "placements[1].interstitialAdSequence[1]", "placements[2].bannerAd"}},
      {"settings and ids of the wrong kind",
       [](Json& c) {
         c["settings"]["maxRetryCount"] = -1;
         c["settings"]["retryInterval"] = "soon";
         c["adIds"]["unityAdsGameId"] = 5000001;
         c["useTestAds"] = "yes";
       },
       {"useTestAds", "settings.maxRetryCount", "settings.retryInterval", "adIds.unityAdsGameId"}},
      {"a placement that is not an object, and a sequence that is not a list",
       [](Json& c) {
         c["placements"][0]["rewardedVideoAdSequence"] = "Admob";
         c["placements"].push_back(3);
       },
       {"placements[0].rewardedVideoAdSequence", "placements[3]"}},
      {"another app's bundle id", [](Json& c) { c["bundleIdentifier"] = "com.example.other"; }, {"bundleIdentifier"}},
  };
  for (const Case& c : cases) {
    Json config = good;
    c.spoil(config);
    // The base stays 1 for every case because none of them stores anything; a version stored by
    // mistake would turn the next 422 into 409.
    const RawReply r = ana.Save(config, 1);
    EXPECT_EQ(r.status, 422) << c.what;
    EXPECT_EQ(FieldsOf(BodyOf(r)), c.fields) << c.what << ": " << r.body;
    const Json preview =
        BodyOf(ana.Post("preview", {{"bundleId", kBundle}, {"platform", "Google"}, {"config", config}}));
    // A preview reports the same faults in its body through "ok", so the page can show them while
    // the user is still editing.
    EXPECT_FALSE(preview.value("ok", true)) << c.what;
    EXPECT_EQ(FieldsOf(preview), c.fields) << c.what;
    // The console ties a save to the app named in the request, while a push takes the app from its
    // document, so this case is a fault only in the console.
    if (std::string(c.what).find("bundle id") != std::string::npos) continue;  // a push may store any app
    // A push of the same document is refused for the same fields, by the same check.
    const RawReply push = RawExchange(
        s.port(), "POST /api/push-app-data.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\nAuthorization: Bearer " +
                      std::string(kToken) + "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                      std::to_string(5 + HttpClient::UrlEncode(config.dump()).size()) +
                      "\r\n\r\ndata=" + HttpClient::UrlEncode(config.dump()));
    // Pushes answer 400 where the console answers 422, but the list of fields has to be identical.
    EXPECT_EQ(push.status, 400) << c.what;
    EXPECT_EQ(FieldsOf(BodyOf(push)), c.fields) << c.what << ": " << push.body;
  }
  EXPECT_EQ(Fetch(s), before);
  EXPECT_EQ(ana.App()["revision"], 1);
  EXPECT_EQ(BodyOf(ana.Get("history?b_id=" + kBundle + "&platform=Google"))["versions"].size(), 1u);
}

TEST_F(ConsoleTest, APreviewIsTheDocumentTheNextFetchServesWithTheHideRuleOfTheChosenVersion) {
  ServerProcess& s = Start();
  Console ana(s.port());
  ASSERT_EQ(ana.SignIn(kToken).status, 200);
  const Json stored = ana.App()["config"];
  // A row without forVersion leaves the version key out, and the switch then holds for all
  // versions. With "1.4", a true switch hides the ads in 1.4 and a false one hides them everywhere
  // else, so app 1.0 is hidden in the fourth row.
  struct Case {
    bool hide;
    const char* forVersion;
    const char* appVersion;
    bool hidden;
  } cases[] = {
      {true, "1.4", "1.4", true},   {true, "1.4", "1.0", false},  // hidden in 1.4 only
      {false, "1.4", "1.4", false}, {false, "1.4", "1.0", true},  // shown in 1.4 only
      {true, nullptr, "2.0", true}, {false, nullptr, "2.0", false},
  };
  for (const Case& c : cases) {
    Json config = stored;
    config["stopShowingAds"] = c.hide;
    if (c.forVersion) config["stopShowingAdsVersion"] = c.forVersion;
    const Json p = BodyOf(ana.Post(
        "preview", {{"bundleId", kBundle}, {"platform", "Google"}, {"config", config}, {"appVersion", c.appVersion}}));
    ASSERT_TRUE(p.value("ok", false)) << p.dump();
    EXPECT_EQ(p["adsHidden"]["edited"], c.hidden)
        << c.hide << " " << (c.forVersion ? c.forVersion : "-") << " in " << c.appVersion;
    EXPECT_EQ(p["adsHidden"]["stored"], false);
    // The stored side still equals what is being fetched after each preview, so previewing has
    // stored nothing.
    EXPECT_EQ(p["storedFetchDocument"], Fetch(s));
  }
  Json config = stored;
  config["placements"][1]["interstitialAdSequence"] = {"Unity", "Admob", "Applovin"};
  // Taken before the save and compared with the fetch after it, so the preview has to predict the
  // served document and cannot just read it back.
  const Json p = BodyOf(
      ana.Post("preview", {{"bundleId", kBundle}, {"platform", "Google"}, {"config", config}, {"appVersion", "1.0"}}));
  ASSERT_EQ(ana.Save(config, 1).status, 200);
  EXPECT_EQ(p["fetchDocument"], Fetch(s)) << "byte for byte what the game then gets";
}

// Expects a single stored version and a session that is valid on the server called "through". When
// both references are the same server the waits end at once; otherwise they cover the time the
// change needs to reach the other process. A failed ASSERT leaves only this function, not the test
// that called it.
void ConsoleTest::SaveFetchHistoryRestore(ServerProcess& through, ServerProcess& served, Console& ana) {
  const std::string v1 = Fetch(served);
  Json config = ana.App()["config"];
  ASSERT_EQ(ana.App()["revision"], 1);
  config["placements"][1]["interstitialAdSequence"] = {"unity", "Admob",
                                                       "Applovin"};  // any letter case, as the app reads it
  config["appName"] = "Merge Game (spring)";

  const RawReply saved = ana.Save(config, 1);
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(BodyOf(saved)["revision"], 2);
  // Served by every process at its next fetch (another one within the store's watch).
  std::string v2;
  const auto saved_at = std::chrono::steady_clock::now();
  // Gives up after 2000 tries, at least two seconds. The document is then still the old one and
  // the search below fails, so a save that never arrives cannot hang the test.
  for (int k = 0; k < 2000 && (v2 = Fetch(served)) == v1; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (&served != &through)
    std::printf("the other process served the save after %.1f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - saved_at).count());
  EXPECT_NE(
      v2.find(
          R"("name":"LevelSelection","banner_ad":"None","banner_ad_size":"StandardBanner","banner_ad_position":"Bottom","interstitial_sequence":["unity","Admob","Applovin"])"),
      std::string::npos)
      << v2;
  // The server that took the save must serve exactly what the other one does.
  EXPECT_EQ(Fetch(through), v2);
  // A save of the same document stores nothing; one based on an older version is refused.
  EXPECT_EQ(BodyOf(ana.Save(config, 2)).value("status", ""), "unchanged");
  // A real change, so the refusal below comes from the old base 1 and not from the document being
  // the same.
  config["adShowMechanism"] = "RoundRobin";
  const RawReply stale = ana.Save(config, 1);
  EXPECT_EQ(stale.status, 409);
  EXPECT_EQ(BodyOf(stale)["latest"], 2);

  // Restoring version 1 stores it again as version 3.
  const RawReply restored = ana.Restore(1, 2);
  ASSERT_EQ(restored.status, 200) << restored.body;
  EXPECT_EQ(BodyOf(restored)["revision"], 3);
  std::string v3;
  // Waits for the first document to come back, unlike the loop above, which waits for any change.
  for (int k = 0; k < 200 && (v3 = Fetch(served)) != v1; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(v3, v1);
  // The base 3 is right, so the 404 is about version 9, which does not exist.
  EXPECT_EQ(ana.Restore(9, 3).status, 404);

  // The platform is written in lower case here and "Google" elsewhere, and both must find the same
  // app.
  const Json history = BodyOf(ana.Get("history?b_id=" + kBundle + "&platform=google"));
  ASSERT_EQ(history["versions"].size(), 3u) << history.dump();
  // The newest version comes first in the list.
  const Json& third = history["versions"][0];
  const Json& second = history["versions"][1];
  const Json& first = history["versions"][2];
  EXPECT_EQ(third["revision"], 3);
  EXPECT_EQ(third["via"], "restore");
  EXPECT_EQ(third["note"], "restored version 1");
  EXPECT_EQ(second["author"], "ana");
  EXPECT_EQ(second["via"], "console");
  EXPECT_EQ(second["client"], "127.0.0.1");
  EXPECT_EQ(first["via"], "start");
  // The first version has nothing before it to compare with, which is reported as null and not as
  // an empty list of changes.
  EXPECT_TRUE(first["changes"].is_null());
  // Changes compare each version with the one before it. Lists are shown as joined text, and
  // "unity" appears as it was typed because the stored document keeps the user's spelling.
  const Json changes = Json::array(
      {{{"field", "appName"}, {"placement", ""}, {"before", "Merge Game"}, {"after", "Merge Game (spring)"}},
       {{"field", "placements[1].interstitialAdSequence"},
        {"placement", "LevelSelection"},
        {"before", "Admob, Unity, Applovin"},
        {"after", "unity, Admob, Applovin"}}});
  EXPECT_EQ(second["changes"], changes);
  EXPECT_EQ(third["changes"].size(), 2u);  // the same two, back
  const Json one = BodyOf(ana.Get("version?b_id=" + kBundle + "&platform=Google&revision=2"));
  EXPECT_EQ(one["config"]["appName"], "Merge Game (spring)");
  // An old version can still be read after the restore, together with the document that was served
  // while it was the latest.
  EXPECT_EQ(one["fetchDocument"], v2);
}

TEST_F(ConsoleTest, ASaveIsServedToTheNextFetchAndKeptWithItsHistoryOnSqlite) {
  ServerProcess& s = Start();
  Console ana(s.port());
  ASSERT_EQ(ana.SignIn(kToken).status, 200);
  SaveFetchHistoryRestore(s, s, ana);
  // The versions outlive the process.
  s.Stop();
  // Started without a push file on the same folder, so the three versions can only come from the
  // database on disk.
  ServerProcess again(dir, ServerJson());
  Console bo(again.port());
  ASSERT_EQ(bo.SignIn(kToken, "bo").status, 200);
  EXPECT_EQ(BodyOf(bo.Get("history?b_id=" + kBundle + "&platform=Google"))["versions"].size(), 3u);
}

TEST_F(ConsoleTest, AnSqliteDatabaseFromBeforeTheHistoryIsUpgradedInPlace) {
  const std::string db = dir.path() + "/old.db";
  // Stored as text in the old table and expected back from the fetch byte for byte, so the upgrade
  // must not rebuild it from the push document.
  const std::string fetch =
      R"({"hide_ads":0,"serving_affected_version":"0","ad_show_mechanism":"Priority","app_open_ad":"None","app_open_after_inter_status":0,"scenes":[],"ids":{}})";
  const std::string sql =
      "CREATE TABLE apps (bundle_id TEXT NOT NULL, platform TEXT NOT NULL, push_document TEXT NOT NULL, fetch_document "
      "TEXT NOT NULL,"
      " updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP, PRIMARY KEY (bundle_id, platform));"
      "INSERT INTO apps VALUES ('" +
      kBundle + "', 'Google', '{\"bundleIdentifier\":\"" + kBundle + "\",\"platform\":\"Google\"}', '" + fetch +
      "', '2024-03-01 10:00:00');";
  // The old database has to exist before the server starts, because the upgrade takes place at
  // start.
  const ProcessResult made = RunCommand("sqlite3 " + ShellQuote(db) + " " + ShellQuote(sql));
  if (made.status != 0) GTEST_SKIP() << "no sqlite3 command: " << made.output;
  ServerProcess s(dir, ServerJson({{"database", db}}));
  EXPECT_EQ(Fetch(s), fetch);
  Console ana(s.port());
  ASSERT_EQ(ana.SignIn(kToken).status, 200);
  const Json v = BodyOf(ana.Get("history?b_id=" + kBundle + "&platform=Google"))["versions"];
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0]["via"], "upgrade");
  // The upgraded version takes its time from the old row's updated_at, read as UTC, and not from
  // the moment of the upgrade.
  EXPECT_EQ(v[0]["at"], "2024-03-01T10:00:00Z");
  Json config = ana.App()["config"];
  config["adShowMechanism"] = "RoundRobin";
  // The upgraded row counts as version 1, so a save based on 1 becomes version 2.
  EXPECT_EQ(BodyOf(ana.Save(config, 1))["revision"], 2);
  // A second start finds the tables made and adds nothing.
  s.Stop();
  ServerProcess again(dir, ServerJson({{"database", db}}));
  Console bo(again.port());
  ASSERT_EQ(bo.SignIn(kToken).status, 200);
  // The upgraded version and the save: a second upgrade would have added a third.
  EXPECT_EQ(BodyOf(bo.Get("history?b_id=" + kBundle + "&platform=Google"))["versions"].size(), 2u);
}

// Two processes on one PostgreSQL: a session made on one is good on the other, a save through one
// is served by the other, and a database made before the history is upgraded by the first start.
TEST_F(ConsoleTest, TwoProcessesOnPostgresShareSessionsAndServeASaveMadeThroughEither) {
  PostgresCluster pg(dir);
  // A cluster that cannot be tried on this machine skips the test; one that was tried and does not
  // run fails it at the next line.
  if (!pg.skipReason().empty()) GTEST_SKIP() << pg.skipReason();
  ASSERT_TRUE(pg.running()) << pg.error();
  // The table as it was before the history, holding another app.
  const std::string old =
      "CREATE SEQUENCE mediation_app_version; CREATE TABLE mediation_apps (bundle_id text NOT NULL, platform text NOT "
      "NULL,"
      " push_document text NOT NULL, fetch_document text NOT NULL, version bigint NOT NULL,"
      " updated_at timestamptz NOT NULL DEFAULT now(), PRIMARY KEY (bundle_id, platform));"
      " INSERT INTO mediation_apps VALUES ('com.example.old', 'Apple', '{}', '{\"hide_ads\":0}', "
      "nextval('mediation_app_version'),"
      " '2024-03-01 10:00:00+00');";
  // ON_ERROR_STOP makes psql report a failed statement through its exit status, so a half-made
  // table is noticed here and not later as a strange server error.
  const ProcessResult made =
      RunCommand("psql -q -v ON_ERROR_STOP=1 " + ShellQuote(pg.url()) + " -c " + ShellQuote(old));
  ASSERT_EQ(made.status, 0) << made.output;

  const Json settings = ServerJson({{"database_url", pg.url()}, {"change_poll_interval", 1.0}});
  ServerProcess& a = Start(settings);
  ServerProcess& b = Start(settings);
  ASSERT_FALSE(a.base().empty());
  ASSERT_FALSE(b.base().empty());
  Console ana(a.port());
  ASSERT_EQ(ana.SignIn(kToken).status, 200);
  // Never signs in on the second server: it carries over the cookie and the token made on the
  // first, so both have to be checked against what the processes share.
  Console onB(b.port());
  onB.cookie = ana.cookie;
  onB.csrf = ana.csrf;
  const Json apps = BodyOf(onB.Get("apps"))["apps"];
  ASSERT_EQ(apps.size(), 2u) << apps.dump();
  EXPECT_EQ(apps[0]["bundleId"], "com.example.old");
  EXPECT_EQ(apps[0]["via"], "upgrade");
  // The old row's time is kept, as in the SQLite upgrade.
  EXPECT_EQ(apps[0]["at"], "2024-03-01T10:00:00Z");
  // Both processes stored the same start document: the second found it unchanged.
  EXPECT_EQ(apps[1]["revision"], 1);

  // The save goes through b and is fetched from a, with the session that was made on a, so
  // sessions and documents each have to cross from one process to the other.
  SaveFetchHistoryRestore(b, a, onB);
}

/*
 * Answers the console's HTTP routes: its static files, the session, and listing, previewing,
 * saving and restoring app configurations. Register binds the routes to wrappers that
 * authenticate, name the app and, for changes, read the body; a helper that returns no value has
 * already written the error reply, so its caller just returns. Reads go to the store and partly to
 * the fetch cache, while Save and Restore write only through the publisher, with the version the
 * user started from. Sign-ins are serialized by a mutex, and wrong secrets are counted by a
 * throttle built on the store.
 */
#include "console_api.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "console_diff.h"
#include "console_files.h"
#include "console_secrets.h"
#include "http_server.h"
#include "request_body.h"

namespace mediation {
namespace {

constexpr const char* kCookie = "mediation_console";
constexpr const char* kApi = "/console/api/";
constexpr int64_t kHistoryLimit = 500;

// no-store because replies can carry the CSRF token and configurations, which no browser or proxy
// cache should keep.
void Reply(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_content(body.dump(), "application/json");
}
void Fail(httplib::Response& res, int status, const std::string& message) {
  Reply(res, status, Json{{"error", message}});
}

// The division drops the milliseconds, so 61999 gives second 61. gmtime_r fills the local tm,
// where gmtime would share one result between the threads that serve requests.
std::string IsoTime(int64_t ms) {
  const time_t t = static_cast<time_t>(ms / 1000);
  tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

Json VersionJson(const StoredVersion& v) {
  return {{"revision", v.revision}, {"at", IsoTime(v.createdAtMs)}, {"author", v.by.author},
          {"via", v.by.via},        {"client", v.by.client},        {"note", v.by.note}};
}

// Lets a stored document that does not parse show up as null instead of failing the whole reply; a
// caller that needs an object tests for one.
Json ParsedOrNull(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception&) {
    return nullptr;
  }
}

bool IsJson(const std::string& contentType) {
  const std::string type = contentType.substr(0, contentType.find(';'));
  std::string lower;
  for (char c : type)
    if (c != ' ' && c != '\t') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "application/json";
}

bool HasBody(const httplib::Request& req) {
  return req.has_header("Transfer-Encoding") ||
         (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
}

// The value of one cookie of the request, "" when absent.
std::string CookieValue(const httplib::Request& req, const std::string& name) {
  // The name is compared whole and the first match wins; in "a=1; mediation_console=x=y" the
  // second pair gives x=y, since only its first equals sign splits it.
  for (size_t i = 0; i < req.get_header_value_count("Cookie"); ++i) {
    const std::string header = req.get_header_value("Cookie", i);
    size_t at = 0;
    while (at < header.size()) {
      while (at < header.size() && (header[at] == ' ' || header[at] == ';')) ++at;
      const size_t end = std::min(header.find(';', at), header.size());
      const std::string pair = header.substr(at, end - at);
      const size_t eq = pair.find('=');
      if (eq != std::string::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
      at = end;
    }
  }
  return "";
}

// A name for the history: 1 to 64 characters, no control characters.
std::string NameFault(const std::string& name) {
  if (name.empty() || name.size() > 64)
    return "give your name (1 to 64 characters): the history shows who changed what";
  // Unsigned, since a signed char would make the bytes of a non-ASCII UTF-8 letter negative and so
  // below 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return "the name may not hold control characters";
  return "";
}

// A text member of a body, "" when absent or not a text.
std::string TextOf(const Json& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : "";
}

// A text such as "3", a fraction or a negative number counts as absent. 0 passes: as a base it
// means that the app has no version yet.
std::optional<int64_t> RevisionOf(const Json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_number_integer() || it->get<long long>() < 0) return std::nullopt;
  return it->get<int64_t>();
}

void Log(const std::string& line) {
  const std::string text = "mediation-server: console: " + line + "\n";
  [[maybe_unused]] const ssize_t n = ::write(2, text.data(), text.size());
}
}  // namespace

// Tells whether ads are hidden for appVersion under a fetch document; nullopt when a field is
// missing or of the wrong type. With hide_ads 1 and the affected version "2.1", app 2.1 gets true
// and app 2.0 false; with hide_ads 0 the two swap. An affected version of "0" applies hide_ads to
// every app version.
std::optional<bool> AdsHiddenIn(const Json& fetch, const std::string& appVersion) {
  if (appVersion.empty() || !fetch.is_object() || !fetch.contains("hide_ads")) return std::nullopt;
  const Json& h = fetch["hide_ads"];
  const Json* v = fetch.contains("serving_affected_version") ? &fetch["serving_affected_version"] : nullptr;
  if (!h.is_number_integer() || !v || !v->is_string()) return std::nullopt;
  double version = 0;
  try {
    // stod reads only the leading number, "2.1.3" as 2.1, which is enough for the sign test; the
    // match itself compares the full texts.
    version = std::stod(v->get<std::string>());
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const bool hide = h.get<long long>() != 0;
  if (version <= 0) return hide;
  return v->get<std::string>() == appVersion ? hide : !hide;
}

ConsoleApi::ConsoleApi(const ServerSettings& settings, AppStore& store, ConfigPublisher& publisher,
                       const DocumentCache& cache)
    : settings_(settings),
      store_(store),
      publisher_(publisher),
      cache_(cache),
      sessions_(store, std::chrono::milliseconds(static_cast<long long>(settings.consoleSessionIdleSeconds * 1000)),
                std::chrono::milliseconds(static_cast<long long>(settings.consoleSessionLifetimeSeconds * 1000))),
      throttle_(store) {}

// The extra 16 KiB hold what surrounds a configuration in the body, such as the app and the base
// revision, so one near the push limit still fits: a limit of 1048576 gives 1064960.
size_t ConsoleApi::bodyLimit() const { return settings_.maxBodyBytes + 16 * 1024; }

// Decides from the headers alone, so a refusal costs no body read. True means that the reply is
// written and the handler must return.
bool ConsoleApi::RefuseBeforeBody(const httplib::Request& req, httplib::Response& res) {
  // The unread body would be taken for the next request on a kept connection, so a refusal with a
  // body closes it.
  auto refused = [&] {
    if (HasBody(req)) {
      res.set_header("Connection", "close");
      MediationHttpServer::CloseAfterReply();
    }
    return true;
  };
  // A page of another origin cannot send this type without the browser asking the server first,
  // which a plain form post would not do.
  if (!IsJson(req.get_header_value("Content-Type"))) {
    Fail(res, 415, "the body must be application/json");
    return refused();
  }
  if (req.has_header("Content-Length")) {
    const std::string length = req.get_header_value("Content-Length");
    // At most 18 digits always fit, so stoull below cannot throw. A chunked body has no length to
    // test here; ReadJson caps it while reading.
    const bool digits = !length.empty() && length.size() < 19 &&
                        std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::stoull(length) > bodyLimit()) {
      Fail(res, digits ? 413 : 400, digits ? "the body is too large" : "Content-Length is malformed");
      return refused();
    }
  }
  if (req.path != std::string(kApi) + "session" && !Authenticate(req, res, true)) return refused();
  return false;
}

// Finds the session behind the cookie, or replies 503, 401 or 403 and returns nothing. `change`
// also demands the CSRF token, which a page must send as a header: the browser adds the cookie by
// itself, but not that.
std::optional<ConsoleApi::Signed> ConsoleApi::Authenticate(const httplib::Request& req, httplib::Response& res,
                                                           bool change) {
  const std::string token = CookieValue(req, kCookie);
  std::optional<ConsoleSession> session;
  try {
    session = sessions_.Find(token);
  } catch (const std::exception&) {
    Fail(res, 503, "the store cannot be reached");
    return std::nullopt;
  }
  if (!session) {
    Fail(res, 401, token.empty() ? "sign in first" : "the session has ended: sign in again");
    return std::nullopt;
  }
  if (change && !SecretsEqual(req.get_header_value("X-CSRF-Token"), session->csrf)) {
    Fail(res, 403, "a change needs the session's X-CSRF-Token header");
    return std::nullopt;
  }
  return Signed{std::move(*session), token};
}

std::optional<Json> ConsoleApi::ReadJson(httplib::Response& res, const httplib::ContentReader& reader) {
  std::string body;
  if (const int status = ReadCappedBody(reader, bodyLimit(), body, res)) {
    Fail(res, status, status == 413 ? "the body is too large" : "the body did not arrive whole");
    return std::nullopt;
  }
  Json parsed = ParsedOrNull(body);
  if (!parsed.is_object()) {
    Fail(res, 400, "the body must be a JSON object");
    return std::nullopt;
  }
  return parsed;
}

std::optional<AppKey> ConsoleApi::AppOf(const std::string& bundleId, const std::string& platform,
                                        httplib::Response& res) {
  const std::string canonical = CanonicalPlatform(platform);
  if (bundleId.empty() || canonical.empty()) {
    Fail(res, 400, "name the app by b_id (bundleId) and platform (Google or Apple)");
    return std::nullopt;
  }
  return AppKey{bundleId, canonical};
}

// Sign-in and sign-out must build the cookie with the same name and path, or the browser would
// keep the old one beside the new. The path covers both the pages and the API, and HttpOnly keeps
// the token from scripts.
std::string ConsoleApi::SessionCookie(const httplib::Request& req, const std::string& token,
                                      long long maxAgeSeconds) const {
  std::string cookie = std::string(kCookie) + "=" + token +
                       "; Path=/console/; Max-Age=" + std::to_string(maxAgeSeconds) + "; HttpOnly; SameSite=Strict";
  // Under TLS, here or at a proxy in front that says so, the cookie never travels in clear.
  if (settings_.tls() || req.get_header_value("X-Forwarded-Proto") == "https") cookie += "; Secure";
  return cookie;
}

void ConsoleApi::Register(httplib::Server& server) {
  using Req = const httplib::Request&;
  using Res = httplib::Response&;
  using Reader = const httplib::ContentReader&;
  const std::string api = kApi;

  // Without the slash the browser would neither send the cookie, whose path is /console/, nor
  // resolve relative links below it.
  server.Get("/console", [](Req, Res res) { res.set_redirect("/console/", 301); });
  // The pattern matches no slash, so it cannot catch a path under /console/api/.
  server.Get(R"(/console/([A-Za-z0-9_.\-]*))", [this](Req req, Res res) { ServeFile(req.matches[1], req, res); });

  server.Get(api + "session", [this](Req req, Res res) {
    if (auto who = Authenticate(req, res, false))
      Reply(res, 200,
            {{"name", who->session.name},
             {"csrf", who->session.csrf},
             {"idleSeconds", settings_.consoleSessionIdleSeconds}});
  });
  server.Post(api + "session", [this](Req req, Res res, Reader reader) {
    if (RefuseBeforeBody(req, res)) return;
    if (auto body = ReadJson(res, reader)) SignIn(req, res, *body);
  });
  server.Delete(api + "session", [this](Req req, Res res) { SignOut(req, res); });

  server.Get(api + "apps", [this](Req req, Res res) {
    if (Authenticate(req, res, false)) ListApps(res);
  });
  // Wraps a read of one app: session first, then the app named in the query, so a caller who is
  // not signed in learns nothing about the parameters.
  auto appRoute = [this](auto action) {
    return [this, action](Req req, Res res) {
      if (!Authenticate(req, res, false)) return;
      if (auto app = AppOf(req.get_param_value("b_id"), req.get_param_value("platform"), res)) action(*app, req, res);
    };
  };
  server.Get(api + "app", appRoute([this](const AppKey& app, Req, Res res) { ReadApp(app, res); }));
  server.Get(api + "history", appRoute([this](const AppKey& app, Req, Res res) { History(app, res); }));
  server.Get(api + "version", appRoute([this](const AppKey& app, Req req, Res res) {
               const std::string n = req.get_param_value("revision");
               // atoll gives 0 for a missing or wordy value, which the test below refuses; 0 must
               // not get through, as the store reads it as the latest.
               const long long revision = std::atoll(n.c_str());
               if (revision <= 0) return Fail(res, 400, "name the version by revision (1, 2, ...)");
               ReadVersion(app, revision, res);
             }));

  // The changes: a body, the session and its CSRF token.
  auto change = [this](auto action) {
    // The order matters: refusals that need only headers come before the body is read, and the
    // second Authenticate is there to get the session, which RefuseBeforeBody only tests.
    return [this, action](Req req, Res res, Reader reader) {
      if (RefuseBeforeBody(req, res)) return;
      auto who = Authenticate(req, res, true);
      if (!who) return;
      auto body = ReadJson(res, reader);
      if (!body) return;
      if (auto app = AppOf(TextOf(*body, "bundleId"), TextOf(*body, "platform"), res))
        action(*app, *body, *who, req, res);
    };
  };
  server.Post(api + "preview", change([this](const AppKey& app, const Json& body, const Signed&, Req, Res res) {
                Preview(app, body, res);
              }));
  server.Post(api + "save", change([this](const AppKey& app, const Json& body, const Signed& who, Req req, Res res) {
                Save(app, body, who, req, res);
              }));
  server.Post(api + "restore", change([this](const AppKey& app, const Json& body, const Signed& who, Req req, Res res) {
                Restore(app, body, who, req, res);
              }));
  // The same routes without a body: refused as a body route would be.
  for (const char* path : kBodyPaths)
    server.Post(path, [this](Req req, Res res) {
      if (!RefuseBeforeBody(req, res)) Fail(res, 400, "the body must be a JSON object");
    });
}

// Checks in this order: the wait, the name, whether sign-in is possible at all, the secret. Only a
// wrong secret counts as a failure, so a missing name costs no waiting time.
void ConsoleApi::SignIn(const httplib::Request& req, httplib::Response& res, const Json& body) {
  const std::string client = req.remote_addr;
  // Held for the whole sign-in, so that parallel tries cannot all pass the wait check before the
  // first failure is counted. Sign-ins of different clients queue here too.
  std::lock_guard<std::mutex> lock(signInMutex_);
  try {
    if (const int64_t wait = throttle_.WaitSeconds(client)) {
      res.set_header("Retry-After", std::to_string(wait));
      Reply(res, 429,
            {{"error", "too many wrong passwords: try again in " + std::to_string(wait) + " s"}, {"retryAfter", wait}});
      return;
    }
    const std::string name = TextOf(body, "name");
    if (const std::string fault = NameFault(name); !fault.empty()) {
      Reply(res, 400, {{"error", fault}, {"faults", Json::array({{{"field", "name"}, {"message", fault}}})}});
      return;
    }
    // A console password, when set, replaces the push token; with neither, the console refuses, so
    // an empty secret is never compared with an empty token.
    const bool byPassword = !settings_.consolePasswordHash.empty();
    if (!byPassword && settings_.pushToken.empty()) {
      Fail(res, 403, "the console is off: the server has neither a console password nor a push token");
      return;
    }
    const std::string secret = TextOf(body, "secret");
    const bool right =
        byPassword ? PasswordMatches(secret, settings_.consolePasswordHash) : SecretsEqual(secret, settings_.pushToken);
    if (!right) {
      const int64_t failures = throttle_.Failed(client);
      const int64_t wait = SignInThrottle::DelayAfter(failures);
      Log("a wrong password from " + client + " (" + std::to_string(failures) + " in a row)");
      res.set_header("Retry-After", std::to_string(wait));
      Reply(
          res, 401,
          {{"error", std::string("wrong ") + (byPassword ? "console password" : "push token")}, {"retryAfter", wait}});
      return;
    }
    throttle_.Succeeded(client);
    ConsoleSession session;
    // The token leaves only in the HttpOnly cookie; the CSRF token goes in the body, as the page
    // must be able to read it and send it back.
    const std::string token = sessions_.Begin(name, client, session);
    res.set_header("Set-Cookie", SessionCookie(req, token, sessions_.lifetime().count()));
    Log(name + " signed in from " + client);
    Reply(res, 200,
          {{"name", session.name}, {"csrf", session.csrf}, {"idleSeconds", settings_.consoleSessionIdleSeconds}});
  } catch (const std::exception&) {
    Fail(res, 503, "the store cannot be reached");
  }
}

void ConsoleApi::SignOut(const httplib::Request& req, httplib::Response& res) {
  auto who = Authenticate(req, res, true);
  if (!who) return;
  try {
    sessions_.End(who->token);
  } catch (const std::exception&) {
    return Fail(res, 503, "the store cannot be reached");
  }
  res.set_header("Set-Cookie", SessionCookie(req, "", 0));
  Reply(res, 200, {{"status", "signed out"}});
}

void ConsoleApi::ListApps(httplib::Response& res) {
  try {
    Json apps = Json::array();
    for (const AppSummary& a : store_.Apps()) {
      // An unreadable document or an appName that is no text gives "", so one bad row does not
      // hide the other apps.
      const Json push = ParsedOrNull(a.latest.pushDocument);
      Json entry = {
          {"bundleId", a.bundleId},
          {"platform", a.platform},
          {"appName",
           push.is_object() && push.contains("appName") && push["appName"].is_string() ? push["appName"] : Json("")}};
      entry.update(VersionJson(a.latest));
      apps.push_back(std::move(entry));
    }
    Reply(res, 200, {{"apps", std::move(apps)}});
  } catch (const std::exception&) {
    Fail(res, 503, "the store cannot be reached");
  }
}

void ConsoleApi::ReadApp(const AppKey& app, httplib::Response& res) {
  std::optional<StoredVersion> latest;
  try {
    latest = store_.Version(app.bundleId, app.platform, 0);
  } catch (const std::exception&) {
    return Fail(res, 503, "the store cannot be reached");
  }
  if (!latest) return Fail(res, 404, "no configuration was stored for " + app.bundleId + " on " + app.platform);
  // What a fetch gets from this process right now (normally the latest version's document).
  const auto served = cache_.Find(app.bundleId, app.platform);
  Json out = {{"bundleId", app.bundleId}, {"platform", app.platform}};
  out.update(VersionJson(*latest));
  out["config"] = ParsedOrNull(latest->pushDocument);
  // Without a cached entry the stored document stands in. config comes from the store, so the two
  // can belong to different versions while this process has not yet taken up a push made through
  // another.
  out["fetchDocument"] = served ? served->body : latest->fetchDocument;
  out["enumerations"] = EnumerationNames();
  Reply(res, 200, out);
}

void ConsoleApi::History(const AppKey& app, httplib::Response& res) {
  std::vector<StoredVersion> versions;
  try {
    // One more than is shown, so the oldest entry shown still has its predecessor: of 501 versions
    // 500 are listed, and revision 2 is compared with 1. Of exactly 500, revision 1 comes last,
    // with null changes.
    versions = store_.History(app.bundleId, app.platform, kHistoryLimit + 1);
  } catch (const std::exception&) {
    return Fail(res, 503, "the store cannot be reached");
  }
  if (versions.empty())
    return Fail(res, 404, "no configuration was stored for " + app.bundleId + " on " + app.platform);
  Json out = Json::array();
  for (size_t i = 0; i < versions.size() && i < static_cast<size_t>(kHistoryLimit); ++i) {
    Json entry = VersionJson(versions[i]);
    // The changes from the version before (none for the first one).
    entry["changes"] = i + 1 < versions.size() ? DescribeChanges(ParsedOrNull(versions[i + 1].pushDocument),
                                                                 ParsedOrNull(versions[i].pushDocument))
                                               : Json(nullptr);
    out.push_back(std::move(entry));
  }
  Reply(res, 200, {{"bundleId", app.bundleId}, {"platform", app.platform}, {"versions", std::move(out)}});
}

void ConsoleApi::ReadVersion(const AppKey& app, int64_t revision, httplib::Response& res) {
  std::optional<StoredVersion> v;
  try {
    v = store_.Version(app.bundleId, app.platform, revision);
  } catch (const std::exception&) {
    return Fail(res, 503, "the store cannot be reached");
  }
  if (!v)
    return Fail(res, 404, "no version " + std::to_string(revision) + " of " + app.bundleId + " on " + app.platform);
  Json out = VersionJson(*v);
  out["config"] = ParsedOrNull(v->pushDocument);
  out["fetchDocument"] = v->fetchDocument;
  Reply(res, 200, out);
}

namespace {
// A config of the console checked as a push is: the same parse, and it must stay the app's own.
PushParse CheckedConfig(const AppKey& app, const Json& body) {
  auto it = body.find("config");
  if (it == body.end() || !it->is_object()) {
    PushParse refused;
    refused.faults = {{"", "the body needs config, the configuration as a push document"}};
    refused.error = refused.faults.front().text();
    return refused;
  }
  PushParse p = ParsePushDocument(it->dump());
  // Without this, a document naming another app would be stored in that app's history, though the
  // base revision is of this one. Both faults are listed when both parts differ; error takes the
  // first.
  if (p.status == 200 && p.key != app) {
    p.status = 400;
    if (p.key.bundleId != app.bundleId)
      p.faults.push_back({"bundleIdentifier", "stays " + app.bundleId + " for this app"});
    if (p.key.platform != app.platform) p.faults.push_back({"platform", "stays " + app.platform + " for this app"});
    p.error = p.faults.front().text();
  }
  return p;
}
}  // namespace

// Stores nothing and replies 200 even for a faulty config: `ok` and `faults` carry the verdict,
// and what cannot be computed is null.
void ConsoleApi::Preview(const AppKey& app, const Json& body, httplib::Response& res) {
  const std::string appVersion = TextOf(body, "appVersion");
  const PushParse p = CheckedConfig(app, body);
  const auto served = cache_.Find(app.bundleId, app.platform);
  Json out = {{"ok", p.status == 200}, {"faults", FaultsJson(p.faults)}, {"appVersion", appVersion}};
  out["fetchDocument"] = p.status == 200 ? Json(p.fetchDocument) : Json(nullptr);
  out["storedFetchDocument"] = served ? Json(served->body) : Json(nullptr);
  auto hidden = [&](const Json& doc) {
    const auto h = AdsHiddenIn(doc, appVersion);
    return h ? Json(*h) : Json(nullptr);
  };
  out["adsHidden"] = {{"edited", p.status == 200 ? hidden(Json::parse(p.fetchDocument)) : Json(nullptr)},
                      {"stored", served ? hidden(ParsedOrNull(served->body)) : Json(nullptr)}};
  Reply(res, 200, out);
}

// Replies 400 without a base, 422 for a faulty config, 409 for a stale base and 500 when storing
// fails. The base keeps two users who both opened version 4 from overwriting each other: the first
// stores 5, the second gets 409.
void ConsoleApi::Save(const AppKey& app, const Json& body, const Signed& who, const httplib::Request& req,
                      httplib::Response& res) {
  const auto base = RevisionOf(body, "baseRevision");
  if (!base) return Fail(res, 400, "the body needs baseRevision, the version the change was made on");
  const PushParse p = CheckedConfig(app, body);
  if (p.status != 200) return Reply(res, 422, {{"error", p.error}, {"faults", FaultsJson(p.faults)}});
  try {
    const PutResult r = publisher_.Publish(p, {who.session.name, "console", req.remote_addr, ""}, *base);
    Reply(res, 200, {{"status", r.changed ? "stored" : "unchanged"}, {"revision", r.revision}});
  } catch (const RevisionConflict& c) {
    // RevisionConflict derives from std::runtime_error, so its handler must stay above the general
    // one, or conflicts would come out as 500.
    Reply(res, 409,
          {{"error", "version " + std::to_string(c.latest) + " was stored since version " + std::to_string(*base) +
                         " was opened: reload to see it, then make the change again"},
           {"latest", c.latest}});
  } catch (const std::exception&) {
    Fail(res, 500, "the configuration could not be stored");
  }
}

// The history is not rewound: with 5 versions, restoring 3 stores its document again as 6.
// Restoring a version equal to the latest stores nothing and reports it unchanged.
void ConsoleApi::Restore(const AppKey& app, const Json& body, const Signed& who, const httplib::Request& req,
                         httplib::Response& res) {
  const auto base = RevisionOf(body, "baseRevision");
  const auto revision = RevisionOf(body, "revision");
  if (!base || !revision) return Fail(res, 400, "the body needs revision (the version to restore) and baseRevision");
  try {
    const auto v = store_.Version(app.bundleId, app.platform, *revision);
    // The store answers 0 with the latest version, so 0 needs its own refusal here.
    if (!v || *revision == 0) return Fail(res, 404, "no version " + std::to_string(*revision) + " of " + app.bundleId);
    // An old version meets today's check like any other change.
    const PushParse p = ParsePushDocument(v->pushDocument);
    if (p.status != 200) return Reply(res, 422, {{"error", p.error}, {"faults", FaultsJson(p.faults)}});
    // The parse derives the fetch document afresh; the one stored with the old version is not
    // reused.
    const PutResult r = publisher_.Publish(
        p, {who.session.name, "restore", req.remote_addr, "restored version " + std::to_string(*revision)}, *base);
    Reply(res, 200, {{"status", r.changed ? "stored" : "unchanged"}, {"revision", r.revision}});
  } catch (const RevisionConflict& c) {
    Reply(res, 409,
          {{"error", "version " + std::to_string(c.latest) + " was stored meanwhile: reload first"},
           {"latest", c.latest}});
  } catch (const std::exception&) {
    Fail(res, 500, "the configuration could not be stored");
  }
}

void ConsoleApi::ServeFile(const std::string& name, const httplib::Request& req, httplib::Response& res) {
  const ConsoleFile* file = FindConsoleFile(name.empty() ? "index.html" : name);
  if (!file) return Fail(res, 404, "no such page");
  // no-cache lets the browser keep the file but makes it ask each time; the ETag then turns an
  // unchanged file into a 304 without a body.
  res.set_header("Cache-Control", "no-cache");
  res.set_header("ETag", std::string(file->etag));
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("Referrer-Policy", "no-referrer");
  // Inline scripts and styles and content from other hosts are blocked, so a page that comes to
  // need them will not work until this is changed.
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self'; "
                 "form-action 'none'; frame-ancestors 'none'; base-uri 'none'");
  if (req.get_header_value("If-None-Match") == file->etag) {
    res.status = 304;
    return;
  }
  res.status = 200;
  res.set_content(std::string(file->body), std::string(file->type));
}

}  // namespace mediation

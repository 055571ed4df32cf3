// The mediation console: a page served at /console/ (its files are built into the server) and the
// JSON API it uses, which a script may use as well:
//
//   GET    /console/api/session                      who is signed in, and the CSRF token (401: nobody)
//   POST   /console/api/session   {name, secret}     sign in with the console password, or the push
//                                                    token when the settings have no console password
//   DELETE /console/api/session                      sign out
//   GET    /console/api/apps                         every app with its latest version
//   GET    /console/api/app?b_id=&platform=          an app's configuration (the push document) and the
//                                                    fetch document served for it
//   GET    /console/api/history?b_id=&platform=      its versions, newest first, with what each changed
//   GET    /console/api/version?b_id=&platform=&revision=N   one version
//   POST   /console/api/preview   {bundleId, platform, config, appVersion}   the fetch document the
//                                                    config would be served as, beside the one served now
//   POST   /console/api/save      {bundleId, platform, config, baseRevision}  stores it as the next version
//   POST   /console/api/restore   {bundleId, platform, revision, baseRevision} stores an earlier version
//                                                    again, as the next version
//
// Everything but signing in needs the session's cookie (HttpOnly, SameSite=Strict, Secure under
// TLS); every POST and DELETE also needs the session's CSRF token in the header X-CSRF-Token. Bodies
// are application/json. A save and a restore go through the push's own check (ParsePushDocument) and
// its way to the store (ConfigPublisher); a refusal names each field at fault (422), and a save based
// on a version that is no longer the latest is refused (409) so that nobody's change is lost unseen.
// Wrong passwords make the client wait longer after each (429 with Retry-After), counted per client
// address in the store. No secret is ever logged or sent back.
#pragma once

#include <httplib.h>

#include <mutex>
#include <optional>
#include <string>

#include "config_publisher.h"
#include "console_sessions.h"
#include "server_settings.h"

namespace mediation {

class ConsoleApi {
 public:
  ConsoleApi(const ServerSettings& settings, AppStore& store, ConfigPublisher& publisher, const DocumentCache& cache);

  // Adds the page and the API to the server's routes.
  void Register(httplib::Server& server);

  // The console's routes that take a body (all POST).
  static constexpr const char* kBodyPaths[] = {"/console/api/session", "/console/api/preview", "/console/api/save",
                                               "/console/api/restore"};
  // For those, the refusal before any of the body is read (media type, size, session, CSRF token);
  // true when refused.
  bool RefuseBeforeBody(const httplib::Request& req, httplib::Response& res);

 private:
  struct Signed {
    ConsoleSession session;
    std::string token;
  };
  // The request's session; without one, replies 401 and gives nothing. `change`: the CSRF token
  // must come too (403 without it).
  std::optional<Signed> Authenticate(const httplib::Request& req, httplib::Response& res, bool change);
  // Reads a JSON body (after RefuseBeforeBody); replies 400/413 and gives nothing when it cannot.
  std::optional<Json> ReadJson(httplib::Response& res, const httplib::ContentReader& reader);
  // The app a request names by b_id and platform (query or body); replies 400/404 when none.
  std::optional<AppKey> AppOf(const std::string& bundleId, const std::string& platform, httplib::Response& res);

  void SignIn(const httplib::Request& req, httplib::Response& res, const Json& body);
  void SignOut(const httplib::Request& req, httplib::Response& res);
  void ListApps(httplib::Response& res);
  void ReadApp(const AppKey& app, httplib::Response& res);
  void History(const AppKey& app, httplib::Response& res);
  void ReadVersion(const AppKey& app, int64_t revision, httplib::Response& res);
  void Preview(const AppKey& app, const Json& body, httplib::Response& res);
  void Save(const AppKey& app, const Json& body, const Signed& who, const httplib::Request& req,
            httplib::Response& res);
  void Restore(const AppKey& app, const Json& body, const Signed& who, const httplib::Request& req,
               httplib::Response& res);
  void ServeFile(const std::string& name, const httplib::Request& req, httplib::Response& res);

  std::string SessionCookie(const httplib::Request& req, const std::string& token, long long maxAgeSeconds) const;
  size_t bodyLimit() const;

  const ServerSettings& settings_;
  AppStore& store_;
  ConfigPublisher& publisher_;
  const DocumentCache& cache_;
  ConsoleSessions sessions_;
  SignInThrottle throttle_;
  std::mutex signInMutex_;  // one sign-in at a time: a burst of guesses meets the count of the one before
};

// Whether an app of `appVersion` hides its ads with this fetch document, by the app's hide rule;
// nothing when the version is empty or the document carries no rule the app can apply.
std::optional<bool> AdsHiddenIn(const Json& fetch, const std::string& appVersion);

}  // namespace mediation

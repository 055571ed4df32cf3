// mediation-server: the ad-mediation back end.
//
//   GET  /api/fetch-app-data.php?b_id=BUNDLE&platform=Google|Apple  -> the app's fetch document
//        (from memory, with a strong ETag and Cache-Control; If-None-Match gives 304)
//   POST /api/push-app-data.php   form field "data" = the push document, with
//                                  "Authorization: Bearer <push token>"  -> stores it
//   OPTIONS on either path         the CORS preflight, for the origins of `cors_origins`
//   /console/                      the mediation console: a page and its JSON API (console_api.h)
//
// HTTPS with the certificate and key of the settings; without them it serves plain HTTP, and then
// only on a loopback address. The store is an SQLite file (one process) or PostgreSQL (several
// processes behind a load balancer; see docs/ad-mediation.md).
#include <openssl/crypto.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "app_store.h"
#include "config_publisher.h"
#include "console_api.h"
#include "console_secrets.h"
#include "cors_policy.h"
#include "document_cache.h"
#include "document_mapping.h"
#include "form_body.h"
#include "http_server.h"
#include "request_body.h"
#include "server_settings.h"

using mediation::Json;
using mediation::MediationHttpServer;

namespace {
constexpr const char* kFetchPath = "/api/fetch-app-data.php";
constexpr const char* kPushPath = "/api/push-app-data.php";

MediationHttpServer* g_server = nullptr;

void Stop(int) {
  if (g_server) g_server->Shutdown();
}

void Reply(httplib::Response& res, int status, const Json& body, const char* cacheControl = "no-store") {
  res.status = status;
  res.set_header("Cache-Control", cacheControl);
  res.set_content(body.dump(), "application/json");
}
void Fail(httplib::Response& res, int status, const std::string& message, const char* cacheControl = "no-store") {
  Reply(res, status, Json{{"error", message}}, cacheControl);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The credentials of an "Authorization: Bearer <token>" value, "" for another scheme. The
// scheme's name is matched in any letter case (RFC 9110), and one or more spaces follow it.
std::string_view BearerToken(std::string_view value) {
  const size_t space = value.find(' ');
  if (space == std::string_view::npos || !EqualsNoCase(value.substr(0, space), "bearer")) return {};
  value.remove_prefix(space);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  return value;
}

bool TokenMatches(std::string_view given, const std::string& expected) {
  return !given.empty() && given.size() == expected.size() &&
         CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

// A body's framing that two parsers could read differently (the way requests are smuggled past a
// proxy): both Content-Length and Transfer-Encoding, Content-Lengths that disagree, a transfer
// coding other than plain chunked. "" when the framing is clear.
std::string FramingFault(const httplib::Request& req) {
  const size_t lengths = req.get_header_value_count("Content-Length");
  const size_t codings = req.get_header_value_count("Transfer-Encoding");
  if (lengths && codings) return "a request may not have both Content-Length and Transfer-Encoding";
  for (size_t i = 1; i < lengths; ++i)
    if (req.get_header_value("Content-Length", i) != req.get_header_value("Content-Length", 0))
      return "the Content-Lengths disagree";
  if (codings > 1 || (codings && !EqualsNoCase(req.get_header_value("Transfer-Encoding"), "chunked")))
    return "the only transfer coding taken is chunked";
  return "";
}

bool HasBody(const httplib::Request& req) {
  return req.has_header("Transfer-Encoding") ||
         (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
}

// One line per request, written with one call: method, path and status only (query and body may
// carry identifiers and keys); control characters of the path are shown as '?'.
void LogLine(std::string_view method, std::string_view path, int status) {
  std::string line;
  line.reserve(method.size() + path.size() + 8);
  line += method;
  line += ' ';
  for (size_t i = 0; i < path.size() && i < 256; ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    line += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  line += ' ';
  line += std::to_string(status);
  line += '\n';
  [[maybe_unused]] const ssize_t n = ::write(2, line.data(), line.size());
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A query component decoded as cpp-httplib decodes it ('+' a space, %XX a byte), for the simple
// cases only: false for a broken escape or a %u escape, which the hot path leaves to cpp-httplib.
bool SimpleDecode(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '+') {
      out += ' ';
    } else if (in[i] == '%') {
      if (i + 2 >= in.size()) return false;
      const int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += in[i];
    }
  }
  return true;
}

// --hash-console-password: reads a password from standard input (without echo at a terminal) and
// prints the hash to give as "console_password" in the settings.
int PrintPasswordHash() {
  const bool terminal = ::isatty(0);
  termios saved{};
  if (terminal) {
    std::cerr << "console password: " << std::flush;
    ::tcgetattr(0, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(0, TCSANOW, &quiet);
  }
  std::string password;
  std::getline(std::cin, password);
  if (terminal) {
    ::tcsetattr(0, TCSANOW, &saved);
    std::cerr << "\n";
  }
  if (password.empty()) {
    std::cerr << "mediation-server: no password on standard input\n";
    return 2;
  }
  std::cout << mediation::HashPassword(password) << std::endl;
  return 0;
}

// The file descriptors a server with many connections needs: the soft limit raised to the hard one.
void RaiseOpenFileLimit() {
  rlimit r{};
  if (::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
    r.rlim_cur = r.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &r);
  }
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"mediation-server: the ad-mediation back end"};
  std::string settingsFile;
  std::string host, database, databaseUrl, pushFile;
  int port = -1;
  app.add_option("--settings", settingsFile, "settings file (JSON)")->check(CLI::ExistingFile);
  app.add_option("--host", host, "address to listen on (default 127.0.0.1)");
  app.add_option("--port", port, "port to listen on; 0 picks a free one, printed on the first line (default 8377)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--database", database, "SQLite database file (default mediation.db)");
  app.add_option("--database-url", databaseUrl, "PostgreSQL connection string (instead of the SQLite file)");
  app.add_option("--push-file", pushFile,
                 "a push document (the form of data/ad_config.json) to store at start, as a push of it")
      ->check(CLI::ExistingFile);
  bool hashPassword = false;
  app.add_flag("--hash-console-password", hashPassword,
               "read a console password from standard input and print its hash for the settings' console_password");
  CLI11_PARSE(app, argc, argv);
  if (hashPassword) return PrintPasswordHash();

  mediation::ServerSettings s;
  try {
    if (!settingsFile.empty()) s.LoadFile(settingsFile);
  } catch (const std::exception& e) {
    std::cerr << "mediation-server: " << e.what() << "\n";
    return 2;
  }
  if (!host.empty()) s.host = host;
  if (port >= 0) s.port = port;
  if (!database.empty()) {
    s.database = database;
    s.databaseUrl.clear();
  }
  if (!databaseUrl.empty()) s.databaseUrl = databaseUrl;
  if (const char* t = std::getenv("MEDIATION_SERVER_PUSH_TOKEN"); t && *t) s.pushToken = t;
  if (const char* c = std::getenv("MEDIATION_SERVER_CONSOLE_PASSWORD"); c && *c)
    s.consolePasswordHash = mediation::HashPassword(c);
  if (const char* u = std::getenv("MEDIATION_SERVER_DATABASE_URL"); u && *u && databaseUrl.empty() && database.empty())
    s.databaseUrl = u;
  if (!s.tls() && !mediation::ServerSettings::IsLoopback(s.host)) {
    std::cerr << "mediation-server: plain HTTP is only served on a loopback address; give cert_file and key_file to "
                 "listen on "
              << s.host << "\n";
    return 2;
  }

  // The store is the durable copy; fetches are answered from memory.
  std::unique_ptr<mediation::AppStore> store;
  mediation::DocumentCache cache;
  std::unique_ptr<mediation::ConfigPublisher> publisher;
  try {
    store = mediation::OpenAppStore(s);
    publisher = std::make_unique<mediation::ConfigPublisher>(*store, cache);
    for (auto& r : store->LoadAll())
      cache.Install(r.bundleId, r.platform, std::move(r.fetchDocument), std::move(r.version));
    if (!pushFile.empty()) {
      std::ifstream in(pushFile, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) throw std::runtime_error(pushFile + " cannot be read");
      if (text.size() > s.maxBodyBytes)
        throw std::runtime_error(pushFile + " is larger than " + std::to_string(s.maxBodyBytes) + " bytes");
      const mediation::PushParse push = mediation::ParsePushDocument(text);
      if (push.status != 200) throw std::runtime_error(pushFile + ": " + push.error);
      publisher->Publish(push, {"", "start", "", "from " + std::filesystem::path(pushFile).filename().string()});
    }
  } catch (const std::exception& e) {
    std::cerr << "mediation-server: " << e.what() << "\n";
    return 2;
  }

  SSL_CTX* tls = nullptr;
  if (s.tls()) {
    std::string error;
    tls = MediationHttpServer::LoadTls(s.certFile, s.keyFile, error);
    if (!tls) {
      std::cerr << "mediation-server: " << error << "\n";
      return 2;
    }
  }
  auto ms = [](double seconds) { return std::chrono::milliseconds(static_cast<long long>(seconds * 1000)); };
  mediation::ConnectionLimits limits;
  limits.requestTimeout = ms(s.requestTimeoutSeconds);
  limits.keepAliveTimeout = ms(s.keepAliveSeconds);
  limits.keepAliveMaxRequests = static_cast<size_t>(s.keepAliveRequests);
  limits.maxThreads = static_cast<size_t>(s.threads);
  RaiseOpenFileLimit();
  MediationHttpServer server(limits, tls);
  server.set_payload_max_length(s.maxBodyBytes);  // cpp-httplib's own cap, behind the checks below
  server.set_logger(
      [](const httplib::Request& req, const httplib::Response& res) { LogLine(req.method, req.path, res.status); });
  server.SetAccessLog(LogLine);
  const std::string cacheControl = "public, max-age=" + std::to_string(s.cacheMaxAgeSeconds);
  const mediation::CorsPolicy cors(s.corsOrigins);

  server.Get(kFetchPath, [&](const httplib::Request& req, httplib::Response& res) {
    const std::string bundleId = req.get_param_value("b_id");
    if (bundleId.empty()) return Fail(res, 400, "the query needs b_id");
    if (!req.has_param("platform")) return Fail(res, 400, "the query needs platform (Google or Apple)");
    const std::string platform = mediation::CanonicalPlatform(req.get_param_value("platform"));
    if (platform.empty()) return Fail(res, 400, "platform must be Google or Apple");
    const auto doc = cache.Find(bundleId, platform);
    // A cache may keep the 404 but must ask again before using it: the first push shows at once.
    if (!doc) return Fail(res, 404, "no configuration was pushed for b_id " + bundleId + " on " + platform, "no-cache");
    res.set_header("ETag", doc->etag);
    res.set_header("Cache-Control", cacheControl);
    if (req.has_header("If-None-Match") &&
        mediation::DocumentCache::NoneMatchHits(req.get_header_value("If-None-Match"), doc->etag)) {
      res.status = 304;
      res.set_header("Content-Length", std::to_string(doc->body.size()));  // the length of the 200 it stands for
      return;
    }
    res.status = 200;
    res.set_content(doc->body, "application/json");
  });

  // The same fetch on the hot path, for the requests it is sure of: a query of distinct key=value
  // pairs with simple escapes naming b_id and a known platform of a pushed app. Everything else
  // (a 400 or 404 among it) is declined and served by the handler above.
  constexpr std::string_view kFetchPrefix = "/api/fetch-app-data.php?";
  server.SetFastGet([&](const mediation::FastRequest& req, mediation::FastReply& reply) {
    if (req.target.substr(0, kFetchPrefix.size()) != kFetchPrefix) return false;
    std::string_view query = req.target.substr(kFetchPrefix.size());
    std::string key, value, bundleId, platformText;
    bool haveBundle = false, havePlatform = false;
    while (true) {
      const size_t amp = query.find('&');
      const std::string_view pair = query.substr(0, amp);
      const size_t eq = pair.find('=');
      if (eq == 0 || eq == std::string_view::npos || pair.find('=', eq + 1) != std::string_view::npos) return false;
      if (!SimpleDecode(pair.substr(0, eq), key) || !SimpleDecode(pair.substr(eq + 1), value)) return false;
      if (key == "b_id") {
        if (haveBundle) return false;
        haveBundle = true;
        bundleId = value;
      } else if (key == "platform") {
        if (havePlatform) return false;
        havePlatform = true;
        platformText = value;
      }
      if (amp == std::string_view::npos) break;
      query.remove_prefix(amp + 1);
    }
    if (!haveBundle || bundleId.empty() || !havePlatform) return false;
    const std::string platform = mediation::CanonicalPlatform(platformText);
    if (platform.empty()) return false;
    auto doc = cache.Find(bundleId, platform);
    if (!doc) return false;
    reply.status =
        req.hasIfNoneMatch && mediation::DocumentCache::NoneMatchHits(std::string(req.ifNoneMatch), doc->etag) ? 304
                                                                                                               : 200;
    reply.cacheControl = cacheControl;
    reply.contentType = "application/json";
    reply.etag = doc->etag;
    reply.body = doc->body;
    reply.hold = std::move(doc);
    if (req.hasOrigin && cors.Allows(req.origin)) reply.allowOrigin = req.origin;
    reply.varyOrigin = cors.enabled();
    return true;
  });

  // What a push is refused for before its body is read: no token, the wrong token, another media
  // type, a compressed body, a declared length over the limit. A refusal closes the connection
  // (the unread body cannot be skipped cheaply).
  auto refusePush = [&](const httplib::Request& req, httplib::Response& res) -> bool {
    auto refuse = [&](int status, const std::string& message) {
      Fail(res, status, message);
      if (HasBody(req)) {
        res.set_header("Connection", "close");
        MediationHttpServer::CloseAfterReply();
      }
      return true;
    };
    if (s.pushToken.empty()) return refuse(403, "pushes are disabled: the server has no push token");
    if (req.get_header_value_count("Authorization") > 1) return refuse(400, "a push carries one Authorization header");
    if (!TokenMatches(BearerToken(req.get_header_value("Authorization")), s.pushToken)) {
      res.set_header("WWW-Authenticate", "Bearer");
      return refuse(401, "a push needs the push token");
    }
    if (!mediation::IsFormUrlEncoded(req.get_header_value("Content-Type")))
      return refuse(415, "the body must be application/x-www-form-urlencoded");
    const std::string encoding = req.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity") return refuse(415, "the body must not be compressed");
    if (req.has_header("Content-Length")) {
      const std::string length = req.get_header_value("Content-Length");
      char* end = nullptr;
      errno = 0;
      const unsigned long long n = std::strtoull(length.c_str(), &end, 10);
      if (length.empty() || *end || errno || length[0] == '-') return refuse(400, "Content-Length is malformed");
      if (n > s.maxBodyBytes)
        return refuse(413, "the body is larger than " + std::to_string(s.maxBodyBytes) + " bytes");
    }
    return false;
  };

  // The routes that take a request body, each with the check of its headers that may refuse it
  // before any of the body is read (run again for Expect: 100-continue, instead of the 100). Its
  // handler reads the body only after MediationHttpServer::AllowBody. Every other request with a
  // body is refused.
  struct BodyRoute {
    const char* method;
    const char* path;
    std::function<bool(const httplib::Request&, httplib::Response&)> refuse;
  };
  mediation::ConsoleApi console(s, *store, *publisher, cache);
  console.Register(server);
  std::vector<BodyRoute> bodyRoutes = {
      {"POST", kPushPath, refusePush},
  };
  for (const char* path : mediation::ConsoleApi::kBodyPaths)
    bodyRoutes.push_back({"POST", path, [&console](const httplib::Request& req, httplib::Response& res) {
                            return console.RefuseBeforeBody(req, res);
                          }});
  auto bodyRouteOf = [&](const httplib::Request& req) -> const BodyRoute* {
    for (const BodyRoute& r : bodyRoutes)
      if (req.method == r.method && req.path == r.path) return &r;
    return nullptr;
  };

  // Every request's headers are checked before any body is read: only the routes above take one,
  // and only with a clear framing.
  auto refuseFraming = [&](const httplib::Request& req, httplib::Response& res) {
    const std::string fault = FramingFault(req);
    if (fault.empty()) return false;
    Fail(res, 400, fault);
    res.set_header("Connection", "close");
    MediationHttpServer::CloseAfterReply();
    return true;
  };
  server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    if (refuseFraming(req, res)) return httplib::Server::HandlerResponse::Handled;
    if (bodyRouteOf(req)) return httplib::Server::HandlerResponse::Unhandled;
    if (HasBody(req)) {
      Fail(res, 413, "this request takes no body");
      res.set_header("Connection", "close");
      MediationHttpServer::CloseAfterReply();
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_expect_100_continue_handler([&](const httplib::Request& req, httplib::Response& res) {
    if (refuseFraming(req, res)) return 400;
    if (const BodyRoute* route = bodyRouteOf(req)) {
      if (route->refuse(req, res)) return res.status;
    } else if (HasBody(req)) {
      Fail(res, 413, "this request takes no body");
      MediationHttpServer::CloseAfterReply();
      return 413;
    }
    return 100;
  });

  auto storePush = [&](const httplib::Request& req, const std::string& body, httplib::Response& res) {
    const mediation::PushParse push = mediation::ParsePushForm(body);
    if (push.status != 200)
      return Reply(res, push.status, Json{{"error", push.error}, {"faults", mediation::FaultsJson(push.faults)}});
    try {
      publisher->Publish(push, {"", "push", req.remote_addr, ""});
      Reply(res, 200, Json{{"status", "stored"}, {"b_id", push.key.bundleId}, {"platform", push.key.platform}});
    } catch (const std::exception&) {
      Fail(res, 500, "the configuration could not be stored");
    }
  };

  // A push with a body: the checks above, then the body read as it arrives (chunked or not) and
  // cut off past max_body_bytes.
  server.Post(
      kPushPath, [&](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        if (refusePush(req, res)) return;
        std::string body;
        if (const int status = mediation::ReadCappedBody(reader, s.maxBodyBytes, body, res))
          return status == 413 ? Fail(res, 413, "the body is larger than " + std::to_string(s.maxBodyBytes) + " bytes")
                               : Fail(res, 400, "the body did not arrive whole");
        storePush(req, body, res);
      });
  // A push without a body.
  server.Post(kPushPath, [&](const httplib::Request& req, httplib::Response& res) {
    if (refusePush(req, res)) return;
    storePush(req, "", res);
  });

  // The API is open to web pages of the allowed origins: their replies name the origin, and the
  // preflights before a push (or a fetch with headers of its own) are answered.
  auto preflight = [&](std::string_view methods, std::string_view headers) {
    return [&cors, methods, headers](const httplib::Request& req, httplib::Response& res) {
      const std::string refusal = cors.Preflight(req, res, methods, headers);
      if (!refusal.empty()) Fail(res, res.status, refusal);
    };
  };
  server.Options(kFetchPath, preflight("GET", "If-None-Match"));
  server.Options(kPushPath, preflight("POST", "Authorization, Content-Type"));
  server.set_post_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    if (req.method != "OPTIONS" && (req.path == kFetchPath || req.path == kPushPath)) cors.Decorate(req, res);
  });

  int bound = s.port;
  if (s.port == 0) {
    bound = server.bind_to_any_port(s.host.c_str());
  } else if (!server.bind_to_port(s.host.c_str(), s.port)) {
    bound = -1;
  }
  if (bound <= 0) {
    std::cerr << "mediation-server: cannot listen on " << s.host << ":" << s.port << "\n";
    return 1;
  }
  server.WidenBacklog();
  if (store->Shared()) {
    store->Watch([&](const std::string& b, const std::string& p) { return cache.VersionOf(b, p); },
                 [&](mediation::AppRecord r) {
                   cache.Install(r.bundleId, r.platform, std::move(r.fetchDocument), std::move(r.version));
                 },
                 ms(s.changePollSeconds));
  }
  g_server = &server;
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);
  std::signal(SIGPIPE, SIG_IGN);
  const std::string shownHost = s.host.find(':') != std::string::npos ? "[" + s.host + "]" : s.host;
  server.Serve([&] {
    std::cout << "mediation-server: listening on " << (s.tls() ? "https" : "http") << "://" << shownHost << ":" << bound
              << "/" << std::endl;
  });
  g_server = nullptr;
  store->StopWatching();
  return 0;
}

// mediation-server: the ad-mediation back end.
//
//   GET  /api/fetch-app-data.php?b_id=BUNDLE&platform=Google|Apple  -> the app's fetch document
//   POST /api/push-app-data.php   form field "data" = the push document, with
//                                  "Authorization: Bearer <push token>"  -> stores it
//
// HTTPS with the certificate and key of the settings; without them it serves plain HTTP, and then
// only on a loopback address.
#include <httplib.h>
#include <openssl/crypto.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app_store.h"
#include "document_mapping.h"
#include "server_settings.h"

using mediation::Json;

namespace {
httplib::Server* g_server = nullptr;

void Stop(int) {
  if (g_server) g_server->stop();
}

void Reply(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}
void Fail(httplib::Response& res, int status, const std::string& message) { Reply(res, status, Json{{"error", message}}); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one application/x-www-form-urlencoded component; false when a % escape is broken.
bool FormDecode(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      if (i + 2 >= in.size()) return false;
      const int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return true;
}

// The value of one field of a form body; "" with found = false when it is absent.
bool FormField(const std::string& body, const std::string& name, std::string& value, bool& broken) {
  size_t start = 0;
  broken = false;
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t eq = pair.find('=');
    std::string key;
    if (!FormDecode(pair.substr(0, eq), key)) {
      broken = true;
      return false;
    }
    if (key == name) {
      if (!FormDecode(eq == std::string::npos ? "" : pair.substr(eq + 1), value)) {
        broken = true;
        return false;
      }
      return true;
    }
    start = end + 1;
  }
  return false;
}

bool TokenMatches(const std::string& given, const std::string& expected) {
  return given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"mediation-server: the ad-mediation back end"};
  std::string settingsFile;
  std::string host, database;
  int port = -1;
  app.add_option("--settings", settingsFile, "settings file (JSON)")->check(CLI::ExistingFile);
  app.add_option("--host", host, "address to listen on (default 127.0.0.1)");
  app.add_option("--port", port, "port to listen on; 0 picks a free one (default 8377)")->check(CLI::Range(0, 65535));
  app.add_option("--database", database, "SQLite database file (default mediation.db)");
  CLI11_PARSE(app, argc, argv);

  mediation::ServerSettings s;
  try {
    if (!settingsFile.empty()) s.LoadFile(settingsFile);
  } catch (const std::exception& e) {
    std::cerr << "mediation-server: " << e.what() << "\n";
    return 2;
  }
  if (!host.empty()) s.host = host;
  if (port >= 0) s.port = port;
  if (!database.empty()) s.database = database;
  if (const char* t = std::getenv("MEDIATION_SERVER_PUSH_TOKEN"); t && *t) s.pushToken = t;
  if (!s.tls() && !mediation::ServerSettings::IsLoopback(s.host)) {
    std::cerr << "mediation-server: plain HTTP is only served on a loopback address; give cert_file and key_file to listen on "
              << s.host << "\n";
    return 2;
  }

  std::unique_ptr<mediation::AppStore> store;
  try {
    store = std::make_unique<mediation::AppStore>(s.database);
  } catch (const std::exception& e) {
    std::cerr << "mediation-server: " << e.what() << "\n";
    return 2;
  }

  std::unique_ptr<httplib::Server> server;
  if (s.tls()) {
    auto tls = std::make_unique<httplib::SSLServer>(s.certFile.c_str(), s.keyFile.c_str());
    if (!tls->is_valid()) {
      std::cerr << "mediation-server: the certificate or key cannot be used\n";
      return 2;
    }
    server = std::move(tls);
  } else {
    server = std::make_unique<httplib::Server>();
  }
  const size_t threads = static_cast<size_t>(s.threads);
  server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server->set_payload_max_length(s.maxBodyBytes);
  server->set_tcp_nodelay(true);  // small replies: no waiting on delayed acknowledgements
  server->set_read_timeout(10, 0);
  server->set_write_timeout(10, 0);
  server->set_logger([](const httplib::Request& req, const httplib::Response& res) {
    // Method, path and status only: query and body may carry identifiers and keys.
    std::cerr << req.method << " " << req.path << " " << res.status << "\n";
  });

  server->Get("/api/fetch-app-data.php", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string bundleId = req.get_param_value("b_id");
    if (bundleId.empty()) return Fail(res, 400, "the query needs b_id");
    if (!req.has_param("platform")) return Fail(res, 400, "the query needs platform (Google or Apple)");
    const std::string platform = mediation::CanonicalPlatform(req.get_param_value("platform"));
    if (platform.empty()) return Fail(res, 400, "platform must be Google or Apple");
    try {
      const auto doc = store->FetchDocument(bundleId, platform);
      if (!doc) return Fail(res, 404, "no configuration was pushed for b_id " + bundleId + " on " + platform);
      res.status = 200;
      res.set_content(*doc, "application/json");
    } catch (const std::exception& e) {
      Fail(res, 500, "the configuration could not be read");
    }
  });

  server->Post("/api/push-app-data.php", [&](const httplib::Request& req, httplib::Response& res) {
    if (s.pushToken.empty()) return Fail(res, 403, "pushes are disabled: the server has no push token");
    const std::string auth = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (auth.rfind(prefix, 0) != 0 || !TokenMatches(auth.substr(prefix.size()), s.pushToken)) {
      res.set_header("WWW-Authenticate", "Bearer");
      return Fail(res, 401, "a push needs the push token");
    }
    const std::string type = req.get_header_value("Content-Type");
    if (type.rfind("application/x-www-form-urlencoded", 0) != 0)
      return Fail(res, 415, "the body must be application/x-www-form-urlencoded");
    std::string data;
    bool broken = false;
    if (!FormField(req.body, "data", data, broken))
      return Fail(res, 400, broken ? "the form body is malformed" : "the form needs the field data");
    Json push;
    try {
      push = Json::parse(data);
    } catch (const std::exception&) {
      return Fail(res, 400, "data is not JSON");
    }
    try {
      const mediation::AppKey key = mediation::KeyOfPush(push);
      const Json fetch = mediation::FetchDocumentFromPush(push);
      store->Put(key.bundleId, key.platform, push.dump(), fetch.dump());
      Reply(res, 200, Json{{"status", "stored"}, {"b_id", key.bundleId}, {"platform", key.platform}});
    } catch (const mediation::MappingError& e) {
      Fail(res, 400, e.what());
    } catch (const std::exception&) {
      Fail(res, 500, "the configuration could not be stored");
    }
  });

  int bound = s.port;
  if (s.port == 0) {
    bound = server->bind_to_any_port(s.host.c_str());
  } else if (!server->bind_to_port(s.host.c_str(), s.port)) {
    bound = -1;
  }
  if (bound <= 0) {
    std::cerr << "mediation-server: cannot listen on " << s.host << ":" << s.port << "\n";
    return 1;
  }
  g_server = server.get();
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);
  const std::string shownHost = s.host.find(':') != std::string::npos ? "[" + s.host + "]" : s.host;
  std::cout << "mediation-server: listening on " << (s.tls() ? "https" : "http") << "://" << shownHost << ":" << bound << "/"
            << std::endl;
  server->listen_after_bind();
  g_server = nullptr;
  return 0;
}

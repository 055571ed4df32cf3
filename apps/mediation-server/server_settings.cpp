/*
 * Copies a JSON settings file into the fields of one ServerSettings, key by key. An absent key
 * leaves its field as it was, which is how the defaults survive, and a key that is not looked up
 * is ignored. The first unfit value throws with earlier keys already applied, so the object should
 * not be used after a throw. IsLoopback stands apart: it judges the text of a host and resolves
 * nothing.
 */
#include "server_settings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "console_secrets.h"
#include "cors_policy.h"

namespace mediation {

void ServerSettings::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + " is not JSON: " + e.what());
  }
  // `contains` answers false on a value that is not an object, so without this test a file holding
  // `[]` would pass as one that sets nothing.
  if (!j.is_object()) throw std::runtime_error(path + " must hold a JSON object");
  auto str = [&](const char* key, std::string& field) {
    if (!j.contains(key)) return;
    if (!j[key].is_string()) throw std::runtime_error(std::string("'") + key + "' must be a text");
    field = j[key].get<std::string>();
  };
  str("host", host);
  str("database", database);
  str("database_url", databaseUrl);
  str("cert_file", certFile);
  str("key_file", keyFile);
  str("push_token", pushToken);
  str("console_password", consolePasswordHash);
  // Runs after the field is set and whether or not the file has the key, so a value the field held
  // before the call is tested too. Empty is allowed.
  if (!consolePasswordHash.empty() && !IsPasswordHash(consolePasswordHash))
    throw std::runtime_error(
        "'console_password' must be a hash made by mediation-server --hash-console-password, not the password");
  if (j.contains("port")) {
    // The range is tested as long long before narrowing to int; otherwise 4294967376 could shrink
    // to port 80. A fraction such as 8377.0 is refused, being no integer in JSON.
    if (!j["port"].is_number_integer() || j["port"].get<long long>() < 0 || j["port"].get<long long>() > 65535)
      throw std::runtime_error("'port' must be an integer from 0 to 65535");
    port = j["port"].get<int>();
  }
  if (j.contains("threads")) {
    if (!j["threads"].is_number_integer() || j["threads"].get<long long>() < 1 || j["threads"].get<long long>() > 65536)
      throw std::runtime_error("'threads' must be an integer from 1 to 65536");
    threads = j["threads"].get<int>();
  }
  auto integer = [&](const char* key, int& field, long long lo, long long hi) {
    if (!j.contains(key)) return;
    if (!j[key].is_number_integer() || j[key].get<long long>() < lo || j[key].get<long long>() > hi)
      throw std::runtime_error(std::string("'") + key + "' must be an integer from " + std::to_string(lo) + " to " +
                               std::to_string(hi));
    field = j[key].get<int>();
  };
  // Takes whole numbers as well as fractions, so 5 and 5.5 both pass; the bounds themselves are
  // allowed.
  auto seconds = [&](const char* key, double& field, double lo, double hi) {
    if (!j.contains(key)) return;
    if (!j[key].is_number() || j[key].get<double>() < lo || j[key].get<double>() > hi)
      throw std::runtime_error(std::string("'") + key + "' must be a number of seconds from " + std::to_string(lo) +
                               " to " + std::to_string(hi));
    field = j[key].get<double>();
  };
  integer("keep_alive_requests", keepAliveRequests, 1, 1000000);
  integer("cache_max_age", cacheMaxAgeSeconds, 0, 86400);
  seconds("request_timeout", requestTimeoutSeconds, 0.1, 3600);
  seconds("keep_alive_timeout", keepAliveSeconds, 0.1, 3600);
  seconds("change_poll_interval", changePollSeconds, 0.05, 3600);
  seconds("console_session_timeout", consoleSessionIdleSeconds, 1, 86400 * 30);
  seconds("console_session_lifetime", consoleSessionLifetimeSeconds, 1, 86400 * 365);
  if (j.contains("cors_origins")) {
    const auto& list = j["cors_origins"];
    if (!list.is_array())
      throw std::runtime_error("'cors_origins' must be a list of origins such as \"https://play.example.com\"");
    // The file's list replaces the earlier one instead of adding to it, and an empty list leaves
    // no origins.
    corsOrigins.clear();
    for (const auto& origin : list) {
      if (!origin.is_string() || !CorsPolicy::IsOrigin(origin.get<std::string>()))
        throw std::runtime_error(
            "'cors_origins' holds " + origin.dump() +
            ": each entry is an exact origin, scheme and lower-case host with an optional port and "
            "nothing after (\"https://play.example.com\", \"http://127.0.0.1:8080\")");
      corsOrigins.push_back(origin.get<std::string>());
    }
  }
  if (j.contains("max_body_bytes")) {
    // The parser stores a whole number without a minus sign as unsigned, so this refuses negatives
    // and fractions; zero needs its own test.
    if (!j["max_body_bytes"].is_number_unsigned() || j["max_body_bytes"].get<unsigned long long>() == 0)
      throw std::runtime_error("'max_body_bytes' must be a positive integer");
    maxBodyBytes = j["max_body_bytes"].get<size_t>();
  }
}

bool ServerSettings::IsLoopback(const std::string& h) {
  if (h == "localhost" || h == "::1") return true;
  if (h.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : h) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3;
}

}  // namespace mediation

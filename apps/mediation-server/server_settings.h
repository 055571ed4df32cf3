// The back end's settings: where it listens, its store (an SQLite file, or PostgreSQL for several
// processes), its certificate and key, the secret a push must carry, the largest request body it
// takes and how long a client may take. Read from a JSON settings file; the command line may
// override where it listens and the store, and the environment may give the push token
// (MEDIATION_SERVER_PUSH_TOKEN), the console password (MEDIATION_SERVER_CONSOLE_PASSWORD) and the
// database URL (MEDIATION_SERVER_DATABASE_URL) so that secrets stay out of files and process lists.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace mediation {

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 8377;
  std::string database = "mediation.db";  // SQLite file, used when databaseUrl is empty
  std::string databaseUrl;                // libpq connection string: "postgresql://..." or "host=... dbname=..."
  std::string certFile;
  std::string keyFile;
  std::string pushToken;
  size_t maxBodyBytes = 256 * 1024;
  int threads = 1024;                    // requests routed at once (the worker pool grows to this)
  double requestTimeoutSeconds = 10;     // a whole request, headers and body
  double keepAliveSeconds = 5;           // idle time between two requests of one connection
  int keepAliveRequests = 10000;         // requests on one connection
  int cacheMaxAgeSeconds = 60;           // Cache-Control max-age of a fetch reply
  double changePollSeconds = 1;          // PostgreSQL: the longest a push on another process goes unseen
  std::vector<std::string> corsOrigins;  // web pages (exact origins) that may call the API from another origin
  // The console's sign-in: the hash of its password (mediation-server --hash-console-password);
  // without one the push token signs in.
  std::string consolePasswordHash;
  double consoleSessionIdleSeconds = 1800;       // a session unused this long ends
  double consoleSessionLifetimeSeconds = 43200;  // and any session after this long

  bool tls() const { return !certFile.empty() && !keyFile.empty(); }
  // Reads the file's members over the defaults; throws std::runtime_error naming the fault.
  void LoadFile(const std::string& path);
  // 127.0.0.0/8, localhost or ::1.
  static bool IsLoopback(const std::string& host);
};

}  // namespace mediation

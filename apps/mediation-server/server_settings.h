// The back end's settings: where it listens, its database, its certificate and key, the secret a
// push must carry and the largest request body it takes. Read from a JSON settings file; the
// command line may override where it listens and the database, and the environment may give the
// push token (MEDIATION_SERVER_PUSH_TOKEN) so that it stays out of files and process lists.
#pragma once

#include <cstddef>
#include <string>

namespace mediation {

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 8377;
  std::string database = "mediation.db";
  std::string certFile;
  std::string keyFile;
  std::string pushToken;
  size_t maxBodyBytes = 256 * 1024;
  int threads = 32;  // requests served at once

  bool tls() const { return !certFile.empty() && !keyFile.empty(); }
  // Reads the file's members over the defaults; throws std::runtime_error naming the fault.
  void LoadFile(const std::string& path);
  // 127.0.0.0/8, localhost or ::1.
  static bool IsLoopback(const std::string& host);
};

}  // namespace mediation

// The back end's storage: one row per app (bundle id and platform) with the pushed document and the
// fetch document derived from it, in SQLite. Safe to use from the server's worker threads.
#pragma once

#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace mediation {

class AppStore {
 public:
  // Opens (and creates) the database; throws std::runtime_error.
  explicit AppStore(const std::string& path);
  ~AppStore();
  AppStore(const AppStore&) = delete;
  AppStore& operator=(const AppStore&) = delete;

  void Put(const std::string& bundleId, const std::string& platform, const std::string& pushDocument,
           const std::string& fetchDocument);
  std::optional<std::string> FetchDocument(const std::string& bundleId, const std::string& platform);

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
};

}  // namespace mediation

// SqliteAppStore: the embedded default, one file for one back-end process.
#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

#include "app_store.h"
#include "server_settings.h"

namespace mediation {
namespace {

void Check(sqlite3* db, int rc, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

std::string Column(sqlite3_stmt* st, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
}

void Bind(sqlite3_stmt* st, int i, const std::string& v) {
  sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

class SqliteAppStore final : public AppStore {
 public:
  explicit SqliteAppStore(const std::string& path) {
    Check(db_, sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr),
          "opening the database");
    Check(db_, sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr),
          "setting up the database");
    Check(db_, sqlite3_exec(db_,
                            "CREATE TABLE IF NOT EXISTS apps ("
                            " bundle_id TEXT NOT NULL, platform TEXT NOT NULL,"
                            " push_document TEXT NOT NULL, fetch_document TEXT NOT NULL,"
                            " updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                            " PRIMARY KEY (bundle_id, platform))",
                            nullptr, nullptr, nullptr),
          "creating the table");
    Check(db_, sqlite3_prepare_v2(db_,
                                  "INSERT INTO apps (bundle_id, platform, push_document, fetch_document) VALUES (?, ?, ?, ?) "
                                  "ON CONFLICT (bundle_id, platform) DO UPDATE SET push_document = excluded.push_document,"
                                  " fetch_document = excluded.fetch_document, updated_at = CURRENT_TIMESTAMP",
                                  -1, &put_, nullptr),
          "preparing the insert");
    Check(db_, sqlite3_prepare_v2(db_, "SELECT bundle_id, platform, fetch_document FROM apps", -1, &all_, nullptr),
          "preparing the query");
  }
  ~SqliteAppStore() override {
    sqlite3_finalize(put_);
    sqlite3_finalize(all_);
    sqlite3_close(db_);
  }

  std::string Put(const std::string& bundleId, const std::string& platform, const std::string& pushDocument,
                  const std::string& fetchDocument) override {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3_reset(put_);
    Bind(put_, 1, bundleId);
    Bind(put_, 2, platform);
    Bind(put_, 3, pushDocument);
    Bind(put_, 4, fetchDocument);
    const int rc = sqlite3_step(put_);
    sqlite3_reset(put_);
    Check(db_, rc, "storing the configuration");
    return "";
  }

  std::vector<AppRecord> LoadAll() override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<AppRecord> out;
    sqlite3_reset(all_);
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) out.push_back({Column(all_, 0), Column(all_, 1), Column(all_, 2), ""});
    sqlite3_reset(all_);
    Check(db_, rc, "reading the configurations");
    return out;
  }

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
};
}  // namespace

std::unique_ptr<AppStore> OpenSqliteAppStore(const std::string& path) { return std::make_unique<SqliteAppStore>(path); }

std::unique_ptr<AppStore> OpenAppStore(const ServerSettings& s) {
  if (!s.databaseUrl.empty()) return OpenPostgresAppStore(s.databaseUrl);
  return OpenSqliteAppStore(s.database);
}

}  // namespace mediation

#include "app_store.h"

#include <sqlite3.h>

#include <stdexcept>

namespace mediation {
namespace {
void Check(sqlite3* db, int rc, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}
}  // namespace

AppStore::AppStore(const std::string& path) {
  Check(db_, sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr),
        "opening the database");
  Check(db_, sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr), "setting up the database");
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
  Check(db_, sqlite3_prepare_v2(db_, "SELECT fetch_document FROM apps WHERE bundle_id = ? AND platform = ?", -1, &get_, nullptr),
        "preparing the query");
}

AppStore::~AppStore() {
  sqlite3_finalize(put_);
  sqlite3_finalize(get_);
  sqlite3_close(db_);
}

void AppStore::Put(const std::string& bundleId, const std::string& platform, const std::string& pushDocument,
                   const std::string& fetchDocument) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_reset(put_);
  sqlite3_bind_text(put_, 1, bundleId.data(), static_cast<int>(bundleId.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(put_, 2, platform.data(), static_cast<int>(platform.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(put_, 3, pushDocument.data(), static_cast<int>(pushDocument.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(put_, 4, fetchDocument.data(), static_cast<int>(fetchDocument.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(put_);
  sqlite3_reset(put_);
  Check(db_, rc, "storing the configuration");
}

std::optional<std::string> AppStore::FetchDocument(const std::string& bundleId, const std::string& platform) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, bundleId.data(), static_cast<int>(bundleId.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(get_, 2, platform.data(), static_cast<int>(platform.size()), SQLITE_TRANSIENT);
  std::optional<std::string> out;
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
  }
  sqlite3_reset(get_);
  Check(db_, rc, "reading the configuration");
  return out;
}

}  // namespace mediation

// SqliteAppStore: the embedded default, one file for one back-end process.
#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

#include "app_store.h"
#include "server_settings.h"

namespace mediation {
namespace {

// DONE and ROW count as success because sqlite3_step reports a finished or a continuing query with
// them. Without a handle the message comes from the code itself.
void Check(sqlite3* db, int rc, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// The text is fetched before its size, since fetching may convert the value and change its byte
// count. NULL becomes an empty string, and zero bytes inside a text are kept.
std::string Column(sqlite3_stmt* st, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
}

// SQLITE_TRANSIENT makes SQLite take its own copy, so `v` need not outlive the call.
void Bind(sqlite3_stmt* st, int i, const std::string& v) {
  sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

// Finalizes on every way out, including a throw; a statement that failed to prepare is null, which
// sqlite3_finalize accepts.
struct Statement {
  sqlite3_stmt* st = nullptr;
  ~Statement() { sqlite3_finalize(st); }
};

// All work goes through one connection guarded by one mutex. The mutex is recursive because a
// transaction's body calls Query, which locks again on the same thread.
class SqliteAppStore final : public AppStore {
  void Exec(const char* sql, const char* what) { Check(db_, sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), what); }

  // Runs `body` in a write transaction, rolled back when it throws.
  template <class F>
  auto InTransaction(F body) {
    // Held from BEGIN to COMMIT, so another thread's query cannot slip into this transaction on
    // the shared connection.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // IMMEDIATE takes the write lock up front, so a body that reads and then writes does not fail
    // halfway on another connection's write. It stands outside the try because a failed BEGIN
    // leaves nothing to roll back. SQLite refuses a BEGIN inside a transaction, so these calls
    // must not nest.
    Exec("BEGIN IMMEDIATE", "starting a transaction");
    try {
      auto result = body();
      Exec("COMMIT", "committing");
      return result;
    } catch (...) {
      // The result goes unchecked so that the first error is the one rethrown.
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

 public:
  explicit SqliteAppStore(const std::string& path) {
    try {
      Check(db_,
            sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr),
            "opening the database");
      sqlite3_busy_timeout(db_, 5000);
      // Must come before the transaction: SQLite cannot switch to WAL inside one.
      Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", "setting up the database");
      InTransaction([&] {
        Exec(
            "CREATE TABLE IF NOT EXISTS apps ("
            " bundle_id TEXT NOT NULL, platform TEXT NOT NULL,"
            " push_document TEXT NOT NULL, fetch_document TEXT NOT NULL,"
            " updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
            " PRIMARY KEY (bundle_id, platform))",
            "creating the table");
        // Comes before the copy below, which writes to mediation_app_versions. That copy skips
        // apps that already have a version, so repeating it at each start adds nothing. A date of
        // 1970-01-02 00:00:00 becomes 86400000 ms; one that cannot be read becomes 0.
        Exec(kSharedSchema, "creating the tables of versions and sessions");
        // A database from before the history: each app's row becomes its version 1.
        Exec(
            "INSERT INTO mediation_app_versions (bundle_id, platform, revision, push_document, fetch_document, author, "
            "via, client,"
            " note, created_at_ms)"
            " SELECT a.bundle_id, a.platform, 1, a.push_document, a.fetch_document, '', 'upgrade', '',"
            " 'stored before versions were kept', COALESCE(CAST(strftime('%s', a.updated_at) AS INTEGER) * 1000, 0) "
            "FROM apps a"
            " WHERE NOT EXISTS (SELECT 1 FROM mediation_app_versions v WHERE v.bundle_id = a.bundle_id AND v.platform "
            "= a.platform)",
            "upgrading the database");
        return 0;
      });
    } catch (...) {
      // The destructor does not run when a constructor throws, so the handle is closed here;
      // closing null does nothing.
      sqlite3_close(db_);
      throw;
    }
  }
  ~SqliteAppStore() override { sqlite3_close(db_); }

  PutResult Put(const std::string& bundleId, const std::string& platform, const std::string& pushDocument,
                const std::string& fetchDocument, const Authorship& by, std::optional<int64_t> basedOn) override {
    return InTransaction([&] {
      // The version and the current row are written in one transaction, so neither is stored
      // without the other. An unchanged push leaves the row and its updated_at alone.
      const Appended a = AppendVersion(bundleId, platform, pushDocument, fetchDocument, by, basedOn);
      if (a.changed)
        Query(
            "INSERT INTO apps (bundle_id, platform, push_document, fetch_document) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (bundle_id, platform) DO UPDATE SET push_document = excluded.push_document,"
            " fetch_document = excluded.fetch_document, updated_at = CURRENT_TIMESTAMP",
            {bundleId, platform, pushDocument, fetchDocument});
      return PutResult{"", a.revision, a.changed};
    });
  }

  std::vector<AppRecord> LoadAll() override {
    std::vector<AppRecord> out;
    for (Row& r : Query("SELECT bundle_id, platform, fetch_document FROM apps", {}))
      out.push_back({std::move(r[0]), std::move(r[1]), std::move(r[2]), ""});
    return out;
  }

  // "$N" parameters are named ones to SQLite: each is bound by its name.
  std::vector<Row> Query(const std::string& sql, const std::vector<std::string>& params) override {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s;
    Check(db_, sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &s.st, nullptr), "preparing a query");
    for (size_t i = 0; i < params.size(); ++i) {
      // params[0] is bound to "$1" and so on. Index 0 means the SQL does not use that name, and
      // the value is skipped.
      const int at = sqlite3_bind_parameter_index(s.st, ("$" + std::to_string(i + 1)).c_str());
      if (at > 0) Bind(s.st, at, params[i]);
    }
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
      Row row;
      for (int c = 0; c < sqlite3_column_count(s.st); ++c) row.push_back(Column(s.st, c));
      rows.push_back(std::move(row));
    }
    // The loop also ends on an error; this tells it from DONE and throws, dropping the rows
    // gathered so far.
    Check(db_, rc, "running a query");
    return rows;
  }

 private:
  std::recursive_mutex mutex_;
  sqlite3* db_ = nullptr;
};
}  // namespace

std::unique_ptr<AppStore> OpenSqliteAppStore(const std::string& path) { return std::make_unique<SqliteAppStore>(path); }

// A database URL wins over the file name, even when both are set.
std::unique_ptr<AppStore> OpenAppStore(const ServerSettings& s) {
  if (!s.databaseUrl.empty()) return OpenPostgresAppStore(s.databaseUrl);
  return OpenSqliteAppStore(s.database);
}

}  // namespace mediation

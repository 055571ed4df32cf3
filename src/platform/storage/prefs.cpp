/*
 * Holds integer and string preferences in a map loaded from an SQLite table, and writes changes
 * back in batches. Setters change values_ at once and mark the key in dirty_, or set clearAll_;
 * WritePending turns these marks into one transaction and clears them only after the commit. When
 * no database could be opened, reads and changes still work in memory and Flush returns false. No
 * lock guards this state, so calls from several threads must not overlap.
 */
#include "platform/storage/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "platform/storage/storage_sync.h"

namespace {
// Values are stored with their type: a key holds an integer or a string, never both.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";

// Owns one prepared statement and finalizes it at the end of the scope, because sqlite3_close
// refuses to close a connection that still has statements. A failed prepare leaves the pointer
// null, which the bool conversion shows and finalize accepts.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};
}  // namespace

PreferenceStore::PreferenceStore(const std::string& folder)
    : path_((std::filesystem::path(folder) / "prefs.sqlite").string()) {
  std::string why;
  if (Open(&why)) return;
  // An unreadable store is kept for a look later, as the game-data file is, and play goes on with
  // a fresh one rather than with preferences that live only in memory. A store that is only out of
  // reach (permissions, a lock) is left alone.
  const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_NOMEM;
  std::error_code ec;
  // SQLITE_ERROR includes a prefs table without the expected columns, whose SELECT cannot be
  // prepared. A directory at this path fails to open much like a file out of reach, so it is
  // tested for separately.
  const bool bad = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR ||
                   std::filesystem::is_directory(path_, ec);
  // Comes after the error code is read, since that needs the connection, and before the file is
  // renamed. It also drops rows loaded before the fault.
  Close();
  const std::string kept = bad ? Files::MoveAside(path_, "corrupt") : std::string();
  // Empty when the store was left alone and also when the move failed; either way db_ is null from
  // here on.
  if (kept.empty()) {
    Debug::LogError("The preference store " + path_ + " is unreadable (" + why + ")" +
                    (bad ? " and could not be moved aside" : "") + "; preferences stay in memory");
    return;
  }
  // The write-ahead log may hold commits not yet in the main file, so it follows under the
  // matching name and does not stay beside the fresh store. The -shm file is only an index that
  // SQLite rebuilds. Either may be absent, so ec is ignored.
  std::filesystem::rename(path_ + "-wal", kept + "-wal", ec);
  std::filesystem::remove(path_ + "-shm", ec);
  Debug::LogError("The preference store " + path_ + " was unreadable (" + why + "); it was kept as " + kept +
                  " and a fresh store started");
  if (!Open(&why)) {
    Close();
    Debug::LogError("A fresh preference store at " + path_ + " could not be made (" + why +
                    "); preferences stay in memory");
  }
}

PreferenceStore::~PreferenceStore() {
  // Must precede Close, which clears the values that the pending marks refer to.
  Flush();
  Close();
}

void PreferenceStore::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  values_.clear();
}

// On failure db_ normally stays set, so that the constructor can read the error code, and rows
// already read stay in values_. The caller must then call Close before going on.
bool PreferenceStore::Open(std::string* why) {
  if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) {
    *why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  // Waits up to two seconds for another connection's lock before a call reports the database as
  // busy.
  sqlite3_busy_timeout(db_, 2000);
  if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    *why = sqlite3_errmsg(db_);
    return false;
  }
  Statement q(db_, "SELECT key, int_value, text_value FROM prefs");
  if (!q) {
    *why = sqlite3_errmsg(db_);  // a prefs table of another shape
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
    if (!k) continue;
    const std::string key = k;
    // A text that is not null decides the type. A row with both columns null falls through and
    // reads as integer 0.
    if (sqlite3_column_type(q.get(), 2) != SQLITE_NULL) {
      values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 2)));
      continue;
    }
    const sqlite3_int64 v = sqlite3_column_int64(q.get(), 1);
    // A stored 3000000000 becomes 2147483647 in memory. The key is not marked dirty, so the row
    // keeps its number until the key is set or deleted.
    const auto clamped = static_cast<int>(std::clamp<sqlite3_int64>(v, INT32_MIN, INT32_MAX));
    if (clamped != v)
      Debug::LogWarning("The preference " + key + " holds " + std::to_string(v) + ", beyond 32 bits; it reads as " +
                        std::to_string(clamped));
    values_[key] = clamped;
  }
  if (rc != SQLITE_DONE) {
    *why = sqlite3_errmsg(db_);  // a damaged or truncated file
    return false;
  }
  return true;
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // There is no conversion between the types: a key set to the string "5" gives the fallback here.
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_.insert(key);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_.insert(key);
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  // The key stays marked although its value is gone; a marked key without a value is what makes
  // WritePending delete the row.
  dirty_.insert(key);
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  // Older marks are pointless once the table is emptied. Keys set after this are marked anew and
  // inserted after the DELETE in the same transaction: set a, DeleteAll, set b leaves only b.
  dirty_.clear();
  clearAll_ = true;
}

bool PreferenceStore::WritePending(bool fullSync) {
  if (!db_) return false;
  if (dirty_.empty() && !clearAll_) return true;
  // In WAL mode, NORMAL commits without a sync: the data survives a killed process, but a power
  // loss may undo the latest commits. FULL syncs the log at each commit. This must run before
  // BEGIN, as SQLite does not change the level inside a transaction.
  sqlite3_exec(db_, fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  // IMMEDIATE takes the write lock now, so a conflict with another writer shows here and not
  // halfway through the changes.
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok && clearAll_) ok = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
  Statement put(db_,
                "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = excluded.text_value");
  Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
  for (const std::string& key : dirty_) {
    if (!ok) break;
    auto it = values_.find(key);
    sqlite3_stmt* s = it == values_.end() ? del.get() : put.get();
    // The statements are reused for each key, and SQLite refuses new bindings on one that has been
    // stepped but not reset.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (it != values_.end()) {
      // The column not in use is set to null, so a key that changes type leaves no old value:
      // after 5 and then "x", int_value is null and the row loads as text.
      if (const int* v = std::get_if<int>(&it->second)) {
        sqlite3_bind_int64(s, 2, *v);
        sqlite3_bind_null(s, 3);
      } else {
        const std::string& str = std::get<std::string>(it->second);
        sqlite3_bind_null(s, 2);
        sqlite3_bind_text(s, 3, str.c_str(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
      }
    }
    ok = sqlite3_step(s) == SQLITE_DONE;
  }
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    dirty_.clear();
    clearAll_ = false;
    // Copies the log into the main database file. Its result is not checked, because the commit is
    // already synced in the log.
    if (fullSync) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    StorageSync::Written();
    if (failing_) Debug::Log("Saving preferences works again; every pending change is saved");
    failing_ = false;
    return true;
  }
  // A full disk fails every frame: the first failure is told, the retries are quiet.
  if (!failing_)
    Debug::LogError(std::string("Saving preferences failed: ") + sqlite3_errmsg(db_) + "; retrying every frame");
  failing_ = true;
  // Runs after the message is read, since it replaces the connection's last error. If BEGIN itself
  // failed there is nothing to roll back, and the error from this call is ignored.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;  // the changes stay pending and go with the next flush
}

bool PreferenceStore::Flush() { return WritePending(true); }

void PreferenceStore::FlushIfDirty() {
  if (!dirty_.empty() || clearAll_) WritePending(false);
}

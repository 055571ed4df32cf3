// The back end's durable storage: one row per app (bundle id and platform) with the pushed document
// and the fetch document derived from it, and the app's history: every version stored, numbered
// 1, 2, 3... per app, with who stored it, how and when. The server serves fetches from memory
// (DocumentCache); the store is read whole at start and written on every push or console save.
//
// Two kinds: SqliteAppStore, a file for one back-end process (the default), and PostgresAppStore,
// shared by several processes behind a load balancer, which also tells each process about pushes
// made through the others (LISTEN/NOTIFY, with a periodic version scan as the safety net). Both
// create their tables when missing and upgrade older databases in place at start (an app stored
// before the history was kept becomes its version 1).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mediation {

struct ServerSettings;

struct AppRecord {
  std::string bundleId;
  std::string platform;
  std::string fetchDocument;
  std::string version;  // changes on every push of the app; "" where the store keeps none
};

// Who stored a version, and how.
struct Authorship {
  std::string author;  // the name a console user signed in with; "" for a push
  std::string via;     // "push", "console", "restore", "start" (--push-file), "upgrade"
  std::string client;  // the client's address
  std::string note;    // e.g. "restored version 3"
};

// One version of an app's configuration.
struct StoredVersion {
  int64_t revision = 0;
  int64_t createdAtMs = 0;  // milliseconds since 1970 (UTC)
  Authorship by;
  std::string pushDocument, fetchDocument;
};

// An app with its latest version.
struct AppSummary {
  std::string bundleId, platform;
  StoredVersion latest;
};

struct PutResult {
  std::string version;   // the row's version for change detection (AppRecord::version)
  int64_t revision = 0;  // the app's version number in its history
  bool changed = true;   // false: the document equals the latest version, and nothing was stored
};

// A save based on a version that is no longer the latest.
class RevisionConflict : public std::runtime_error {
 public:
  RevisionConflict(int64_t latestRevision)
      : std::runtime_error("the configuration changed meanwhile"), latest(latestRevision) {}
  int64_t latest;
};

class AppStore {
 public:
  virtual ~AppStore() = default;

  // Stores a push durably as the app's next version (replacing the app's row); a document equal to
  // the latest version stores nothing. With `basedOn`, refuses with RevisionConflict unless the
  // app's latest version is that one (0: the app has none). Throws std::runtime_error.
  virtual PutResult Put(const std::string& bundleId, const std::string& platform, const std::string& pushDocument,
                        const std::string& fetchDocument, const Authorship& by,
                        std::optional<int64_t> basedOn = {}) = 0;
  // Every app's fetch document; throws std::runtime_error.
  virtual std::vector<AppRecord> LoadAll() = 0;

  // The apps with their latest versions, by bundle id and platform.
  std::vector<AppSummary> Apps();
  // An app's versions, newest first, at most `limit`.
  std::vector<StoredVersion> History(const std::string& bundleId, const std::string& platform, int64_t limit);
  // One version; revision 0 is the latest.
  std::optional<StoredVersion> Version(const std::string& bundleId, const std::string& platform, int64_t revision);

  // A statement of this store's SQL with text parameters $1, $2, ... (written so that SQLite and
  // PostgreSQL read it alike), and its rows as text. Throws std::runtime_error.
  using Row = std::vector<std::string>;
  virtual std::vector<Row> Query(const std::string& sql, const std::vector<std::string>& params) = 0;

  // The apps whose version differs from `known(bundleId, platform)` (the version this process
  // serves, "" when none), with their documents. Only stores shared by processes have such changes.
  using KnownVersion = std::function<std::string(const std::string& bundleId, const std::string& platform)>;
  using ChangeSink = std::function<void(AppRecord)>;
  // Starts watching for pushes made by other processes: `sink` gets each changed app within
  // `pollInterval` (sooner when the store can be told). Does nothing for a store of one process.
  virtual void Watch(KnownVersion known, ChangeSink sink, std::chrono::milliseconds pollInterval) {}
  // Stops the watch (also done by the destructor).
  virtual void StopWatching() {}
  // Whether several processes may share the store.
  virtual bool Shared() const { return false; }

 protected:
  // The tables both kinds share beside their table of apps: the versions and the console's
  // sessions and sign-in failures. Written for both SQLite and PostgreSQL.
  static const char* const kSharedSchema;
  // The columns of mediation_app_versions a StoredVersion is read from, in its order.
  static const char* const kVersionColumns;
  static StoredVersion VersionOf(const Row& row);
  // Inside a store's write transaction: refuses unless the latest version is `basedOn` (when
  // given), then appends the document as the next version unless it equals the latest. The
  // revision and whether it is new.
  struct Appended {
    int64_t revision = 0;
    bool changed = false;
  };
  Appended AppendVersion(const std::string& bundleId, const std::string& platform, const std::string& pushDocument,
                         const std::string& fetchDocument, const Authorship& by, std::optional<int64_t> basedOn);
};

// The store the settings name: PostgreSQL for a database_url, else the SQLite file; throws
// std::runtime_error.
std::unique_ptr<AppStore> OpenAppStore(const ServerSettings& settings);

std::unique_ptr<AppStore> OpenSqliteAppStore(const std::string& path);
std::unique_ptr<AppStore> OpenPostgresAppStore(const std::string& connectionString);

// Milliseconds since 1970 (UTC), the stores' clock.
int64_t NowMs();

}  // namespace mediation

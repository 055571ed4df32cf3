// The back end's durable storage: one row per app (bundle id and platform) with the pushed document
// and the fetch document derived from it. The server serves fetches from memory (DocumentCache);
// the store is read whole at start and written on every push.
//
// Two kinds: SqliteAppStore, a file for one back-end process (the default), and PostgresAppStore,
// shared by several processes behind a load balancer, which also tells each process about pushes
// made through the others (LISTEN/NOTIFY, with a periodic version scan as the safety net).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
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

class AppStore {
 public:
  virtual ~AppStore() = default;

  // Stores a push durably (replacing the app's row) and returns the row's new version; throws
  // std::runtime_error.
  virtual std::string Put(const std::string& bundleId, const std::string& platform, const std::string& pushDocument,
                          const std::string& fetchDocument) = 0;
  // Every app's fetch document; throws std::runtime_error.
  virtual std::vector<AppRecord> LoadAll() = 0;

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
};

// The store the settings name: PostgreSQL for a database_url, else the SQLite file; throws
// std::runtime_error.
std::unique_ptr<AppStore> OpenAppStore(const ServerSettings& settings);

std::unique_ptr<AppStore> OpenSqliteAppStore(const std::string& path);
std::unique_ptr<AppStore> OpenPostgresAppStore(const std::string& connectionString);

}  // namespace mediation

// PostgresAppStore: one database for several back-end processes behind a load balancer.
//
// Every push bumps the row's version (a sequence) and, in the same statement, NOTIFYs the channel
// mediation_apps_changed. Each process keeps a second connection that LISTENs on it; on a
// notification, and at the latest every poll interval (the safety net for a notification lost
// while that connection was down), it scans the versions of all rows and reloads the rows whose
// version differs from the one it serves. Versions are compared for difference, not order, so
// pushes committed in any order converge on what the table holds.
//
// A push appends the app's next version to mediation_app_versions in the same transaction; writers
// of one app are serialised by an advisory lock on it, so that versions are numbered without gaps.
//
// All statements that carry a value are parameterised (PQexecParams); the rest are constants.
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "app_store.h"

namespace mediation {
namespace {

struct Result {
  PGresult* r;
  explicit Result(PGresult* res) : r(res) {}
  ~Result() { PQclear(r); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  bool ok() const {
    const auto st = PQresultStatus(r);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
  }
  std::string text(int row, int col) const {
    return std::string(PQgetvalue(r, row, col), static_cast<size_t>(PQgetlength(r, row, col)));
  }
};

std::string Trimmed(const char* message) {
  std::string m = message ? message : "";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return m;
}

// Connects with a 5 s connect time-out and an application name unless the connection string sets
// its own (libpq lets the expanded dbname override the keywords before it).
PGconn* Connect(const std::string& conninfo) {
  const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {"5", "mediation-server", conninfo.c_str(), nullptr};
  PGconn* c = PQconnectdbParams(keys, values, 1);
  if (PQstatus(c) != CONNECTION_OK) {
    const std::string m = Trimmed(PQerrorMessage(c));
    PQfinish(c);
    throw std::runtime_error("cannot connect to PostgreSQL: " + m);
  }
  return c;
}

void Exec(PGconn* c, const char* sql, const char* what) {
  Result r(PQexec(c, sql));
  if (!r.ok()) throw std::runtime_error(std::string(what) + ": " + Trimmed(PQerrorMessage(c)));
}

PGresult* Params(PGconn* c, const char* sql, const std::vector<const std::string*>& values) {
  std::vector<const char*> v;
  std::vector<int> lengths, formats;
  for (const std::string* s : values) {
    v.push_back(s->c_str());
    lengths.push_back(static_cast<int>(s->size()));
    formats.push_back(0);
  }
  return PQexecParams(c, sql, static_cast<int>(v.size()), nullptr, v.data(), lengths.data(), formats.data(), 0);
}

class PostgresAppStore final : public AppStore {
 public:
  explicit PostgresAppStore(std::string conninfo) : conninfo_(std::move(conninfo)) {
    write_ = Connect(conninfo_);
    try {
      // Two processes starting at once must not both create the tables: serialise on a lock.
      Exec(write_,
           "BEGIN;"
           "SELECT pg_advisory_xact_lock(837700);"
           "CREATE SEQUENCE IF NOT EXISTS mediation_app_version;"
           "CREATE TABLE IF NOT EXISTS mediation_apps ("
           " bundle_id text NOT NULL, platform text NOT NULL,"
           " push_document text NOT NULL, fetch_document text NOT NULL,"
           " version bigint NOT NULL,"
           " updated_at timestamptz NOT NULL DEFAULT now(),"
           " PRIMARY KEY (bundle_id, platform));",
           "creating the table");
      Exec(write_, kSharedSchema, "creating the tables of versions and sessions");
      // A database from before the history: each app's row becomes its version 1.
      Exec(
          write_,
          "INSERT INTO mediation_app_versions (bundle_id, platform, revision, push_document, fetch_document, author, "
          "via, client,"
          " note, created_at_ms)"
          " SELECT a.bundle_id, a.platform, 1, a.push_document, a.fetch_document, '', 'upgrade', '',"
          " 'stored before versions were kept', (extract(epoch FROM a.updated_at) * 1000)::bigint FROM mediation_apps a"
          " WHERE NOT EXISTS (SELECT 1 FROM mediation_app_versions v WHERE v.bundle_id = a.bundle_id AND v.platform = "
          "a.platform);"
          "COMMIT;",
          "upgrading the database");
    } catch (...) {
      PQfinish(write_);
      throw;
    }
    if (::pipe(stop_) != 0) throw std::runtime_error("cannot create a pipe");
  }
  ~PostgresAppStore() override {
    StopWatching();
    PQfinish(write_);
    ::close(stop_[0]);
    ::close(stop_[1]);
  }

  bool Shared() const override { return true; }

  PutResult Put(const std::string& bundleId, const std::string& platform, const std::string& pushDocument,
                const std::string& fetchDocument, const Authorship& by, std::optional<int64_t> basedOn) override {
    static constexpr const char* kPut =
        "WITH up AS ("
        " INSERT INTO mediation_apps (bundle_id, platform, push_document, fetch_document, version)"
        " VALUES ($1, $2, $3, $4, nextval('mediation_app_version'))"
        " ON CONFLICT (bundle_id, platform) DO UPDATE SET push_document = EXCLUDED.push_document,"
        "  fetch_document = EXCLUDED.fetch_document, version = nextval('mediation_app_version'), updated_at = now()"
        " RETURNING version)"
        " SELECT version::text, pg_notify('mediation_apps_changed', version::text) FROM up";
    std::lock_guard<std::recursive_mutex> lock(writeMutex_);
    for (int attempt = 0;; ++attempt) {
      try {
        Exec(write_, "BEGIN", "storing the configuration");
        inTransaction_ = true;
        Query("SELECT pg_advisory_xact_lock(837701, hashtext($1::text || '/' || $2::text))", {bundleId, platform});
        const Appended a = AppendVersion(bundleId, platform, pushDocument, fetchDocument, by, basedOn);
        PutResult result{"", a.revision, a.changed};
        const auto rows = a.changed
                              ? Query(kPut, {bundleId, platform, pushDocument, fetchDocument})
                              : Query("SELECT version::text FROM mediation_apps WHERE bundle_id = $1 AND platform = $2",
                                      {bundleId, platform});
        if (!rows.empty()) result.version = rows[0][0];
        Exec(write_, "COMMIT", "storing the configuration");
        inTransaction_ = false;
        return result;
      } catch (const RevisionConflict&) {
        EndTransaction();
        throw;
      } catch (const std::exception& e) {
        EndTransaction();
        if (attempt == 0 && PQstatus(write_) != CONNECTION_OK) {  // the server restarted, or the link broke
          PQreset(write_);
          if (PQstatus(write_) == CONNECTION_OK) continue;
        }
        throw std::runtime_error(std::string("storing the configuration: ") + e.what());
      }
    }
  }

  std::vector<Row> Query(const std::string& sql, const std::vector<std::string>& params) override {
    std::lock_guard<std::recursive_mutex> lock(writeMutex_);
    std::vector<const std::string*> values;
    for (const std::string& p : params) values.push_back(&p);
    for (int attempt = 0;; ++attempt) {
      Result r(Params(write_, sql.c_str(), values));
      if (r.ok()) {
        std::vector<Row> rows(static_cast<size_t>(PQntuples(r.r)));
        for (int i = 0; i < PQntuples(r.r); ++i)
          for (int c = 0; c < PQnfields(r.r); ++c) rows[static_cast<size_t>(i)].push_back(r.text(i, c));
        return rows;
      }
      const std::string m = Trimmed(PQerrorMessage(write_));
      // Outside a transaction a broken link is mended once; inside one the transaction is lost.
      if (attempt == 0 && !inTransaction_ && PQstatus(write_) != CONNECTION_OK) {
        PQreset(write_);
        if (PQstatus(write_) == CONNECTION_OK) continue;
      }
      throw std::runtime_error(m);
    }
  }

  std::vector<AppRecord> LoadAll() override {
    std::lock_guard<std::recursive_mutex> lock(writeMutex_);
    if (PQstatus(write_) != CONNECTION_OK) PQreset(write_);
    Result r(PQexecParams(write_, "SELECT bundle_id, platform, fetch_document, version::text FROM mediation_apps", 0,
                          nullptr, nullptr, nullptr, nullptr, 0));
    if (!r.ok()) throw std::runtime_error("reading the configurations: " + Trimmed(PQerrorMessage(write_)));
    std::vector<AppRecord> out;
    for (int i = 0; i < PQntuples(r.r); ++i) out.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2), r.text(i, 3)});
    return out;
  }

  void Watch(KnownVersion known, ChangeSink sink, std::chrono::milliseconds pollInterval) override {
    StopWatching();
    watching_ = true;
    watcher_ = std::thread([this, known = std::move(known), sink = std::move(sink), pollInterval] {
      WatchLoop(known, sink, pollInterval);
    });
  }

  void StopWatching() override {
    if (!watcher_.joinable()) return;
    watching_ = false;
    const char b = 1;
    [[maybe_unused]] auto n = ::write(stop_[1], &b, 1);
    watcher_.join();
    char drain[16];
    while (::read(stop_[0], drain, sizeof drain) == static_cast<ssize_t>(sizeof drain)) {
    }
  }

 private:
  static bool DrainNotifies(PGconn* c) {
    bool any = false;
    while (PGnotify* n = PQnotifies(c)) {
      any = true;
      PQfreemem(n);
    }
    return any;
  }

  // Reloads the rows whose version differs from the served one; false when the connection failed.
  static bool Refresh(PGconn* c, const KnownVersion& known, const ChangeSink& sink) {
    Result all(PQexecParams(c, "SELECT bundle_id, platform, version::text FROM mediation_apps", 0, nullptr, nullptr,
                            nullptr, nullptr, 0));
    if (!all.ok()) return false;
    for (int i = 0; i < PQntuples(all.r); ++i) {
      const std::string b = all.text(i, 0), p = all.text(i, 1);
      if (known(b, p) == all.text(i, 2)) continue;
      Result one(
          Params(c, "SELECT fetch_document, version::text FROM mediation_apps WHERE bundle_id = $1 AND platform = $2",
                 {&b, &p}));
      if (!one.ok()) return false;
      if (PQntuples(one.r) == 1) sink({b, p, one.text(0, 0), one.text(0, 1)});
    }
    return true;
  }

  void WatchLoop(const KnownVersion& known, const ChangeSink& sink, std::chrono::milliseconds interval) {
    using Clock = std::chrono::steady_clock;
    PGconn* c = nullptr;
    auto nextScan = Clock::now();
    while (watching_) {
      if (!c) {
        try {
          c = Connect(conninfo_);
          Exec(c, "LISTEN mediation_apps_changed", "listening for pushes");
          nextScan = Clock::now();  // catch up with what was missed while disconnected
        } catch (const std::exception&) {
          if (c) PQfinish(c);
          c = nullptr;
          if (WaitStop(interval)) break;
          continue;
        }
      }
      bool pending = DrainNotifies(c);
      if (!pending && Clock::now() < nextScan) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextScan - Clock::now());
        pollfd fds[2] = {{PQsocket(c), POLLIN, 0}, {stop_[0], POLLIN, 0}};
        const int r = ::poll(fds, 2, static_cast<int>(std::max<long long>(1, wait.count())));
        if (!watching_ || (r > 0 && fds[1].revents)) break;
        if (r > 0 && fds[0].revents) {
          if (!PQconsumeInput(c)) {
            PQfinish(c);
            c = nullptr;
            continue;
          }
          pending = DrainNotifies(c);
        }
      }
      if (pending || Clock::now() >= nextScan) {
        if (!Refresh(c, known, sink)) {
          PQfinish(c);
          c = nullptr;
          continue;
        }
        nextScan = Clock::now() + interval;
      }
    }
    if (c) PQfinish(c);
  }

  void EndTransaction() {
    if (inTransaction_ && PQstatus(write_) == CONNECTION_OK) {
      Result rollback(PQexec(write_, "ROLLBACK"));
    }
    inTransaction_ = false;
  }

  // Waits up to `d` for the stop signal; true when it came.
  bool WaitStop(std::chrono::milliseconds d) {
    pollfd p{stop_[0], POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(d.count())) > 0 || !watching_;
  }

  std::string conninfo_;
  std::recursive_mutex writeMutex_;  // Put's transaction runs its statements through Query
  PGconn* write_ = nullptr;
  bool inTransaction_ = false;
  std::thread watcher_;
  std::atomic<bool> watching_{false};
  int stop_[2] = {-1, -1};
};
}  // namespace

std::unique_ptr<AppStore> OpenPostgresAppStore(const std::string& conninfo) {
  return std::make_unique<PostgresAppStore>(conninfo);
}

}  // namespace mediation

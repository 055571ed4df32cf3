// What both kinds of store share: the tables beside the apps' own, and the history read over Query.
#include <cstdlib>

#include "app_store.h"

namespace mediation {

// Each statement has IF NOT EXISTS, so running the text on a database that already has the tables
// leaves their rows alone. The three-column primary key makes a second row with the same revision
// of an app fail instead of forking its history.
const char* const AppStore::kSharedSchema =
    "CREATE TABLE IF NOT EXISTS mediation_app_versions ("
    " bundle_id text NOT NULL, platform text NOT NULL, revision bigint NOT NULL,"
    " push_document text NOT NULL, fetch_document text NOT NULL,"
    " author text NOT NULL, via text NOT NULL, client text NOT NULL, note text NOT NULL,"
    " created_at_ms bigint NOT NULL,"
    " PRIMARY KEY (bundle_id, platform, revision));"
    "CREATE TABLE IF NOT EXISTS mediation_console_sessions ("
    " id_hash text PRIMARY KEY, name text NOT NULL, csrf text NOT NULL, client text NOT NULL,"
    " created_at_ms bigint NOT NULL, last_seen_ms bigint NOT NULL);"
    "CREATE TABLE IF NOT EXISTS mediation_console_failures ("
    " client text PRIMARY KEY, failures bigint NOT NULL, last_failure_ms bigint NOT NULL);";

// VersionOf reads these by position, 0 to 7, so a column added, dropped or moved here needs the
// same change there.
const char* const AppStore::kVersionColumns =
    "revision, created_at_ms, author, via, client, note, push_document, fetch_document";

// The numbers arrive as text. A row with fewer than eight columns throws std::out_of_range from
// at() rather than giving a half-filled version.
StoredVersion AppStore::VersionOf(const Row& row) {
  StoredVersion v;
  v.revision = std::strtoll(row.at(0).c_str(), nullptr, 10);
  v.createdAtMs = std::strtoll(row.at(1).c_str(), nullptr, 10);
  v.by = {row.at(2), row.at(3), row.at(4), row.at(5)};
  v.pushDocument = row.at(6);
  v.fetchDocument = row.at(7);
  return v;
}

// The inner select keeps each app's highest revision: an app with revisions 1, 2 and 3 gives one
// row, the one of 3.
std::vector<AppSummary> AppStore::Apps() {
  const auto rows =
      Query(std::string("SELECT bundle_id, platform, ") + kVersionColumns +
                " FROM mediation_app_versions v WHERE revision = (SELECT max(revision) FROM mediation_app_versions w"
                " WHERE w.bundle_id = v.bundle_id AND w.platform = v.platform) ORDER BY bundle_id, platform",
            {});
  std::vector<AppSummary> out;
  // The first two columns are the app's key; cutting them off puts revision at index 0, where
  // VersionOf expects it.
  for (const Row& r : rows) out.push_back({r[0], r[1], VersionOf(Row(r.begin() + 2, r.end()))});
  return out;
}

std::vector<StoredVersion> AppStore::History(const std::string& bundleId, const std::string& platform, int64_t limit) {
  const auto rows =
      Query(std::string("SELECT ") + kVersionColumns +
                " FROM mediation_app_versions WHERE bundle_id = $1 AND platform = $2 ORDER BY revision DESC LIMIT $3",
            {bundleId, platform, std::to_string(limit)});
  std::vector<StoredVersion> out;
  for (const Row& r : rows) out.push_back(VersionOf(r));
  return out;
}

std::optional<StoredVersion> AppStore::Version(const std::string& bundleId, const std::string& platform,
                                               int64_t revision) {
  if (revision == 0) {
    auto latest = History(bundleId, platform, 1);
    if (latest.empty()) return std::nullopt;
    return std::move(latest.front());
  }
  const auto rows = Query(std::string("SELECT ") + kVersionColumns +
                              " FROM mediation_app_versions WHERE bundle_id = $1 AND platform = $2 AND revision = $3",
                          {bundleId, platform, std::to_string(revision)});
  if (rows.empty()) return std::nullopt;
  return VersionOf(rows.front());
}

// The latest number is read first and the next one written later, so without the caller's
// transaction two writers could both read 3 and both try to insert 4.
AppStore::Appended AppStore::AppendVersion(const std::string& bundleId, const std::string& platform,
                                           const std::string& pushDocument, const std::string& fetchDocument,
                                           const Authorship& by, std::optional<int64_t> basedOn) {
  const auto latest = Query(
      "SELECT revision, push_document FROM mediation_app_versions WHERE bundle_id = $1 AND platform = $2 ORDER BY "
      "revision DESC LIMIT 1",
      {bundleId, platform});
  // 0 stands for no versions yet, which makes the first one 1 and lets a basedOn of 0 mean a new
  // app.
  const int64_t revision = latest.empty() ? 0 : std::strtoll(latest[0][0].c_str(), nullptr, 10);
  // Checked before the comparison below, so a stale base is refused even when the document equals
  // the latest: with 5 stored, a save based on 4 throws and carries 5.
  if (basedOn && *basedOn != revision) throw RevisionConflict(revision);
  if (!latest.empty() && latest[0][1] == pushDocument) return {revision, false};
  Query(
      "INSERT INTO mediation_app_versions (bundle_id, platform, revision, push_document, fetch_document, author, via, "
      "client,"
      " note, created_at_ms) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
      {bundleId, platform, std::to_string(revision + 1), pushDocument, fetchDocument, by.author, by.via, by.client,
       by.note, std::to_string(NowMs())});
  return {revision + 1, true};
}

// This is the wall clock, which can be set back, so versions are ordered by revision and not by
// this time.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace mediation

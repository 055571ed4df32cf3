/*
 * Checks that preferences set through PlayerPrefs last beyond the engine that wrote them, and how
 * the store copes with a killed process, a spoiled file, oversized numbers and a full disk. The
 * tests share one pattern: prepare or write the store in dir, start a new engine on the same
 * folder with MakeEngine, and read the values back. Changes are flushed by a Tick or by
 * PlayerPrefs::Save. Where a process has to die or run under a limit, a forked child does so and
 * the parent inspects the result.
 */
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/player_prefs.h"
#include "support/engine_fixture.h"

class PrefsTest : public EngineTest {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder;
    // leftovers under the same name are removed before the engine opens it.
    dir = (std::filesystem::temp_directory_path() / ("prefs-test-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    MakeEngine(dir);
  }
  void TearDown() override {
    // The base tears down first, so the folder is not removed under a running engine.
    EngineTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};

TEST_F(PrefsTest, MissingKeysReadDefaultsAndKeysSurviveARestart) {
  EXPECT_EQ(PlayerPrefs::GetInt("nope"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("nope"), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("nope"));
  PlayerPrefs::SetInt("VIRTUAL_CURRENCY", 120);
  PlayerPrefs::SetString("id_Quad (0)", "archar");
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::DeleteKey("gone");
  engine->Tick(kFrame);
  MakeEngine(dir);
  EXPECT_EQ(PlayerPrefs::GetInt("VIRTUAL_CURRENCY"), 120);
  EXPECT_EQ(PlayerPrefs::GetString("id_Quad (0)"), "archar");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::GetInt("id_Quad (0)"), 0) << "a string key read as an integer gives the default";
}

TEST_F(PrefsTest, AFlushedValueSurvivesAKilledProcess) {
  // An open SQLite connection must not be carried across a fork, so the engine is let go first and
  // the child opens its own.
  engine.reset();
  const pid_t pid = ::fork();
  if (pid == 0) {
    EngineOptions o;
    o.dataDir = dir;
    Engine child(o);
    PlayerPrefs::SetInt("REMOVE_ADS", 1);
    // No Tick runs in the child, so Save alone has to bring the value to disk.
    PlayerPrefs::Save();
    ::_exit(0);  // no destructors, no clean shutdown
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  MakeEngine(dir);
  EXPECT_EQ(PlayerPrefs::GetInt("REMOVE_ADS"), 1);
}

namespace {
// Runs SQL on a database file, to make stores that the game did not write.
void Sql(const std::string& path, const std::string& sql) {
  // Opening creates the file if it is missing. A failed ASSERT returns from this helper only and
  // does not end the calling test.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}
}  // namespace

TEST_F(PrefsTest, AnUnreadableStoreIsKeptAsideAndAFreshOneStarts) {
  const std::string file = dir + "/prefs.sqlite";
  struct Case {
    const char* name;
    std::function<void()> spoil;
  } cases[] = {
      {"garbage", [&] { std::ofstream(file) << std::string(5000, '\x5a'); }},
      {"truncated",
       [&] {
         // The rollback journal mode keeps all data in the one file, and 3000 rows fill many
         // pages, so cutting it in half leaves an intact start with pages missing behind it.
         Sql(file,
             "PRAGMA journal_mode=DELETE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
             "text_value TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
             "INSERT INTO prefs SELECT 'key' || i, i, NULL FROM n");
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
       }},
      {"a folder", [&] { std::filesystem::create_directories(file + "/inside"); }},
      {"another schema", [&] { Sql(file, "CREATE TABLE prefs (name TEXT, value BLOB)"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The engine goes before its folder is cleared, so that each case starts from a spoiled store
    // and nothing else.
    engine.reset();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    c.spoil();
    log.Clear();
    MakeEngine(dir);
    EXPECT_EQ(log.Count("was unreadable"), 1);
    EXPECT_TRUE(log.Contains("kept as " + file + ".corrupt and a fresh store started"));
    EXPECT_TRUE(std::filesystem::exists(file + ".corrupt"));
    PlayerPrefs::SetInt("VIRTUAL_CURRENCY", 7);
    engine->Tick(kFrame);
    MakeEngine(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("VIRTUAL_CURRENCY"), 7) << "the fresh store keeps what is written";
    // The count covers both starts since log.Clear: the spoiled store gives the one error, and
    // opening the fresh store again adds none.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  }
}

TEST_F(PrefsTest, AStoredIntegerBeyond32BitsIsClampedAndTold) {
  // The engine made by SetUp has already created the table, which is why the SQL below can insert
  // straight away.
  engine.reset();
  Sql(dir + "/prefs.sqlite",
      "INSERT INTO prefs VALUES ('VIRTUAL_CURRENCY', 99999999999999999, NULL), "
      "('low', -99999999999999999, NULL), ('fine', 276447231, NULL)");
  MakeEngine(dir);
  EXPECT_EQ(PlayerPrefs::GetInt("VIRTUAL_CURRENCY"), INT32_MAX);
  EXPECT_EQ(PlayerPrefs::GetInt("low"), INT32_MIN);
  EXPECT_EQ(PlayerPrefs::GetInt("fine"), 276447231);
  EXPECT_TRUE(
      log.Contains("The preference VIRTUAL_CURRENCY holds 99999999999999999, beyond 32 bits; it reads as 2147483647"));
  // Only two of the three keys are out of range; 276447231 fits and adds no line.
  EXPECT_EQ(log.Count("beyond 32 bits"), 2);
}

// A full disk (here: a file size limit of one byte) fails the writes of every frame. The first failure
// and the recovery are told, not each retry; nothing is lost once the disk has room again.
TEST_F(PrefsTest, AFullDiskIsToldOnceAndTheChangesWaitForRoom) {
  engine.reset();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Writing past the file size limit raises this signal, which ends a process by default.
    // Ignored, it lets the write fail with an error that the engine can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    LogCapture childLog;
    EngineOptions o;
    o.dataDir = dir;
    Engine child(o);
    rlimit lim{};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    rlimit full = lim;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again later.
    full.rlim_cur = 1;
    ::setrlimit(RLIMIT_FSIZE, &full);
    for (int i = 0; i < 30; ++i) {
      PlayerPrefs::SetInt("frame", i);
      child.Tick(kFrame);
    }
    // Counted before the limit is lifted: 30 failing frames should give 1 line, and with 1
    // recovery line the exit code is 1 x 10 + 1 = 11.
    const int failures = childLog.Count("Saving preferences failed");
    ::setrlimit(RLIMIT_FSIZE, &lim);
    for (int i = 0; i < 5; ++i) child.Tick(kFrame);
    const int recoveries = childLog.Count("Saving preferences works again");
    ::_exit(failures * 10 + recoveries);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 11) << "failure lines x 10 + recovery lines";
  MakeEngine(dir);
  // 29 is the value of the last frame under the limit, so it was held in memory until a write
  // succeeded.
  EXPECT_EQ(PlayerPrefs::GetInt("frame"), 29);
}

/*
 * Checks that player preferences outlive the engine that wrote them, by building a second engine
 * on the same data directory and reading the values back: once after an ordinary replacement, once
 * after a forked child has ended without running destructors.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/player_prefs.h"
#include "support/engine_fixture.h"

class PrefsTest : public EngineTest {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / ("prefs-test-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    MakeEngine(dir);
  }
  void TearDown() override {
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
  // Nothing here calls Save, so the values must reach the directory through the frame or the
  // engine's replacement.
  engine->Tick(kFrame);
  MakeEngine(dir);
  EXPECT_EQ(PlayerPrefs::GetInt("VIRTUAL_CURRENCY"), 120);
  EXPECT_EQ(PlayerPrefs::GetString("id_Quad (0)"), "archar");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::GetInt("id_Quad (0)"), 0) << "a string key read as an integer gives the default";
}

TEST_F(PrefsTest, AFlushedValueSurvivesAKilledProcess) {
  // The parent lets go of its engine first, so the child's is the only one on the directory while
  // it writes.
  engine.reset();
  const pid_t pid = ::fork();
  if (pid == 0) {
    EngineOptions o;
    o.dataDir = dir;
    Engine child(o);
    PlayerPrefs::SetInt("REMOVE_ADS", 1);
    PlayerPrefs::Save();
    ::_exit(0);  // no destructors, no clean shutdown
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  MakeEngine(dir);
  EXPECT_EQ(PlayerPrefs::GetInt("REMOVE_ADS"), 1);
}

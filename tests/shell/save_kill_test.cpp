// Saves on the background writer survive a killed process: whatever moment the game is killed at,
// the game-data file reads back whole, and never older than the last save known to be on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "content/scenes.h"
#include "platform/backends/boot.h"
#include "platform/core/engine.h"
#include "platform/storage/file_writer.h"
#include "shell/game_data_manager.h"
#include "support/temp_dir.h"

namespace {
// Saves a rising coin count as fast as it can, handing each value over without waiting; every so
// often it waits for the disk and reports the value now known to be there.
[[noreturn]] void SaveForever(const std::string& dir, int reportFd) {
  EngineOptions o;
  o.dataDir = dir;
  Engine engine(o);
  StartEngineServices(engine);
  content::StartGameServices(engine);
  GameDataManager& m = GameDataManager::Instance();
  for (int i = 0;; ++i) {
    ++m.gameData.coins;
    m.SaveProgress();
    if (i % 16 == 0 && FileWriter::Get().Flush()) {
      const std::string line = std::to_string(m.gameData.coins) + "\n";
      if (::write(reportFd, line.data(), line.size()) < 0) ::_exit(3);
    }
  }
}

// The last complete line the child reported, or -1.
long LastReported(int fd) {
  std::string all;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) all.append(buf, static_cast<size_t>(n));
  const size_t end = all.rfind('\n');
  if (end == std::string::npos) return -1;
  const size_t start = all.rfind('\n', end - 1);
  return std::stol(all.substr(start == std::string::npos ? 0 : start + 1, end));
}
}  // namespace

TEST(SaveKillTest, AKilledGameNeverReadsBackOlderThanItsLastCompletedSave) {
  TempDir dir;
  long floor = -1;
  for (int round = 0; round < 30; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      SaveForever(dir.path(), fds[1]);
    }
    ::close(fds[1]);
    ::usleep(static_cast<useconds_t>(5000 + 7919 * round % 40000));  // kill at a different moment each round
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const long reported = LastReported(fds[0]);
    ::close(fds[0]);
    if (reported > floor) floor = reported;
    EngineOptions o;
    o.dataDir = dir.path();
    Engine engine(o);
    StartEngineServices(engine);
    bool unreadable = false;
    const auto saved = GameDataFileHandler::LocalReadGameData(&unreadable);
    ASSERT_FALSE(unreadable) << "round " << round << ": a half-written file";
    if (floor < 0) continue;  // killed before the first save reached the disk
    ASSERT_TRUE(saved) << "round " << round;
    EXPECT_GE(saved->coins, floor) << "round " << round << ": older than a completed save";
    floor = saved->coins;  // the next child starts from what it reads
  }
  EXPECT_GT(floor, 0) << "no save ever completed";
}

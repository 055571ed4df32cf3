// Two close purchases in the fruit-drop store (the value bundle, then the 24-hour ad removal) and a
// game killed at every frame around them: what is on disk is what the game held at that frame, and
// once the game starts again the 24-hour removal ends 24 hours after it began.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "ad_mediation/fennock_ads.h"
#include "content/scenes.h"
#include "platform/backends/boot.h"
#include "platform/core/engine.h"
#include "platform/core/player_prefs.h"
#include "platform/core/time.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/widgets.h"
#include "shell/game_data_manager.h"
#include "support/temp_dir.h"

using FennockStudio::FennockAds;

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr int kBundleFrame = 2, kRemovalFrame = 3, kFrames = 7;
const DateTime kClock = DateTime::FromParts(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Local, 120);

// What the two purchases change: the game data's counts and removal, and the ad switch.
struct Bought {
  int coins = 0, destroy = 0, small = 0, upgrade = 0;
  bool removal = false;
  DateTime removalStart;
  bool adSwitch = false;
  bool operator==(const Bought&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Bought& b) {
  return o << "coins " << b.coins << ", charges " << b.destroy << "/" << b.small << "/" << b.upgrade << ", removal "
           << b.removal << " from " << b.removalStart.ToIso8601() << ", ad switch " << b.adSwitch;
}
Bought Of(const GameData& d, bool adSwitch) {
  return {d.coins, d.destroyFruit, d.destroySmallFruit, d.upgradeFruit, d.removeAds24Hrs, d.removeAds24HrsTimeStart,
          adSwitch};
}
Bought InMemory() {
  return Of(GameDataManager::Instance().gameData, PlayerPrefs::GetInt(FennockAds::REMOVE_ADS_24HRS_KEY) == 1);
}
// Read straight from the files, as the next start finds them.
Bought OnDisk(const std::string& dir) {
  const GameData d = GameData::FromJson(JsonText::ParseDocument(Files::ReadAllText(dir + "/GameData.json")));
  return Of(d, PreferenceStore(dir).GetInt(FennockAds::REMOVE_ADS_24HRS_KEY) == 1);
}

std::unique_ptr<Engine> StartGame(const std::string& dir, DateTime clock) {
  EngineOptions o;
  o.dataDir = dir;
  o.seed = 5;
  o.clock = [clock] { return clock.AddSeconds(Time::realtimeSinceStartup()); };
  auto engine = std::make_unique<Engine>(o);
  StartEngineServices(*engine);
  content::StartGameServices(*engine);
  content::RegisterScenes(engine->registry());
  return engine;
}

void Press(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  Button* b = go ? go->GetComponent<Button>() : nullptr;
  if (!b || !b->Press()) {
    ADD_FAILURE() << "no button to press at " << path;
    ::_exit(3);  // in the child nobody would see the failure
  }
}

// The fruit drop with the ad service, as the splash leaves it; the two purchases a frame apart.
// afterFrame(k) runs when frame k has ended.
void BuyBoth(Engine& engine, const std::function<void(int)>& afterFrame) {
  engine.LoadSceneNow("MergeGameplay");
  content::AddAdService();
  for (int k = 0; k < kFrames; ++k) {
    // Each offer asks first; its Buy is pressed in the same frame.
    if (k == kBundleFrame) {
      Press("Canvas/GamePlayPanel/Store");
      Press("Canvas/Store/ValueBundle");
      Press("ToasterCanvas/Dialog/PositiveButton");
    }
    if (k == kRemovalFrame) {
      Press("Canvas/Store/RemoveAds24Hrs");
      Press("ToasterCanvas/Dialog/PositiveButton");
    }
    engine.Tick(kFrame);
    afterFrame(k);
  }
}

std::string NewFolder(const TempDir& root, const std::string& name) {
  const std::string dir = root.path() + "/" + name;
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/GameData.json")
      << R"({ "coins": 100, "destroyFruit": 0, "destroySmallFruit": 0, "upgradeFruit": 0 })";
  return dir;
}

// Plays the purchases in a child process that kills itself when frame `killAfter` has ended; a child
// still alive after `patience` is killed from here.
void PlayAndKill(const std::string& dir, int killAfter, std::chrono::milliseconds patience) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto engine = StartGame(dir, kClock);
    BuyBoth(*engine, [killAfter](int k) {
      if (k == killAfter) ::raise(SIGKILL);
    });
    ::_exit(4);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
}

// Starts the game again at `clock` and runs its splash until the ad service has started; true when
// that service shows ads.
bool AdsShownAfterAStartAt(const std::string& dir, DateTime clock) {
  auto engine = StartGame(dir, clock);
  engine->LoadSceneNow(content::FIRST_SCENE);
  engine->Tick(kFrame);
  engine->Tick(kFrame);
  EXPECT_TRUE(FennockAds::HasInstance());
  const bool shown = FennockAds::HasInstance() && !FennockAds::Instance()->stopShowingAds;
  engine.reset();
  return shown;
}

class PurchaseKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // What the game holds at the end of each frame, from a run nobody kills.
    const std::string dir = NewFolder(root, "reference");
    auto engine = StartGame(dir, kClock);
    BuyBoth(*engine, [this](int) { held.push_back(InMemory()); });
    engine.reset();
    ASSERT_EQ(held[kRemovalFrame].coins, 600);
    ASSERT_EQ(held[kRemovalFrame].upgrade, 5);
    ASSERT_TRUE(held[kRemovalFrame].removal && held[kRemovalFrame].adSwitch);
  }
  bool PassedThrough(const Bought& b) const { return std::find(held.begin(), held.end(), b) != held.end(); }

  // The next starts: ads stay off until 24 hours after a removal began, and are shown from then on.
  void ExpectTheRemovalEndsOnTime(const std::string& dir, const Bought& disk, const std::string& round) {
    if (!disk.removal) {
      EXPECT_TRUE(AdsShownAfterAStartAt(dir, kClock.AddHours(1))) << round;
      EXPECT_FALSE(OnDisk(dir).adSwitch) << round;
      return;
    }
    const DateTime start = disk.removalStart;
    EXPECT_FALSE(AdsShownAfterAStartAt(dir, start.AddHours(23.9))) << round;
    EXPECT_EQ(OnDisk(dir), disk) << round << ": a start within the 24 hours changes nothing";
    EXPECT_TRUE(AdsShownAfterAStartAt(dir, start.AddHours(24.0))) << round;
    const Bought ended = OnDisk(dir);
    EXPECT_FALSE(ended.removal || ended.adSwitch) << round << ": " << ended;
    EXPECT_EQ(ended.coins, disk.coins) << round;
  }

  TempDir root;
  std::vector<Bought> held;
};
}  // namespace

TEST_F(PurchaseKillTest, AKillAtAnyFrameKeepsWhatTheGameHeldThenAndTheRemovalEndsADayLater) {
  for (int k = 0; k < kFrames; ++k) {
    const std::string round = "killed after frame " + std::to_string(k);
    const std::string dir = NewFolder(root, "frame" + std::to_string(k));
    PlayAndKill(dir, k, std::chrono::seconds(20));
    const Bought disk = OnDisk(dir);
    EXPECT_EQ(disk, held[k]) << round;
    ExpectTheRemovalEndsOnTime(dir, disk, round);
  }
}

// A disk that takes the game data's write and never finishes it (the write's temporary file is a
// pipe nobody reads): the purchases may not get further than the disk, but what is there, with the
// ad switch, is a state the game went through.
TEST_F(PurchaseKillTest, ADiskThatNeverFinishesAWriteLeavesAStateTheGameWentThrough) {
  const std::string dir = NewFolder(root, "stalled");
  ASSERT_EQ(::mkfifo((dir + "/GameData.json.tmp").c_str(), 0600), 0);
  PlayAndKill(dir, kFrames - 1, std::chrono::milliseconds(1500));
  std::filesystem::remove(dir + "/GameData.json.tmp");
  const Bought disk = OnDisk(dir);
  EXPECT_TRUE(PassedThrough(disk)) << disk;
  ExpectTheRemovalEndsOnTime(dir, disk, "stalled disk");
}

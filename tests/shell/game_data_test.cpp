/*
 * Checks the saved game record from start to file and back: what a first start writes, how a
 * damaged or odd file is read, and what reaches the disk after a save. A test usually puts text at
 * the record's path, touches the manager, which loads at that moment, then compares memory, log
 * and file. The order matters: text written after the manager's first use is not what that manager
 * loaded, so a test that needs a second load calls Restart first. Saves go through a background
 * writer, so the file is read only after a flush.
 */
#include <filesystem>
#include <fstream>

#include "content/scenes.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/files.h"
#include "shell/game_data_manager.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

class GameDataTest : public EngineTest {
 protected:
  void SetUp() override { Restart(); }
  // A new start of the game on the same data folder: a fresh manager, which loads at its first use.
  void Restart() {
    // The engine comes first because the record's path lies in the data folder it is given.
    MakeEngine(dir.path());
    content::StartGameServices(*engine);
    path = GameDataFileHandler::FilePath();
  }
  // The stream is a temporary, so it is closed and its text is on file when the statement ends,
  // before a manager can load it.
  void WriteFile(const std::string& text) { std::ofstream(path) << text; }
  // The file as it stands once the background writer is done.
  static std::string Saved(const std::string& file) {
    // SaveProgress only hands the text over; without this wait the read could find the previous
    // file or none.
    FileWriter::Get().Flush();
    return Files::ReadAllText(file);
  }
  Json FileJson() { return JsonText::Parse(Saved(path)); }
  TempDir dir;
  std::string path;
};

TEST_F(GameDataTest, FirstStartWritesANewRecordAtOnce) {
  const GameData& d = GameDataManager::Instance().gameData;
  // Binding the reference above was the manager's first use, so the load has already run and
  // logged the absent file.
  EXPECT_TRUE(log.Contains("File path " + path + " is invalid"));
  EXPECT_EQ(d.coins, 50);
  EXPECT_EQ(d.destroyFruit, 1);
  EXPECT_EQ(d.destroySmallFruit, 1);
  EXPECT_EQ(d.upgradeFruit, 1);
  EXPECT_EQ(d.highScore, 0);
  EXPECT_EQ(d.selectedSkinIndex, 0);
  EXPECT_FALSE(d.skinPackData.has_value());
  FileWriter::Get().Flush();
  ASSERT_TRUE(Files::Exists(path));
  // The exact file form: member order, two-space indentation, numbers for the enumeration, the
  // unset date without fraction or offset, null for absent lists.
  const std::string expected = R"({
  "removeAds": false,
  "removeAds24Hrs": false,
  "removeAds24HrsTimeStart": "0001-01-01T00:00:00",
  "coins": 50,
  "unlockedCareerModeLevels": 1,
  "gameSettings": {
    "masterVolume": 1.0,
    "graphicsQualityLevel": 2,
    "playerName": "YOU",
    "steeringControls": 0
  },
  "failCount": 0,
  "destroyFruit": 1,
  "destroySmallFruit": 1,
  "upgradeFruit": 1,
  "removeItemTutorial": false,
  "removeGroupTutorial": false,
  "UpgradeItemTutorial": false,
  "playersData": null,
  "skinPackData": null,
  "selectedSkinIndex": 0,
  "highScore": 0
})";
  // The whole text is compared, so adding, renaming or reordering a member of the record fails
  // here and needs the expected text changed too.
  EXPECT_EQ(Saved(path), expected);
}

TEST_F(GameDataTest, MissingMembersKeepDefaultsAndUnknownOnesAreDropped) {
  struct Case {
    const char* text;
    int coins;
    int highScore;
  } cases[] = {
      {"{}", 50, 0},
      {R"({"coins": 7, "extra": [1, 2], "highScore": 99})", 7, 99},
      {R"({"coins": 1e3})", 1000, 0},
  };
  for (const auto& c : cases) {
    // The manager of the previous case has already loaded, so each case needs a fresh one before
    // its text is written.
    Restart();
    WriteFile(c.text);
    const GameData& d = GameDataManager::Instance().gameData;
    EXPECT_EQ(d.coins, c.coins) << c.text;
    EXPECT_EQ(d.highScore, c.highScore) << c.text;
    EXPECT_EQ(d.upgradeFruit, 1) << c.text;
    GameDataManager::Instance().SaveProgress();
    // The save writes the record's own members, not the text it was read from, which is how
    // "extra" disappears.
    EXPECT_FALSE(FileJson().contains("extra")) << c.text;
  }
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(GameDataTest, AnUnreadableFileIsKeptAsideAndReplacedByDefaults) {
  // Some of these are valid JSON with an unusable value. 2026 has no 29 February, and 4294967346
  // is 2^32 + 50: cut to 32 bits it would become 50, the same as the default, so only the error
  // and the kept file reveal that case.
  const char* bad[] = {"{ not json",
                       R"({"coins": 1e12})",
                       R"({"coins": "many"})",
                       R"({"removeAds24HrsTimeStart": "yesterday"})",
                       R"({"removeAds24HrsTimeStart": "2026-02-29T10:00:00+01:00"})",
                       R"({"coins": 4294967346})",
                       "null",
                       "[]",
                       "\"coins\""};  // a file that holds no record at all
  for (const char* text : bad) {
    // The copy from the previous case must go, or it could stand in for one that this case failed
    // to make.
    fs::remove_all(path + ".corrupt");
    Restart();
    WriteFile(text);
    // Cleared after the restart and before the first use, so the count of one belongs to the load
    // alone.
    log.Clear();
    EXPECT_EQ(GameDataManager::Instance().gameData.coins, 50) << text;
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << text;
    EXPECT_EQ(Saved(path + ".corrupt"), text) << "the bad file is kept, not lost";
    // No save was asked for: the load itself puts the default record in the bad file's place.
    EXPECT_EQ(FileJson()["coins"], 50);
  }
}

TEST_F(GameDataTest, ANegativeCountReadsAsZeroWithAWarning) {
  WriteFile(R"({"coins": -5, "failCount": -1, "destroyFruit": -2, "destroySmallFruit": -2147483648,
                "upgradeFruit": 3, "highScore": -40})");
  const GameData& d = GameDataManager::Instance().gameData;
  EXPECT_EQ(d.coins, 0);
  EXPECT_EQ(d.failCount, 0);
  EXPECT_EQ(d.destroyFruit, 0);
  EXPECT_EQ(d.destroySmallFruit, 0);
  EXPECT_EQ(d.upgradeFruit, 3);
  EXPECT_EQ(d.highScore, 0);
  EXPECT_TRUE(log.Contains("The game data holds coins -5; it is read as 0"));
  // One warning for each of the five negative members; upgradeFruit, at 3, gives none. The lowest
  // 32-bit value is among them because it has no positive counterpart in that type.
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 5);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  GameDataManager::Instance().SaveProgress();
  EXPECT_EQ(FileJson()["coins"], 0);
}

// Members are found by a map, so a file of many unknown members still loads (once quadratic: 100,000
// members took 23 s); a file larger than any real record is refused as unreadable.
TEST_F(GameDataTest, AFileOfManyMembersLoadsAndAnOversizedOneIsRefused) {
  std::string many = "{";
  for (int i = 0; i < 100000; ++i) many += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  // The one known member stands last, so it is reached only after all 100,000 unknown ones.
  WriteFile(many + "\"coins\": 77}");
  EXPECT_EQ(GameDataManager::Instance().gameData.coins, 77);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

  Restart();
  // The padding alone fills the limit and the text around it goes over. The JSON is otherwise
  // valid and holds 77, so reading 50 shows that size was the reason for refusal.
  WriteFile("{\"coins\": 77, \"pad\": \"" + std::string(JsonText::MAX_RECORD_BYTES, 'x') + "\"}");
  EXPECT_EQ(GameDataManager::Instance().gameData.coins, 50);
  EXPECT_TRUE(log.Contains("is larger than 4194304 bytes"));
  EXPECT_TRUE(Files::Exists(path + ".corrupt"));
}

TEST_F(GameDataTest, TheRemovalStartTimeReadsBackToTheSameInstant) {
  GameDataManager& m = GameDataManager::Instance();
  m.gameData.removeAds24Hrs = true;
  // The fraction is in ticks of 100 ns, so 1234500 is 0.12345 s and its trailing zeros are dropped
  // in the text; -300 minutes is written as -05:00.
  m.gameData.removeAds24HrsTimeStart = DateTime::FromParts(2026, 12, 30, 9, 15, 30, 1234500, DateTimeKind::Local, -300);
  m.SaveProgress();
  const int64_t instant = m.gameData.removeAds24HrsTimeStart.UtcTicks();
  EXPECT_EQ(FileJson()["removeAds24HrsTimeStart"], "2026-12-30T09:15:30.12345-05:00");
  Restart();
  const GameData& back = GameDataManager::Instance().gameData;
  EXPECT_TRUE(back.removeAds24Hrs);
  // UTC ticks are compared, so the check holds whatever offset the loaded value carries.
  EXPECT_EQ(back.removeAds24HrsTimeStart.UtcTicks(), instant);
}

TEST_F(GameDataTest, AFailedWriteKeepsTheOldFileAndTheChangeInMemory) {
  GameDataManager& m = GameDataManager::Instance();
  m.gameData.coins = 80;
  m.SaveProgress();
  FileWriter::Get().Flush();
  fs::create_directory(path + ".tmp");  // the temporary file cannot be created
  m.gameData.coins = 90;
  log.Clear();
  m.SaveProgress();
  // The failure appears in the flush, since SaveProgress returns before the write is tried.
  EXPECT_FALSE(FileWriter::Get().Flush());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_EQ(FileJson()["coins"], 80);
  EXPECT_EQ(m.gameData.coins, 90);
  fs::remove_all(path + ".tmp");
  m.SaveProgress();
  EXPECT_EQ(FileJson()["coins"], 90) << "the change reaches the file with the next good save";
}

TEST_F(GameDataTest, AVolumeIsSavedAsTheShortestTextThatReadsBackToIt) {
  struct Case {
    float volume;
    const char* text;
  } cases[] = {{0.8f, "0.8"}, {1.0f, "1.0"}, {0.1f, "0.1"}, {1.0f / 3.0f, "0.33333334"}, {0.0f, "0.0"}};
  for (const auto& c : cases) {
    GameDataManager& m = GameDataManager::Instance();
    m.gameData.gameSettings.masterVolume = c.volume;
    m.SaveProgress();
    // The comma and line end are part of the search, so "0.8" cannot match the start of a longer
    // number such as 0.800000012.
    EXPECT_NE(Saved(path).find(std::string("\"masterVolume\": ") + c.text + ",\n"), std::string::npos) << c.text;
    Restart();
    EXPECT_EQ(GameDataManager::Instance().gameData.gameSettings.masterVolume, c.volume) << c.text;
  }
}

TEST_F(GameDataTest, AnUnreadableFileThatCannotBeKeptAsideIsLeftAloneForTheWholeSession) {
  const std::string text = "{ \"coins\": 1234, broken";
  WriteFile(text);
  fs::create_directory(path + ".corrupt");  // the move aside fails
  GameDataManager& m = GameDataManager::Instance();
  EXPECT_EQ(m.gameData.coins, 50);
  EXPECT_TRUE(log.Contains("cannot be kept aside"));
  m.gameData.coins = 60;
  m.SaveProgress();
  // Saved flushes first, so a write queued by the save would show here; the broken text must still
  // be there unchanged.
  EXPECT_EQ(Saved(path), text);
  EXPECT_EQ(m.gameData.coins, 60) << "the session plays on";
}

// Reading and writing "GameData.json", and the process-wide holder of the one GameData record.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "shell/game_data.h"

class GameDataFileHandler {
 public:
  static constexpr const char* gameDataFilename = "GameData.json";

  static std::string FilePath();
  // The record in the file, or nothing when the file is missing or cannot be read (null and any
  // other text that is not a JSON object included). 'unreadable' tells the last case apart: the file
  // exists but its content is bad.
  static std::optional<GameData> LocalReadGameData(bool* unreadable = nullptr);
  // Replaces the file atomically, through the engine's background writer when one runs (a failure is
  // then logged at the writer's next flush or save); on failure logs the error and keeps the old file.
  static bool LocalSaveGameData(const GameData& gameData);
};

// An engine service: the game's boot starts it (StartGameServices), so each engine has its own
// and a new engine (a test's) starts from the file again.
class GameDataManager : public EngineService {
 public:
  // The running engine's manager. Its first use loads the record (see LoadProgress); later uses
  // return the same manager with the same record.
  static GameDataManager& Instance();
  // Writes the record once more when it was loaded (the game's end), so that quitting never loses
  // what is held in memory.
  static void SaveIfLoaded();

  GameData gameData;

  // Loads the file; when that yields nothing, writes and uses a new record. An unreadable file is
  // first kept beside it as "GameData.json.corrupt", so nothing is lost for good; when it cannot be
  // moved, it stays untouched: the session plays on the new record and saves nothing.
  void LoadProgress();
  void SaveProgress();
  // Saves and waits until the record is on disk: a purchase, whose effects must outlast a kill that
  // comes right after it, and whose other half (a preference) may only follow once they do.
  void SaveProgressDurably();

 private:
  bool loaded_ = false;
  bool keepFileUntouched_ = false;
};

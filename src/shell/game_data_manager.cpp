#include "shell/game_data_manager.h"

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/files.h"
#include "platform/core/log.h"

namespace {
// The error line of the game-data file: the message, a line break, and where it happened.
void LogFailure(const std::string& message, const char* where) { Debug::LogError(message + "\n  at " + where); }
// The engine's background writer, when an engine with one runs.
FileWriter* RunningWriter() { return Engine::Exists() ? Engine::Get().FindService<FileWriter>() : nullptr; }
}  // namespace

std::string GameDataFileHandler::FilePath() {
  return Files::Combine(Application::persistentDataPath(), gameDataFilename);
}

std::optional<GameData> GameDataFileHandler::LocalReadGameData(bool* unreadable) {
  if (unreadable) *unreadable = false;
  // A save still on its way to the disk is part of what the file holds.
  if (FileWriter* writer = RunningWriter()) writer->Flush();
  const std::string path = FilePath();
  if (!Files::Exists(path)) {
    Debug::Log("File path " + path + " is invalid");
    return std::nullopt;
  }
  try {
    // null, as any other text that is no record, is kept aside: it may be what a broken save left.
    return GameData::FromJson(JsonText::ParseDocument(Files::ReadAllText(path, JsonText::MAX_RECORD_BYTES)));
  } catch (const std::exception& e) {
    LogFailure(e.what(), "GameDataFileHandler.LocalReadGameData()");
    if (unreadable) *unreadable = true;
    return std::nullopt;
  }
}

bool GameDataFileHandler::LocalSaveGameData(const GameData& gameData) {
  std::string text = JsonText::Indented(gameData.ToJson());
  // In the running game the disk wait happens on the writer's thread, off the frame.
  if (FileWriter* writer = RunningWriter()) {
    writer->Submit(FilePath(), std::move(text), [](const std::string&, const std::string& error) {
      LogFailure(error, "GameDataFileHandler.LocalSaveGameData()");
    });
    return true;
  }
  try {
    Files::WriteAllTextAtomic(FilePath(), text);
    return true;
  } catch (const std::exception& e) {
    LogFailure(e.what(), "GameDataFileHandler.LocalSaveGameData()");
    return false;
  }
}

GameDataManager& GameDataManager::Instance() {
  GameDataManager& m = Engine::Get().Service<GameDataManager>();
  if (!m.loaded_) {
    m.loaded_ = true;
    m.LoadProgress();
  }
  return m;
}

void GameDataManager::SaveIfLoaded() {
  if (!Engine::Exists()) return;
  GameDataManager* m = Engine::Get().FindService<GameDataManager>();
  if (m && m->loaded_) m->SaveProgress();
}

void GameDataManager::LoadProgress() {
  bool unreadable = false;
  std::optional<GameData> loaded = GameDataFileHandler::LocalReadGameData(&unreadable);
  if (!loaded) {
    loaded = GameData{};
    if (unreadable) {
      const std::string path = GameDataFileHandler::FilePath();
      const std::string kept = Files::MoveAside(path, "corrupt");
      if (kept.empty()) {
        // Writing defaults now would lose the player's data for good.
        keepFileUntouched_ = true;
        Debug::LogError("The unreadable game data " + path +
                        " cannot be kept aside; it is left as it is and this session plays on defaults without saving");
      } else {
        Debug::LogWarning("The unreadable game data was kept as " + kept);
      }
    }
    if (!keepFileUntouched_) GameDataFileHandler::LocalSaveGameData(*loaded);
  }
  gameData = *loaded;
}

void GameDataManager::SaveProgress() {
  if (!keepFileUntouched_) GameDataFileHandler::LocalSaveGameData(gameData);
}

void GameDataManager::SaveProgressDurably() {
  SaveProgress();
  if (FileWriter* writer = RunningWriter()) writer->Flush();
}

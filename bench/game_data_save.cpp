// The frame's cost of saving the fruit-drop record: handing it to the background writer, against the
// synchronous atomic write (temporary file, sync, rename) it replaces, measured in the same run.
#include <benchmark/benchmark.h>

#include "content/scenes.h"
#include "platform/backends/boot.h"
#include "platform/core/engine.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/files.h"
#include "shell/game_data_manager.h"

namespace {
void BM_SaveThroughTheWriter(benchmark::State& state) {
  EngineOptions o;
  Engine engine(o);
  StartEngineServices(engine);
  content::StartGameServices(engine);
  GameDataManager& m = GameDataManager::Instance();
  for (auto _ : state) {
    ++m.gameData.highScore;
    m.SaveProgress();
  }
  FileWriter::Get().Flush();
  state.counters["disk_writes"] = static_cast<double>(FileWriter::Get().completed());
}
BENCHMARK(BM_SaveThroughTheWriter)->Unit(benchmark::kMicrosecond);

void BM_SaveSynchronously(benchmark::State& state) {
  EngineOptions o;
  Engine engine(o);
  StartEngineServices(engine);
  content::StartGameServices(engine);
  GameDataManager& m = GameDataManager::Instance();
  FileWriter::Get().Flush();
  const std::string path = GameDataFileHandler::FilePath();
  for (auto _ : state) {
    ++m.gameData.highScore;
    Files::WriteAllTextAtomic(path, JsonText::Indented(m.gameData.ToJson()));
  }
}
BENCHMARK(BM_SaveSynchronously)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();

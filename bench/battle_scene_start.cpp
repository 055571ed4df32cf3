// The start of the battle scene "GamePlay" with a full saved grid: reading the editor data, building
// the scene and its level, and the first frames in which all 15 cells restore their units and every
// unit settles on its cell (a downward probe each). BM_BattleDataRead times the data files alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "game_engine.h"
#include "platform/backends/boot.h"
#include "battle/controller.h"
#include "battle/player_controller.h"
#include "content/battle_data.h"
#include "content/scenes.h"
#include "meta/store_manager.h"
#include "platform/core/engine.h"
#include "platform/storage/prefs.h"
#include "platform/storage/settings.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;

void BM_GamePlayStartFullGrid(benchmark::State& state) {
  const std::unique_ptr<Engine> engine = MakeGameEngine(5);
  PreferenceStore& p = engine->prefs();
  p.SetInt("LEVELS_KEY", 9);
  p.SetInt("LEVEL_NO_KEY", 10);
  p.SetInt("LEVEL_TUTORIAL_KEY", 6);
  p.SetInt("ABS_START", 1);
  const char* kinds[] = {"archar", "sword",   "spear", "stone",  "poison",
                         "bomb",   "balloon", "club",  "shield", "berserker"};
  for (int i = 0; i < 15; ++i) {
    const std::string cell = "Quad (" + std::to_string(i) + ")";
    p.SetString("id_" + cell, kinds[i % 10]);
    p.SetInt("gen_" + cell, i % 5);
  }
  size_t army = 0;
  for (auto _ : state) {
    engine->LoadSceneNow("GamePlay");
    engine->Tick(kFrame);
    army = Controller::Player()->mainPlayerCommonView.size();
  }
  state.counters["army"] = static_cast<double>(army);
  AppSettings::Clear();
}
BENCHMARK(BM_GamePlayStartFullGrid)->Unit(benchmark::kMillisecond);

void BM_BattleDataRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::battle::LoadBattleData());
}
BENCHMARK(BM_BattleDataRead)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();

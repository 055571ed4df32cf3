// One frame of the fruit-drop scene with 100 and 200 fruits piled in the box, against the same Box2D
// world stepped alone. Each frame is 0.02 s, so it holds exactly one physics step: the ratio of the
// two is what the engine and the game add to the raw step (transform sync, contact delivery, the
// board's check, the drop control, the frame loop).
//
// Second argument: 1 = the settled pile falls asleep, as Box2D lets resting bodies do; 0 = sleeping
// is off, so every body stays awake as in a pile that fresh drops keep shaking.
//
// The piled fruits carry another tag, so they do not merge away during the measurement; their
// contact handlers still run and the board still checks every one of them.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backends/boot.h"
#include "content/scenes.h"
#include "fruit_drop/fruit.h"
#include "fruit_drop/merge_manager.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/core/random.h"
#include "platform/storage/settings.h"
#include "shell/game_data_manager.h"

namespace {
constexpr double kStep = 0.02;

struct Board {
  std::unique_ptr<Engine> engine;
  Physics2DWorld* world = nullptr;
  int fruits = 0;
};

// The scene with n of the smallest fruits dropped in row by row from the top and left to settle
// (200 of them fill the box to about its top).
Board MakeBoard(int n, bool sleeping) {
  AppSettings::SetFromCommandLine("LINK_BASE", "http://127.0.0.1:9/");  // no back end to wait for
  GameDataManager::ResetInstance();
  Board b;
  EngineOptions o;
  o.seed = 11;
  b.engine = std::make_unique<Engine>(o);
  StartEngineServices(*b.engine);
  content::RegisterScenes(b.engine->registry());
  b.engine->LoadSceneNow("MergeGameplay");
  b.engine->Tick(kStep);
  Physics2D::World().SetAllowSleeping(sleeping);
  MergeManager& board = *MergeManager::Instance;
  Random::InitState(5);
  for (int i = 0; i < n; ++i) {
    const float x = -1.32f + 0.33f * static_cast<float>(i % 9) + Random::Range(-0.02f, 0.02f);
    GameObject* go = board.Fruits().front().Instantiate({x, 3.6f, 0}, Quat::identity);
    go->SetTag("Untagged");
    Fruit* f = go->GetComponent<Fruit>();
    f->SwitchToNormalPhysics();
    f->rb->SetGravityScale(1.5f);
    board.Add(f);
    if (i % 9 == 8)
      for (int k = 0; k < 8; ++k) b.engine->Tick(kStep);  // one row at a time from the top
  }
  for (int k = 0; k < 250; ++k) b.engine->Tick(kStep);
  b.world = &Physics2D::World();
  b.fruits = static_cast<int>(board.LiveFruits().size()) - 1;  // the held fruit aside
  return b;
}

void Finish(benchmark::State& state, Board& b) {
  state.counters["fruits"] = b.fruits;
  state.counters["bodies"] = b.world->bodyCount();
  state.counters["contacts"] = b.world->contactCount();
  b.engine.reset();
  GameDataManager::ResetInstance();
}

void BM_FruitDropFrame(benchmark::State& state) {
  Board b = MakeBoard(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) b.engine->Tick(kStep);
  Finish(state, b);
}

void BM_Box2DStepAlone(benchmark::State& state) {
  Board b = MakeBoard(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) b.world->StepWorldOnly(static_cast<float>(kStep));
  Finish(state, b);
}

BENCHMARK(BM_FruitDropFrame)->ArgsProduct({{100, 200}, {1, 0}})->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Box2DStepAlone)->ArgsProduct({{100, 200}, {1, 0}})->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();

// One frame of the fruit-drop scene against the same Box2D world stepped alone, over the same steps:
// each repetition builds the board afresh (the same seed gives the same pile) and times a fixed run
// of frames, so both sides step identical worlds through identical states. A frame is 0.02 s, so it
// holds exactly one physics step: the ratio is what the engine and the game add to the raw step
// (transform sync, contact delivery, the board's check, the drop control, the frame loop). Times are
// for 100 steps.
//
// Arguments: fruits in the pile (50 to 400); 1 = the settled pile may fall asleep, as Box2D lets
// resting bodies do, 0 = every body stays awake, as in a pile that fresh drops keep shaking;
// 1 = the pointer is held down, so the cloud and its aiming line follow it every frame.
//
// The piled fruits carry another tag, so they do not merge away during the measurement; their
// contact handlers still run, and the fail line is lifted out of reach so that the board keeps
// checking every one of them instead of ending the game under a full box.
//
// Two anchors. BM_Box2DStepAlone steps the world and nothing else. With the pointer held, the frame
// also asks Box2D for work that changes every frame: the held fruit's body is put where the cloud
// carried it, and the aiming ray is cast from under it. BM_Box2DSameCalls (aiming cases only) makes
// those same calls on raw Box2D as well, at the places recorded from the game on an identical board,
// and only where the game's own calls could have had a different answer than the frame before.
//
// For instructions instead of time: bench/callgrind.sh (RunFrames and RunRawSteps are the timed parts).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "game_engine.h"
#include "content/scenes.h"
#include "fruit_drop/fruit.h"
#include "fruit_drop/input_manager.h"
#include "fruit_drop/merge_manager.h"
#include "platform/backends/boot.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/storage/settings.h"
#include "shell/game_data_manager.h"

namespace {
constexpr double kStep = 0.02;
constexpr int kFramesPerRun = 100;

struct Board {
  std::unique_ptr<Engine> engine;
  Physics2DWorld* world = nullptr;
  int fruits = 0;
};

// The scene with n of the smallest fruits dropped in row by row from the top and left to settle.
Board MakeBoard(int n, bool sleeping, bool aiming) {
  Board b;
  b.engine = MakeGameEngine(11);
  b.engine->LoadSceneNow("MergeGameplay");
  b.engine->Tick(kStep);
  Physics2D::World().SetAllowSleeping(sleeping);
  MergeManager& board = *MergeManager::Instance;
  board.warningPosY = board.failPosY = 1e6f;  // a full box stays in play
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
  // A pile that may sleep settles until it is fast asleep (Box2D lets a quiet island sleep after
  // half a second); one that may not gets the same start.
  for (int k = 0; k < 4000 && (k < 300 || Physics2D::World().awakeBodyCount() > 0); ++k) b.engine->Tick(kStep);
  if (aiming) {
    Input::QueuePointer(PointerEvent::Down, {700, 1700});
    b.engine->Tick(kStep);
  }
  b.world = &Physics2D::World();
  b.fruits = static_cast<int>(board.LiveFruits().size()) - 1;  // the held fruit aside
  return b;
}

void Discard(Board& b) {
  b.engine.reset();
  GameDataManager::ResetInstance();
}

Rigidbody2D& HeldBody() { return *Objects::FindObjectOfType<InputManager>(false)->currentSpawnedFruit->rb; }

// Where an aiming run puts the held fruit's body before each step, and where it casts the aiming
// ray from after it, recorded from the game on an identical board. A ray whose answer cannot have
// changed (the same ray over a world where nothing moved) is not cast again, by the game or here.
struct AimPath {
  std::vector<Vector2> held, rayFrom;
  std::vector<bool> cast;
};

AimPath RecordAimPath(int n) {
  Board b = MakeBoard(n, true, true);
  const InputManager& input = *Objects::FindObjectOfType<InputManager>(false);
  const Transform& held = HeldBody().gameObject()->transform();
  AimPath path;
  for (int i = 0; i < kFramesPerRun; ++i) {
    const uint64_t poses = b.world->poseEpoch();
    path.held.emplace_back(held.position());
    b.engine->Tick(kStep);
    const Vector2 from(input.rayOrigin);
    path.cast.push_back(i == 0 || b.world->poseEpoch() != poses || from != path.rayFrom.back());
    path.rayFrom.push_back(from);
  }
  Discard(b);
  return path;
}

// The timed parts, kept out of line so that callgrind can count them alone.
[[gnu::noinline]] void RunFrames(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Tick(kStep);
}
[[gnu::noinline]] void RunRawSteps(Physics2DWorld& world, int steps) {
  for (int i = 0; i < steps; ++i) world.StepWorldOnly(static_cast<float>(kStep));
}
[[gnu::noinline]] void RunRawStepsAiming(Physics2DWorld& world, const Rigidbody2D& held, const AimPath& path) {
  Vector2 at = held.position();
  for (size_t i = 0; i < path.held.size(); ++i) {
    // Moved, as the game moves it, only when the cloud carried it somewhere new (it does not turn).
    if (path.held[i] != at) world.TeleportWorldOnly(held, at = path.held[i], 0.0f);
    world.StepWorldOnly(static_cast<float>(kStep));
    if (path.cast[i]) world.RaycastWorldOnly(path.rayFrom[i], path.rayFrom[i] - Vector2(0.0f, Physics2D::MAX_RAY_LENGTH));
  }
}

enum class Side { WholeFrame, StepAlone, SameCalls };

template <Side kSide>
void Measure(benchmark::State& state) {
  int fruits = 0, bodies = 0, awake = 0;
  const int n = static_cast<int>(state.range(0));
  const bool aiming = state.range(2) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    AimPath path;
    if constexpr (kSide == Side::SameCalls) path = RecordAimPath(n);
    Board b = MakeBoard(n, state.range(1) != 0, aiming);
    fruits = b.fruits;
    bodies = b.world->bodyCount();
    awake = b.world->awakeBodyCount();
    state.ResumeTiming();
    if constexpr (kSide == Side::WholeFrame)
      RunFrames(*b.engine, kFramesPerRun);
    else if constexpr (kSide == Side::StepAlone)
      RunRawSteps(*b.world, kFramesPerRun);
    else
      RunRawStepsAiming(*b.world, HeldBody(), path);
    state.PauseTiming();
    Discard(b);
    state.ResumeTiming();
  }
  state.counters["fruits"] = fruits;
  state.counters["bodies"] = bodies;
  state.counters["awake"] = awake;
}

void BM_FruitDropFrame(benchmark::State& state) { Measure<Side::WholeFrame>(state); }
void BM_Box2DStepAlone(benchmark::State& state) { Measure<Side::StepAlone>(state); }
void BM_Box2DSameCalls(benchmark::State& state) { Measure<Side::SameCalls>(state); }

template <bool kAimingOnly>
void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"fruits", "sleep", "aim"});
  for (int n : {50, 100, 200, 400})
    for (int sleep : {1, 0})
      for (int aim : {0, 1})
        if (!(aim && sleep == 0) && (aim || !kAimingOnly)) b->Args({n, sleep, aim});  // aiming over a pile that may sleep
  // Under callgrind one run of each case is enough: instruction counts do not vary.
  const bool once = std::getenv("MG_BENCH_ONCE") != nullptr;
  b->Iterations(once ? 1 : 3)->Repetitions(once ? 1 : 3)->ReportAggregatesOnly(!once)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FruitDropFrame)->Apply(Cases<false>);
BENCHMARK(BM_Box2DStepAlone)->Apply(Cases<false>);
BENCHMARK(BM_Box2DSameCalls)->Apply(Cases<true>);
}  // namespace

BENCHMARK_MAIN();

// One frame of the fruit-drop scene against raw Box2D doing the same work on the same world. Each run
// builds the board afresh (the same seed gives the same pile) and times a fixed number of frames; a
// frame is 0.02 s, so it holds exactly one physics step, and what the frame costs above its anchor is
// what the engine and the game add (transform sync, contact delivery, the board's check, the drop
// control, the frame loop). Both sides must end with every body of the world in the same place, bit
// for bit, or the program stops (see same_state.h).
//
// Cases, by argument: fruits in the pile (50 to 400), then
//  - sleep: 1 = the settled pile may fall asleep, as Box2D lets resting bodies do; 0 = every body
//    stays awake (a settled pile with sleep switched off);
//  - aim: 1 = the pointer is held down and sweeps across the box, so the cloud follows it every
//    frame, the held fruit's body is carried and the aiming ray is cast;
//  - drop: 1 = a fruit is dropped into the box every second, so the pile really moves.
//
// The anchors. BM_Box2DStepAlone (neither aiming nor dropping) steps the world and nothing else.
// BM_Box2DSameCalls (aiming or dropping) also makes on raw Box2D the calls a plain program needs for
// the same play: aiming, it works out where to aim from the same pointer as the game's drop control
// does (the cloud glides toward it inside the box), puts the held fruit's body there before each
// step, and after it casts the aiming ray every frame through the same filter as the game's query
// (sensors, layers, a start inside a shape), remembering nothing; dropping, it makes each fruit's
// body as the game's would be (the same settings and shapes, at the same place, at the same frame).
//
// The piled and dropped fruits carry another tag, so they do not merge away during the measurement;
// their contact handlers still run, and the fail line is lifted out of reach so that the board keeps
// checking every one of them instead of ending the game under a full box.
//
// For instructions instead of time: bench/callgrind.sh (RunFrames and RunRaw* are the timed parts).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game_engine.h"
#include "content/scenes.h"
#include "fruit_drop/fruit.h"
#include "fruit_drop/input_manager.h"
#include "fruit_drop/merge_manager.h"
#include "platform/backends/boot.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/render/rendering.h"
#include "platform/storage/settings.h"
#include "same_state.h"
#include "shell/game_data_manager.h"

namespace {
constexpr double kStep = 0.02;
constexpr int kDropEvery = 50;  // frames: one fruit a second

struct Case {
  int fruits;
  bool sleep, aim, drop;
  explicit Case(const benchmark::State& s)
      : fruits(static_cast<int>(s.range(0))), sleep(s.range(1) != 0), aim(s.range(2) != 0), drop(s.range(3) != 0) {}
  int frames() const { return drop ? 250 : 100; }  // five drops, or two seconds of play
  std::string name() const {
    return "fruits:" + std::to_string(fruits) + "/sleep:" + std::to_string(sleep) + "/aim:" + std::to_string(aim) +
           "/drop:" + std::to_string(drop);
  }
};

// The pointer's sweep across the box, in screen pixels: back and forth over 80 frames.
Vector2 PointerAt(int frame) {
  const int t = frame % 80;
  return {300.0f + 12.0f * static_cast<float>(t < 40 ? t : 80 - t), 1700.0f};
}

// Where the k-th dropped fruit appears, across the top of the box.
Vector2 DropPlace(int k) {
  return {-1.32f + 0.33f * static_cast<float>(k % 9) + 0.01f * static_cast<float>(k % 4), 3.6f};
}

struct Board {
  std::unique_ptr<Engine> engine;
  Physics2DWorld* world = nullptr;
  Rigidbody2D* piled = nullptr;  // one fruit of the pile, of the kind that is dropped
  int fruits = 0;
};

// One of the smallest fruits, let go at a place, as the pile's fruits are.
Fruit& AddFruit(MergeManager& board, const Vector2& at) {
  GameObject* go = board.Fruits().front().Instantiate({at.x, at.y, 0}, Quat::identity);
  go->SetTag("Untagged");
  Fruit* f = go->GetComponent<Fruit>();
  f->SwitchToNormalPhysics();
  f->rb->SetGravityScale(1.5f);
  board.Add(f);
  return *f;
}

// The scene with n of the smallest fruits dropped in row by row from the top and left to settle.
Board MakeBoard(const Case& c) {
  Board b;
  b.engine = MakeGameEngine(11);
  b.engine->LoadSceneNow("MergeGameplay");
  b.engine->Tick(kStep);
  Physics2D::World().SetAllowSleeping(c.sleep);
  MergeManager& board = *MergeManager::Instance;
  board.warningPosY = board.failPosY = 1e6f;  // a full box stays in play
  Random::InitState(5);
  for (int i = 0; i < c.fruits; ++i) {
    const float x = -1.32f + 0.33f * static_cast<float>(i % 9) + Random::Range(-0.02f, 0.02f);
    Fruit& f = AddFruit(board, {x, 3.6f});
    if (!b.piled) b.piled = f.rb.get();
    if (i % 9 == 8)
      for (int k = 0; k < 8; ++k) b.engine->Tick(kStep);  // one row at a time from the top
  }
  // A pile that may sleep settles until it is fast asleep (Box2D lets a quiet island sleep after
  // half a second); one that may not gets the same start.
  for (int k = 0; k < 4000 && (k < 300 || Physics2D::World().awakeBodyCount() > 0); ++k) b.engine->Tick(kStep);
  if (c.aim) {
    Input::QueuePointer(PointerEvent::Down, PointerAt(0));
    b.engine->Tick(kStep);
  }
  b.world = &Physics2D::World();
  b.fruits = static_cast<int>(board.LiveFruits().size()) - 1;  // the held fruit aside
  return b;
}

void Discard(Board& b) { b.engine.reset(); }

// What the anchor knows of the drop control, read off the scene once before its run: where the box
// limits the cloud, how fast the cloud glides, where the held fruit hangs under it and how tall it is,
// and how the game's queries treat sensors and a start inside a shape.
struct Aim {
  const Rigidbody2D* held = nullptr;
  const Camera* camera = nullptr;
  float lo = 0, hi = 0, y = 0, speed = 0, height = 0;
  Vector3 cloud{0.0f}, hang{0.0f};
  Vector2 bodyAt{0.0f};  // where the held body was last put
  bool hitSensors = true, startInside = true;

  explicit Aim(const Physics2DWorld& world) {
    const InputManager& input = *Objects::FindObjectOfType<InputManager>(false);
    const Fruit& fruit = *input.currentSpawnedFruit;
    held = fruit.rb.get();
    camera = Camera::main();
    lo = input.boundsMin + input.borderOffsetLeft;
    hi = input.boundsMax - input.borderOffsetRight;
    y = input.yPos;
    speed = input.speed;
    height = fruit.coll->bounds().size.y;
    cloud = input.cloud->transform().position();
    hang = input.cloudSpawnPoint->transform().localPosition() + fruit.transform().localPosition();
    bodyAt = held->position();
    hitSensors = world.queriesHitTriggers;
    startInside = world.queriesStartInColliders;
  }
};

// The timed parts, kept out of line so that callgrind can count them alone.
[[gnu::noinline]] void RunFrames(Engine& engine, MergeManager& board, const Case& c) {
  for (int i = 0, dropped = 0; i < c.frames(); ++i) {
    if (c.drop && i % kDropEvery == 0) AddFruit(board, DropPlace(dropped++));
    if (c.aim) Input::QueuePointer(PointerEvent::Move, PointerAt(i));
    engine.Tick(kStep);
  }
}

[[gnu::noinline]] void RunRawSteps(Physics2DWorld& world, const Case& c) {
  for (int i = 0; i < c.frames(); ++i) world.StepWorldOnly(static_cast<float>(kStep));
}

[[gnu::noinline]] void RunRawSameCalls(Physics2DWorld& world, const Rigidbody2D& piled, Aim* aim, const Case& c) {
  const float dt = static_cast<float>(kStep);
  for (int i = 0, dropped = 0; i < c.frames(); ++i) {
    if (c.drop && i % kDropEvery == 0) world.CreateBodyLikeWorldOnly(piled, DropPlace(dropped++));
    if (aim) {
      // The held body goes where the cloud carried it last frame, before the step.
      const Vector2 at(aim->cloud + aim->hang);
      if (at != aim->bodyAt) world.TeleportWorldOnly(*aim->held, aim->bodyAt = at, 0.0f);
    }
    world.StepWorldOnly(dt);
    if (aim) {
      // The cloud glides toward the pointer, inside the box; the ray goes down from under the fruit.
      const float x = std::clamp(aim->camera->ScreenToWorldPoint(Vector3(PointerAt(i), 0.0f)).x, aim->lo, aim->hi);
      aim->cloud = Vec3::Lerp(aim->cloud, {x, aim->y, 0.0f}, Mathf::Clamp01(aim->speed * dt));
      const Vector3 fruit = aim->cloud + aim->hang;
      const Vector2 from(fruit.x, fruit.y - aim->height);
      world.RaycastWorldOnly(from, from - Vector2(0.0f, Physics2D::MAX_RAY_LENGTH), Physics2D::AllLayers,
                             aim->hitSensors, aim->startInside);
    }
  }
}

enum class Side { Frame, StepAlone, SameCalls };
const char* Named(Side s) {
  return s == Side::Frame ? "fruit-drop frame" : s == Side::StepAlone ? "raw Box2D step" : "raw Box2D same calls";
}
Side AnchorOf(const Case& c) { return c.aim || c.drop ? Side::SameCalls : Side::StepAlone; }

struct RunResult {
  SameState::State end;
  int fruits = 0, bodies = 0, awake = 0;
};

// Builds the board and plays one run of one side on it, timed when `timing` is given.
RunResult Play(const Case& c, Side side, benchmark::State* timing) {
  if (timing) timing->PauseTiming();
  Board b = MakeBoard(c);
  RunResult r;
  r.fruits = b.fruits;
  r.bodies = b.world->bodyCount();
  r.awake = b.world->awakeBodyCount();
  std::unique_ptr<Aim> aim;
  if (side == Side::SameCalls && c.aim) aim = std::make_unique<Aim>(*b.world);
  if (timing) timing->ResumeTiming();
  if (side == Side::Frame)
    RunFrames(*b.engine, *MergeManager::Instance, c);
  else if (side == Side::StepAlone)
    RunRawSteps(*b.world, c);
  else
    RunRawSameCalls(*b.world, *b.piled, aim.get(), c);
  if (timing) timing->PauseTiming();
  r.end = b.world->BodyPosesWorldOnly();
  Discard(b);
  if (timing) timing->ResumeTiming();
  return r;
}

void Measure(benchmark::State& state, Side side) {
  const Case c(state);
  const Side other = side == Side::Frame ? AnchorOf(c) : Side::Frame;
  RunResult r;
  for (auto _ : state) {
    r = Play(c, side, &state);
    state.PauseTiming();
    SameState::Check(c.name(), Named(side), Named(other), r.end, [&] { return Play(c, other, nullptr).end; });
    state.ResumeTiming();
  }
  state.counters["fruits"] = r.fruits;
  state.counters["bodies"] = r.bodies;
  state.counters["awake"] = r.awake;
  state.counters["steps"] = c.frames();
}

void BM_FruitDropFrame(benchmark::State& state) { Measure(state, Side::Frame); }
void BM_Box2DStepAlone(benchmark::State& state) { Measure(state, Side::StepAlone); }
void BM_Box2DSameCalls(benchmark::State& state) { Measure(state, Side::SameCalls); }

// Which cases a benchmark runs: every one for the frame, each anchor for the cases it stands beside.
template <Side kSide>
void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"fruits", "sleep", "aim", "drop"});
  for (int n : {50, 100, 200, 400}) {
    const int cases[][3] = {{1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 1}};  // asleep, awake, aiming, dropping
    for (const auto& [sleep, aim, drop] : cases)
      if (kSide == Side::Frame || (kSide == Side::SameCalls) == (aim || drop)) b->Args({n, sleep, aim, drop});
  }
  // Under callgrind one run of each case is enough: instruction counts do not vary.
  const bool once = std::getenv("MG_BENCH_ONCE") != nullptr;
  b->Iterations(once ? 1 : 3)->Repetitions(once ? 1 : 3)->ReportAggregatesOnly(!once)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FruitDropFrame)->Apply(Cases<Side::Frame>);
BENCHMARK(BM_Box2DStepAlone)->Apply(Cases<Side::StepAlone>);
BENCHMARK(BM_Box2DSameCalls)->Apply(Cases<Side::SameCalls>);
}  // namespace

BENCHMARK_MAIN();

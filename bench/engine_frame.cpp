// One headless frame of the engine as the world grows from 1,000 to 100,000 components.
//
// BM_UpdatesFrame: N components that each override Update, one object each, and nothing else in the
// world; against BM_PlainUpdateLoop, its anchor: a plain loop calling the same virtual Update on the
// same components in the same memory (made the same way, in the engine's component pool). What the
// frame costs above the anchor is the engine's bookkeeping: the frame's phases, the walk's checks and
// the hook guard. Both sides run the same number of frames and must end with every component's state
// bit for bit the same.
//
// BM_HeadlessFrame: the same N components with N/10 running routines and N/10 running tweens beside
// them, the mix of a busy scene (no anchor: its figure is the whole frame).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backends/boot.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"
#include "same_state.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;

class Spinner : public Behaviour {
 public:
  float angle = 0;
  void Update() override { angle += 90.0f * Time::deltaTime(); }
};

class Pulser : public Behaviour {
 public:
  int beats = 0;
  Routine Pulse() {
    for (;;) {
      co_await NextFrame();
      ++beats;
    }
  }
};

struct World {
  std::unique_ptr<Engine> engine;
  std::vector<Behaviour*> spinners;  // as the engine sees them: the hook is called through the base

  World(int n, bool busy) {
    EngineOptions o;
    o.seed = 7;
    engine = std::make_unique<Engine>(o);
    StartEngineServices(*engine);
    std::vector<GameObject*> objects;
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::Create("unit" + std::to_string(i));
      spinners.push_back(go->AddComponent<Spinner>());
      objects.push_back(go);
    }
    if (busy) {
      for (int i = 0; i < n / 10; ++i) {
        auto* p = objects[static_cast<size_t>(i)]->AddComponent<Pulser>();
        p->StartCoroutine(p->Pulse());
      }
      for (int i = 0; i < n / 10; ++i)
        Tweens::DOMoveX(objects[static_cast<size_t>(i)]->transform(), 10.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    engine->Tick(kFrame);  // Start runs here, and the first Update
  }

  SameState::State Angles() const {
    SameState::State s;
    for (const Behaviour* b : spinners) s.push_back(static_cast<const Spinner*>(b)->angle);
    return s;
  }
};

// The timed parts, kept out of line so that callgrind can count them alone.
[[gnu::noinline]] void RunFrames(Engine& engine, int64_t frames) {
  for (int64_t i = 0; i < frames; ++i) engine.Tick(kFrame);
}
[[gnu::noinline]] void RunPlainLoop(const std::vector<Behaviour*>& components, int64_t frames) {
  for (int64_t i = 0; i < frames; ++i)
    for (Behaviour* b : components) b->Update();
}

enum class Side { Frame, PlainLoop };
const char* Named(Side s) { return s == Side::Frame ? "engine frame" : "plain update loop"; }

// Builds the world and runs `frames` frames of one side; the components' state at the end.
SameState::State Run(Side side, int n, int64_t frames, benchmark::State* timed) {
  World w(n, false);
  auto run = [&] {
    if (side == Side::Frame)
      RunFrames(*w.engine, frames);
    else
      RunPlainLoop(w.spinners, frames);
  };
  if (timed)
    for (auto _ : *timed) run();  // one iteration: the whole run
  else
    run();
  return w.Angles();
}

void MeasureUpdates(benchmark::State& state, Side side) {
  const int n = static_cast<int>(state.range(0));
  const int64_t frames = state.range(1);
  const SameState::State end = Run(side, n, frames, &state);
  const Side other = side == Side::Frame ? Side::PlainLoop : Side::Frame;
  SameState::Check("components:" + std::to_string(n) + "/frames:" + std::to_string(frames), Named(side), Named(other),
                   end, [&] { return Run(other, n, frames, nullptr); });
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(n) * static_cast<double>(frames),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["steps"] = static_cast<double>(frames);
}

void BM_UpdatesFrame(benchmark::State& state) { MeasureUpdates(state, Side::Frame); }
void BM_PlainUpdateLoop(benchmark::State& state) { MeasureUpdates(state, Side::PlainLoop); }

// About 20 million component updates a run, whatever N: long enough to time, and the same frames on
// both sides.
void UpdateCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"components", "frames"});
  for (int n : {1000, 10000, 100000}) b->Args({n, 20'000'000 / n});
  // Under callgrind one run of each case is enough: instruction counts do not vary.
  const bool once = std::getenv("MG_BENCH_ONCE") != nullptr;
  b->Iterations(1)->Repetitions(once ? 1 : 7)->ReportAggregatesOnly(!once)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_UpdatesFrame)->Apply(UpdateCases);
BENCHMARK(BM_PlainUpdateLoop)->Apply(UpdateCases);

void BM_HeadlessFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w(n, true);
  for (auto _ : state) w.engine->Tick(kFrame);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["routines"] = static_cast<double>(w.engine->routines().Count());
  state.counters["tweens"] = static_cast<double>(w.engine->tweens().Count());
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();

// One headless frame with N updating components, N/10 running routines and N/10 running tweens, for N
// from 1,000 to 100,000: the cost per component should stay flat as the world grows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "platform/backends/boot.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"

namespace {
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

void BM_HeadlessFrame(benchmark::State& state) {
  EngineOptions o;
  o.seed = 7;
  Engine engine(o);
  StartEngineServices(engine);
  std::vector<GameObject*> objects;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject* go = GameObject::Create("unit" + std::to_string(i));
    go->AddComponent<Spinner>();
    objects.push_back(go);
  }
  for (int i = 0; i < n / 10; ++i) {
    auto* p = objects[static_cast<size_t>(i)]->AddComponent<Pulser>();
    p->StartCoroutine(p->Pulse());
  }
  for (int i = 0; i < n / 10; ++i)
    Tweens::DOMoveX(objects[static_cast<size_t>(i)]->transform(), 10.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
  engine.Tick(1.0 / 60.0);  // Start runs here
  for (auto _ : state) engine.Tick(1.0 / 60.0);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["routines"] = static_cast<double>(engine.routines().Count());
  state.counters["tweens"] = static_cast<double>(engine.tweens().Count());
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();

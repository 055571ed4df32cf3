// The cost of drawing a frame: building its draw list on the CPU (the scene walk, sprite and glyph
// look-ups, quads and instances), against the frame the engine ticks for the same scene (BM_Tick);
// and the real frame in a 540 x 960 window under Mesa's software renderer (SDL's offscreen driver
// when no display is set): tick, draw, present and wait for the picture, frame after frame of a scene
// that keeps moving, with the median and 95th percentile of the frames and how many missed 16.7 ms.
// Every figure carries the cores the program may run on (the counter "cores": run it under
// `taskset -c 0,1` for a two-core machine); counters: draw calls and quads per frame.
//
// Scenes: the fruit board with 200 fruits in the box, fruits dropped into it twice a second and the
// pointer sweeping the cloud across it; and the fight with 30 units on each side.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_scenes.h"
#include "game_engine.h"
#include "content/battle_content.h"
#include "content/battle_data.h"
#include "content/scenes.h"
#include "fruit_drop/fruit.h"
#include "fruit_drop/merge_manager.h"
#include "meta/store_manager.h"
#include "platform/backends/boot.h"
#include "platform/backends/sdl_window.h"
#include "platform/render/draw_list_builder.h"
#include "platform/storage/settings.h"
#include "shell/game_data_manager.h"

namespace {
using namespace bench_scenes;
std::unique_ptr<Engine> Make(int which) { return which == 0 ? FruitBoard(200) : Battle(30); }
const char* Name(int which) { return which == 0 ? "fruit board, 200 fruits" : "fight, 30 units a side"; }

// The cores this process may run on.
int Cores() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

void BM_BuildDrawList(benchmark::State& state) {
  auto engine = Make(static_cast<int>(state.range(0)));
  TextureAtlas atlas;
  SpriteSheet sprites(atlas);
  TextAtlas text(atlas, WindowOptions{}.fontPath);
  DrawListBuilder builder(sprites, text);
  DrawList list;
  builder.Build(*engine, 0.5f, list);  // the sprites and glyphs are made once, on first sight
  for (auto _ : state) builder.Build(*engine, 0.5f, list);
  state.SetLabel(Name(static_cast<int>(state.range(0))));
  state.counters["drawCalls"] = list.DrawCalls();
  state.counters["quads"] = static_cast<double>(list.quads.size() / 4);
  state.counters["cores"] = Cores();
  engine.reset();
}
BENCHMARK(BM_BuildDrawList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The anchor: one frame of the engine for the same scene (physics, updates, routines, tweens).
void BM_Tick(benchmark::State& state) {
  auto engine = Make(static_cast<int>(state.range(0)));
  for (auto _ : state) engine->Tick(kFrame);
  state.SetLabel(Name(static_cast<int>(state.range(0))));
  state.counters["cores"] = Cores();
  engine.reset();
}
BENCHMARK(BM_Tick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The real frame, at the window's default size: the tick of a moving scene, its draw list, upload, GL
// draw and swap, waited for. Each frame is timed on its own; the benchmark's time is their mean.
constexpr int kRealFrames = 300;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

void BM_FrameInWindow(benchmark::State& state) {
  if (!DisplayNamed()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string why;
  auto window = SdlWindow::Open(WindowOptions{}, &why);
  if (!window) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  const int which = static_cast<int>(state.range(0));
  auto engine = Make(which);
  int frame = 0;
  auto oneFrame = [&] {
    KeepMoving(which == 0, frame++);
    engine->Tick(kFrame);
    window->Present(*engine);
    window->WaitForGpu();
  };
  for (int i = 0; i < 30; ++i) oneFrame();  // the sprites, glyphs and meshes are made on first sight
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    oneFrame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  state.SetLabel(Name(which));
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["missed"] = static_cast<double>(ms.end() - std::upper_bound(ms.begin(), ms.end(), kFrameBudgetMs));
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["cores"] = Cores();
  state.counters["drawCalls"] = window->lastDrawCalls();
  engine.reset();
}
BENCHMARK(BM_FrameInWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(kRealFrames);
}  // namespace

BENCHMARK_MAIN();

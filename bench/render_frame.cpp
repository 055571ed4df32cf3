// The cost of drawing a frame: building its draw list on the CPU (the scene walk, sprite and glyph
// look-ups, quads and instances), and the whole frame in a 540 x 960 window under Mesa's software
// renderer (SDL's offscreen driver when no display is set). Each against the frame the engine ticks
// for the same scene (BM_Tick), measured in the same run. Counters: draw calls and quads per frame.
//
// Scenes: the fruit board with 200 fruits in the box, and the fight with 30 units on each side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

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
  engine.reset();
  GameDataManager::ResetInstance();
}
BENCHMARK(BM_BuildDrawList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The anchor: one frame of the engine for the same scene (physics, updates, routines, tweens).
void BM_Tick(benchmark::State& state) {
  auto engine = Make(static_cast<int>(state.range(0)));
  for (auto _ : state) engine->Tick(kFrame);
  state.SetLabel(Name(static_cast<int>(state.range(0))));
  engine.reset();
  GameDataManager::ResetInstance();
}
BENCHMARK(BM_Tick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The whole picture: draw list, upload, GL draw and swap, waited for, at the window's default size.
void BM_FrameInWindow(benchmark::State& state) {
  if (!DisplayNamed()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string why;
  auto window = SdlWindow::Open(WindowOptions{}, &why);
  if (!window) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  auto engine = Make(static_cast<int>(state.range(0)));
  window->Present(*engine);
  for (auto _ : state) {
    window->Present(*engine);
    window->WaitForGpu();
  }
  state.SetLabel(Name(static_cast<int>(state.range(0))));
  state.counters["drawCalls"] = window->lastDrawCalls();
  engine.reset();
  GameDataManager::ResetInstance();
}
BENCHMARK(BM_FrameInWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();

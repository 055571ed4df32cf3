// The cost of drawing a frame: building its draw list on the CPU (the scene walk, sprite and glyph
// look-ups, quads and instances), and the whole frame in a 540 x 960 window under Mesa's software
// renderer (SDL's offscreen driver when no display is set). Each against the frame the engine ticks
// for the same scene (BM_Tick), measured in the same run. Counters: draw calls and quads per frame.
//
// Scenes: the fruit board with 200 fruits in the box, and the fight with 30 units on each side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "game_engine.h"
#include "battle/controller.h"
#include "battle/game_controller.h"
#include "battle/player_controller.h"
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
constexpr double kFrame = 1.0 / 60.0;

// 200 fruits of the five smallest kinds, falling in rows through the box.
std::unique_ptr<Engine> FruitBoard(int fruits) {
  auto e = MakeGameEngine(7);
  e->LoadSceneNow("MergeGameplay");
  e->Tick(kFrame);
  MergeManager& board = *MergeManager::Instance;
  for (int i = 0; i < fruits; ++i) {
    const Vector3 at(-1.3f + 0.29f * static_cast<float>(i % 10), -2.6f + 0.3f * static_cast<float>(i / 10), 0);
    GameObject* go = board.Fruits()[static_cast<size_t>(i % 5)].Instantiate(at, Quat::identity);
    go->SetTag("Untagged");  // no merges while measuring
    Fruit* f = go->GetComponent<Fruit>();
    f->SwitchToNormalPhysics();
    board.Add(f);
  }
  for (int k = 0; k < 30; ++k) e->Tick(kFrame);
  return e;
}

// The fight a second after it started: both armies in three rows across the field, every kind in
// turn, generations 0 to 2, the camera at its fight position, the health bars up and the first blows
// landed.
std::unique_ptr<Engine> Battle(int perSide) {
  auto e = MakeGameEngine(7);
  e->LoadSceneNow("GamePlay");
  e->Tick(kFrame);
  const auto data = std::make_shared<const content::battle::BattleData>(content::battle::LoadBattleData());
  PlayerController& pc = *Controller::Player();
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < perSide; ++i) {
      const auto& kind = data->units[static_cast<size_t>(i) % data->units.size()];
      // Made as the scene makes its units: the whole tree first, then its components wake.
      const Template unit(kind.id, [data, &kind, i, side](GameObject& root) {
        content::battle::BuildUnit(root, *data, kind, i % 3, side == 0);
      });
      const float row = static_cast<float>(i / 10) * 2.5f;
      const Vector3 at(-10.0f + 1.5f * static_cast<float>(i % 10), 0, side ? 8.0f + row : -9.0f + row);
      GameObject* go = unit.Instantiate(at, side ? Quat::Euler({0, 180, 0}) : Quat::identity);
      (side ? *pc.opponentPlayerCommonView : pc.mainPlayerCommonView).emplace_back(go->GetComponent<CommonView>());
    }
  e->Tick(kFrame);
  Controller::Game()->DoPlay();
  for (int k = 0; k < 66; ++k) e->Tick(kFrame);
  return e;
}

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

// One frame of dragging a unit over the battle's full grid: the downward probe for the cell under the
// unit, the cell highlight (the target changes every frame here), the finger point through the camera.
// BM_DragHandler times the drag handler alone; BM_DragFrame a whole engine frame during the drag.
#include <benchmark/benchmark.h>

#include <memory>

#include "game_engine.h"
#include "platform/backends/boot.h"
#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/grid_view.h"
#include "battle/input_handler.h"
#include "battle/level_controller.h"
#include "battle/level_view.h"
#include "battle/player_controller.h"
#include "content/scenes.h"
#include "meta/store_manager.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/storage/prefs.h"
#include "platform/render/rendering.h"
#include "platform/storage/settings.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;

// A battle scene whose 15 cells all hold a unit, with the unit on the first cell lifted by a press.
struct FullGridDrag {
  std::unique_ptr<Engine> engine;
  InputHandler* dragged = nullptr;
  Vector2 above[2];

  FullGridDrag() {
    engine = MakeGameEngine(11);
    PreferenceStore& p = engine->prefs();
    p.SetInt("LEVELS_KEY", 0);
    p.SetInt("LEVEL_NO_KEY", 1);
    p.SetInt("LEVEL_TUTORIAL_KEY", 6);
    const char* kinds[] = {"archar", "sword", "spear", "club", "shield"};
    for (int i = 0; i < 15; ++i) {
      const std::string cell = "Quad (" + std::to_string(i) + ")";
      p.SetString("id_" + cell, kinds[i % 5]);
      p.SetInt("gen_" + cell, i % 3);
    }
    engine->LoadSceneNow("GamePlay");
    for (int i = 0; i < 3; ++i) engine->Tick(kFrame);
    LevelView* view = Controller::Level()->currentLevelView.get();
    CommonView* unit = view->GridAt(0)->currentStandingPlayer.get();
    dragged = unit->inputHandler.get();
    const Camera& cam = *Camera::main();
    above[0] = InputHandler::HoldPointAbove(cam, view->GridAt(6)->transform().position());
    above[1] = InputHandler::HoldPointAbove(cam, view->GridAt(7)->transform().position());
    const Vector3 press = cam.WorldToScreenPoint(unit->transform().position() + Vector3(0, 1.1f, 0));
    Input::QueuePointer(PointerEvent::Down, {press.x, press.y});
    engine->Tick(kFrame);
    for (int i = 0; i < 6; ++i) {
      Input::QueuePointer(PointerEvent::Move, above[0]);
      engine->Tick(kFrame);
    }
  }
  ~FullGridDrag() {
    engine.reset();
    AppSettings::Clear();
  }
};

void BM_DragHandler(benchmark::State& state) {
  FullGridDrag s;
  size_t i = 0;
  for (auto _ : state) {
    // The finger alternates between two cells (one holds an unmergeable unit, one a mergeable or not).
    Input::QueuePointer(PointerEvent::Move, s.above[++i & 1]);
    state.PauseTiming();
    s.engine->Tick(kFrame);  // applies the pointer and runs the frame's own drag call
    state.ResumeTiming();
    s.dragged->Drag();
  }
}
BENCHMARK(BM_DragHandler);

void BM_DragFrame(benchmark::State& state) {
  FullGridDrag s;
  size_t i = 0;
  for (auto _ : state) {
    Input::QueuePointer(PointerEvent::Move, s.above[++i & 1]);
    s.engine->Tick(kFrame);
  }
}
BENCHMARK(BM_DragFrame);
}  // namespace

BENCHMARK_MAIN();

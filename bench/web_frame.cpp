// The browser's figure for bench/render_frame.cpp's BM_FrameInWindow: the same two scenes (the fruit
// board with 200 fruits, the battle with 30 units a side), kept moving the same way, each frame
// ticked, drawn on the page's canvas and waited for (glFinish), one frame per animation frame.
// Prints "web frame: SCENE: X ms (N frames)" to the console for bench/web.sh.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "bench_scenes.h"
#include "platform/backends/frame_loop.h"
#include "platform/backends/sdl_window.h"
#include "platform/core/time.h"

int main() {
  std::string why;
  std::shared_ptr<SdlWindow> window = OpenWindow(WindowOptions{}, &why);
  if (!window) {
    std::printf("web frame: no canvas: %s\n", why.c_str());
    return 1;
  }
  constexpr int kWarm = 30, kMeasured = 240;
  struct State {
    int scene = 0, frame = 0;
    std::unique_ptr<Engine> engine;
    std::vector<double> ms;
  };
  auto s = std::make_shared<State>();
  auto frame = [window, s]() -> std::optional<double> {
    if (!s->engine) {
      if (s->scene == 2) return std::nullopt;
      s->engine = s->scene == 0 ? bench_scenes::FruitBoard(200) : bench_scenes::Battle(30);
      s->frame = 0;
      s->ms.clear();
    }
    const double t0 = window->Seconds();
    bench_scenes::KeepMoving(s->scene == 0, s->frame);
    s->engine->Tick(bench_scenes::kFrame);
    window->Present(*s->engine);
    window->WaitForGpu();
    if (s->frame++ >= kWarm) s->ms.push_back((window->Seconds() - t0) * 1000.0);
    if (s->frame == kWarm + kMeasured) {
      std::sort(s->ms.begin(), s->ms.end());
      double sum = 0;
      for (double v : s->ms) sum += v;
      std::printf("web frame: %s: %.2f ms mean, %.2f ms median (%d frames, %d draw calls)\n",
                  s->scene == 0 ? "fruit board, 200 fruits" : "battle, 30 units a side",
                  sum / static_cast<double>(s->ms.size()), s->ms[s->ms.size() / 2], kMeasured, window->lastDrawCalls());
      s->engine.reset();
      ++s->scene;
    }
    return 0.0;
  };
  RunFrameLoop(frame, [] { std::printf("web frame: done\n"); });
  return 0;
}

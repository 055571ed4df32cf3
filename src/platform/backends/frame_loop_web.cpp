#include <emscripten/emscripten.h>

#include <memory>

#include "platform/backends/frame_loop.h"

namespace {
struct Loop {
  std::function<std::optional<double>()> frame;
  std::function<void()> finished;
};

void OneFrame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  const std::unique_ptr<Loop> done(loop);
  done->finished();
}
}  // namespace

void RunFrameLoop(std::function<std::optional<double>()> frame, std::function<void()> finished) {
  // 0 frames a second: the browser's animation frame. The loop's record lives until the last frame.
  emscripten_set_main_loop_arg(OneFrame, new Loop{std::move(frame), std::move(finished)}, 0, false);
}

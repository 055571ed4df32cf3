/*
 * Calls frame until it returns nothing, sleeping for each positive idle time, then calls finished.
 */
#include "platform/backends/frame_loop.h"

#include <chrono>
#include <thread>

void RunFrameLoop(std::function<std::optional<double>()> frame, std::function<void()> finished) {
  while (const std::optional<double> idle = frame())
    if (*idle > 0) std::this_thread::sleep_for(std::chrono::duration<double>(*idle));
  finished();
}

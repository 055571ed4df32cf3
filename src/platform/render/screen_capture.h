// The last drawn frame, for the game's share of a screenshot: the boot installs it with the backend
// that draws frames; a headless run has none and says so.
#pragma once

#include <functional>
#include <string>

#include "platform/core/engine.h"

class ScreenCapture : public EngineService {
 public:
  // Writes the last presented frame as a PNG; false with a message when nothing draws frames.
  using Writer = std::function<bool(const std::string& path, std::string* error)>;
  explicit ScreenCapture(Writer writer) : writer_(std::move(writer)) {}

  // Through the running engine's capture; without one (headless) false with a message.
  static bool WritePng(const std::string& path, std::string* error);

 private:
  Writer writer_;
};

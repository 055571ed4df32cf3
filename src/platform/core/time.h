// The engine's clock: frame time, fixed step, scaled and unscaled time, time scale and frame count.
// The engine advances it once per frame; a headless run advances it by a fixed frame time.
#pragma once

#include <cstdint>

struct TimeState {
  double deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02;
  double time = 0, fixedTime = 0, unscaledTime = 0, timeScale = 1;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime() { return static_cast<float>(s_.deltaTime); }
  static float unscaledDeltaTime() { return static_cast<float>(s_.unscaledDeltaTime); }
  static float fixedDeltaTime() { return static_cast<float>(s_.fixedDeltaTime); }
  static void SetFixedDeltaTime(double dt) { s_.fixedDeltaTime = dt; }
  // Scaled game time since start; inside a fixed step it reads the fixed-step time.
  static float time() { return static_cast<float>(s_.inFixedStep ? s_.fixedTime : s_.time); }
  static double timeAsDouble() { return s_.inFixedStep ? s_.fixedTime : s_.time; }
  static float fixedTime() { return static_cast<float>(s_.fixedTime); }
  static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
  static double realtimeSinceStartup() { return s_.unscaledTime; }
  static float timeScale() { return static_cast<float>(s_.timeScale); }
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
  static int64_t frameCount() { return s_.frameCount; }
  static bool inFixedTimeStep() { return s_.inFixedStep; }

 private:
  friend class Engine;
  static inline TimeState s_{};
};

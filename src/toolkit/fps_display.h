// The frame-rate readout of a developer build, and the target frame rate set at start.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Text;

class FPSDisplay : public Behaviour {
 public:
  // Counted down in Time::deltaTime, and also the span one reading is averaged over.
  float updateInterval = 0.5f;
  bool showMedian = false;
  // The most the median may move at one refresh, as a share of average.
  float medianLearnrate = 0.05f;
  // The sum of the per-frame rates since the last refresh; frames is its divisor, and both restart
  // together.
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
  float currentFPS = 0, median = 0, average = 0;
  Ref<Text> uguiText;

  float CurrentFPS() const { return currentFPS; }
  float FPSMedian() const { return median; }
  float FPSAverage() const { return average; }
  // Both climb again from zero over many refreshes, as average closes a tenth of its gap each
  // time.
  void ResetMedianAndAverage() { median = average = 0; }
  void Start() override;
  void Update() override;
};

class FPSHandler : public Behaviour {
 public:
  static inline float currentFps = 0;
  int fps = 60;
  static inline float deltaTime = 0;
  void Awake() override;
  bool WantsUpdates() const override { return false; }
};

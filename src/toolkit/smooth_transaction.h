// Frame-rate-independent smoothing towards a value.
#pragma once

#include "platform/core/engine.h"

class SmoothTransaction : public Behaviour {
 public:
  static inline float deltaTime = 0;
  // Moves output part of the way: at speed 5 and a 0.1 s frame it covers half the gap. The clamp
  // stops overshoot.
  static void SmoothTransactionFloatLerpUpdate(float to, float speed, float& output) {
    output += (to - output) * Mathf::Clamp01(deltaTime * speed);
  }
  void Update() override;
};

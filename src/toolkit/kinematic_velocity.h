// The direction an object moved in during the last frame (unit length, or zero when it stood).
#pragma once

#include "platform/core/engine.h"

class KinematicVelocity : public Behaviour {
 public:
  Vector3 velocity{0.0f}, newpos{0.0f}, oldpos{0.0f};
  void Start() override;
  void Update() override;
};

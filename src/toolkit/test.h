// The midpoint of two objects and half their difference, kept for a scene probe.
#pragma once

#include "platform/core/engine.h"

class Test : public Behaviour {
 public:
  Ref<GameObject> A, B;
  Vector3 center{0.0f}, centerInvert{0.0f};
  void Update() override;
};

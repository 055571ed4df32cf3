// Measures the distance of A and B, or places C at their difference times a multiplier.
#pragma once

#include "platform/core/engine.h"

class DistanceChecker : public Behaviour {
 public:
  Ref<GameObject> objA, objB, objC;
  float distance = 0;
  bool isCheckDistance = false;
  float multiplier = 1;
  void Update() override;
};

// Two objects and a spacing for a direction probe placed in a scene; it does nothing itself.
#pragma once

#include "platform/core/engine.h"

class DirectionC : public Behaviour {
 public:
  bool calculateNow = false;
  Ref<GameObject> A, B;
  float deltaDist = 0.5f;
  bool WantsUpdates() const override { return false; }
};

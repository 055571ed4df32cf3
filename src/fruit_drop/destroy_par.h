// Removes an effect object a second after it starts, so spent particle effects do not pile up.
#pragma once

#include "platform/core/engine.h"

class DestroyPar : public Behaviour {
 public:
  float timer = 1.0f;  // carried with the effect; the lifetime is fixed
  void Start() override;
  bool WantsUpdates() const override { return false; }
};

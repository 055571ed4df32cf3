// Destroys its object some seconds after start (0: never).
#pragma once

#include "platform/core/engine.h"

class SelfDestruct : public Behaviour {
 public:
  float selfdestruct_in = 4;
  void Start() override;
  bool WantsUpdates() const override { return false; }
};

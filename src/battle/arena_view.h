// The part of an arena's look that is not objects of its own: the sky behind it. The level that
// carries it sets the main camera's background when it starts.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/math.h"

class ArenaView : public Behaviour {
 public:
  Color skyTop{0.45f, 0.7f, 0.98f};
  Color skyBottom{0.8f, 0.92f, 1.0f};

  void Start() override;
  bool WantsUpdates() const override { return false; }
};

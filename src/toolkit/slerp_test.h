// Editor guides for a spherical interpolation; nothing happens in the running game.
#pragma once

#include <vector>

#include "platform/core/engine.h"

class SlerpTest : public Behaviour {
 public:
  Ref<GameObject> _start, _center, _end;
  int _count = 15;
  // The points the guide would mark, from start to end around the centre.
  std::vector<Vector3> Points() const;
  bool WantsUpdates() const override { return false; }
};

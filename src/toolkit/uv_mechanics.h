// Names the views of a paint-and-peel effect for the scene; it does nothing itself.
#pragma once

#include "toolkit/uv_views.h"

class UVMechanics : public Behaviour {
 public:
  Ref<UVViews> uVViews;
  bool WantsUpdates() const override { return false; }
};

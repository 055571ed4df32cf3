// A floating score label in the world.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

class PointPopUpView : public Behaviour {
 public:
  Ref<Text> text;
  void Disable() { gameObject()->SetActive(false); }
  bool WantsUpdates() const override { return false; }
};

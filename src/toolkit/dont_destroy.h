// The first one survives scene loads; later copies remove themselves.
#pragma once

#include "platform/core/engine.h"

class DontDestroy : public Behaviour {
 public:
  static inline SceneSingleton<DontDestroy> Instance;
  void Awake() override;
  bool WantsUpdates() const override { return false; }
};

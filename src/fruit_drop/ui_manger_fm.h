// The fruit-drop screen's manager: the panels other components of the screen reach through it.
#pragma once

#include "platform/core/engine.h"

class UIMangerFM : public Behaviour {
 public:
  static inline Ref<UIMangerFM> instance;

  Ref<GameObject> spawnInGroupPanel;  // the bulk-spawn offer

  void Awake() override;
  bool WantsUpdates() const override { return false; }
};

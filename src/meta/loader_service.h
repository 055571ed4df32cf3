// The store's busy indicator: an object shown while a purchase is being worked on.
#pragma once

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"

class LoaderService : public Behaviour {
 public:
  // The first one created; a later one does not replace it while it lives.
  static inline SceneSingleton<LoaderService> Instance;

  Ref<GameObject> loader;

  void Awake() override;
  bool WantsUpdates() const override { return false; }

  void Show();
  void Hide();
};

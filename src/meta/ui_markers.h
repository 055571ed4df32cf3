// Small screen components with little or no logic of their own.
#pragma once

#include "platform/core/engine.h"

// Marks the free-gift box.
class UIFreeGift : public Behaviour {
 public:
  bool WantsUpdates() const override { return false; }
};

// An information panel that its own button hides.
class UIGameInfo : public Behaviour {
 public:
  void Hide() { gameObject()->SetActive(false); }
  bool WantsUpdates() const override { return false; }
};

// A tab of a category list and the object it stands for.
class UICategoryView : public Behaviour {
 public:
  Ref<GameObject> objectToActive;
  bool WantsUpdates() const override { return false; }
};

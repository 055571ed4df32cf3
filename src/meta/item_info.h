// A collectible item of the purchase page. The item's id is its object's name; its owned counter is
// the preference integer under that name.
#pragma once

#include <string>

#include "platform/core/engine.h"

class ItemInfo : public Behaviour {
 public:
  // Preference key under which the selected item of this item's category is stored.
  std::string key;
  // The lock overlay, shown while the item is not owned.
  Ref<GameObject> locker;
  // Editor slots the logic does not read.
  Ref<GameObject> holder;
  std::string meshFilter;

  // Shows the lock overlay exactly when the item is not owned.
  void Start() override;
  bool WantsUpdates() const override { return false; }

  // The item's button: select it, buying it first when it is not owned.
  void Select();
  const std::string& ItemId() const { return name(); }
};

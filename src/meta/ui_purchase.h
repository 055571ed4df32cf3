// The purchase page: the collectible items in two carousels (characters and sticks), each opening on
// the item stored as selected in its category. An owned item is selected when it snaps into the
// middle; an item's button buys it first when it is not owned. Too few coins shake the coin display
// and open the coin pop-up.
#pragma once

#include "platform/core/scene_singleton.h"
#include "meta/item_info.h"
#include "platform/core/engine.h"
#include "platform/render/animator.h"
#include "platform/ui/interface_layer.h"
#include "toolkit/scroll_snap_layout_group.h"

class UIPurchase : public Behaviour {
 public:
  static inline SceneSingleton<UIPurchase> Instance;

  Ref<GameObject> canvas;
  Ref<Text> currency;
  Ref<Animator> notEnoughVCAnim;
  int shakeStateHash = 0;
  Ref<GameObject> coinRoot;
  Sequence notEnoughCurrencySequence;
  Ref<ScrollSnapLayoutGroup> playerGroup;
  Ref<ScrollSnapLayoutGroup> stickGroup;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool OnMessage(const std::string& message, const std::function<void(bool)>& isFinished) override;
  bool WantsUpdates() const override { return false; }

  void NotEnoughVC();

 private:
  // Opens a carousel on the item stored as its category's selection; with no match (or no items) it
  // stays where it is.
  void ScrollToSelection(ScrollSnapLayoutGroup& group);
  void OnCarouselSelect(GameObject* item);
  void OnSelectItem(ItemInfo* info, bool notEnoughCurrency);
  int selectToken_ = 0;
};

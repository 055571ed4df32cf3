// A carousel: lays the children of its content out in a row (or a column) spacing apart, snaps the
// item nearest to its centre point into place once the finger lets go, shows that item at
// selectedSize and the others at deselectedSize, and reports a newly centred item through OnSelect.
// It drives the scroll view on its own object; the item pickers of the purchase page are made of it.
//
// It lays itself out with at least two items only (the distance between items 0 and 1 is the snap
// step); with fewer it neither scales, selects nor snaps. Items that leave the screen (past a margin)
// are switched off and come back on when they return.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class ScrollSnapLayoutGroup : public Behaviour, public IBeginDragHandler, public IEndDragHandler {
 public:
  enum class ScrollType { Horizontal = 0, Verical = 1 };

  ScrollType scrollType = ScrollType::Horizontal;
  ScrollType currentScrollType = ScrollType::Horizontal;
  // Bends the row: each item sits sideways by its index distance from the selected one × curveAmount,
  // towards positive x with rightCircular, else negative.
  bool circular = false;
  bool rightCircular = false;
  float curveAmount = 35;
  std::vector<Ref<GameObject>> items;  // the content's direct children, in child order
  float spacing = 150;                 // may be negative
  float selectedSize = 2;
  float deselectedSize = 1;
  float offsetToHideItems = 50;  // screen pixels beyond the edges before an item is switched off
  Ref<RectTransform> scrollPanel;
  Ref<RectTransform> centerTransform;
  std::vector<float> distance;
  bool isDragging = false;
  bool initializeDone = false;
  int32_t itemDistance = 0;
  int32_t minItemNum = 0;
  Ref<GameObject> selectedObject;
  float currentSpacing = 0;
  std::function<void(GameObject*)> OnSelect;
  Ref<GameObject> putItemsUnderThisObject;
  Vector3 initialPos{0.0f};  // where each layout puts the content
  int32_t CURRENT_ITEM_IND = 0;

  // What attaching the component in the editor does: stretches its widget over the parent, makes the
  // content ("PutItemsUnderThisObject") and the centre point ("CenterTransform") when they are not
  // given, and sets up the scroll view (its axis only, no inertia, unrestricted) and a dim backdrop.
  void SetUp();
  void Awake() override { Initialize(); }
  void Update() override;
  void OnBeginDrag(PointerEventData&) override { isDragging = true; }
  void OnEndDrag(PointerEventData&) override { isDragging = false; }

  // Takes the content's children as the items and lays them out.
  void Initialize();
  // Initialize again when the content's child count changed.
  void RefreshList();
  // Makes the next layout put item at the content's origin (before the first activation: open on it).
  void MoveTo(GameObject* item);

 private:
  bool horizontal() const { return scrollType == ScrollType::Horizontal; }
  void Layout();
  void ApplyAxes();
  // Scales, selects and snaps; false when an item left the screen this frame (the rest waits).
  bool Select();
  void Bend();
};

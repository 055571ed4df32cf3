// The older horizontal carousel: items spread padding apart inside a full-size holder; the item
// nearest the holder's centre grows to selectedSize while in focus (the others shrink to half) and the
// content snaps to it once the finger lets go. It reports the selected item every time it changes,
// every other item every frame it is not selected, and a press on its own backdrop.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class ScrollRectSnap : public Behaviour, public IBeginDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> itemHolderRectTransform;
  Ref<RectTransform> scrollPanel;
  std::vector<Ref<GameObject>> items;
  Vector2 padding{200.0f, 0.0f};
  float selectedItemZposition = 300;  // not used
  float selectedSize = 2;
  float rotateSpeed = 20;
  // Always in focus, or only while the last press hit something of the interface.
  bool alwaysInFocus = true;
  bool isFocus = true;
  UIEvent OnInitialized;
  UIEvent OnPanelSelect;
  std::function<void(GameObject*)> OnSelect;
  std::function<void(GameObject*)> OnDeselect;
  std::vector<float> distance;
  bool isDragging = false;
  // Snap step: the x distance between items 0 and 1; 0 with fewer than two items (nothing to snap to).
  int32_t itemDistance = 0;
  int32_t minItemNum = 0;
  Ref<GameObject> lastSelectedItem;
  Ref<GameObject> lastDeselctedItem;
  float offsetToHideItems = 50;

  // Builds "ItemHolder" (scaled by itemHolderSize) under the canvas with "ScrollPanel" in it, a copy of
  // each template there, the scroll view and an invisible backdrop that takes the pointer.
  static ScrollRectSnap* Create(const std::vector<Template>& items, Transform* canvas, Vector3 itemHolderSize);

  void Start() override;
  void Update() override;
  void OnBeginDrag(PointerEventData&) override { BeginDrag(); }
  void OnEndDrag(PointerEventData&) override { EndDrag(); }
  void BeginDrag() { isDragging = true; }
  void EndDrag() { isDragging = false; }
  // Turns an item about the carousel's up axis (offered; the update does not use it).
  void Rotate(GameObject* item);

 private:
  void CheckFocus();
};

// A vertical list of equal cells in a grid (a scroll view whose content grows with its items), and
// scrolling it so that an item stands at the top.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class VerticalScrollGridLayoutGroup : public Behaviour {
 public:
  Ref<RectTransform> scrollPanel;
  Ref<GameObject> putItemsUnderThisObject;

  // What attaching the component in the editor does (only while there is no content): stretches its
  // widget over the parent, makes the content "PutItemsUnderThisObject" (stretched, pivot at its top,
  // as tall as its grid needs, children upper-centred), and sets up a vertical scroll view with a dim
  // backdrop.
  void CreatePanels();
  void MoveTo(GameObject* item);
  bool WantsUpdates() const override { return false; }
};

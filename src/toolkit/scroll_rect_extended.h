// A scroll view that can sit inside another one: a drag mostly across its own axis (a horizontal
// swipe on a list that scrolls only vertically) goes to the scroll views around it for the whole
// drag, while a drag along its axis scrolls it.
#pragma once

#include "platform/ui/scroll_rect.h"

class ScrollRectExtended : public ScrollRect {
 public:
  bool routeToParent = false;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
};

/*
 * Decides once, when a drag begins, whether it belongs to this view or to handlers on the objects
 * above it, then sends the later drag and end events the same way. routeToParent carries that
 * choice between the calls.
 */
#include "toolkit/scroll_rect_extended.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace {
// Every enabled handler of H on the objects above this one, nearest first.
template <class H>
void ToParents(const Behaviour& self, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
  for (Transform* t = self.transform().parent(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) (h->*fn)(e);
}
}  // namespace

void ScrollRectExtended::OnInitializePotentialDrag(PointerEventData& e) {
  // The direction is not known yet, so the parents and this view are both prepared.
  ToParents<IInitializePotentialDragHandler>(*this, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  ScrollRect::OnInitializePotentialDrag(e);
}

void ScrollRectExtended::OnBeginDrag(PointerEventData& e) {
  const Vector2 d = e.position - e.pressPosition;
  // With only vertical scrolling on, a move of (30, 10) goes to the parents and (10, 30) scrolls
  // here; equal parts stay here.
  const bool across =
      (!horizontal && std::fabs(d.x) > std::fabs(d.y)) || (!vertical && std::fabs(d.x) < std::fabs(d.y));
  routeToParent = across;
  if (routeToParent)
    ToParents<IBeginDragHandler>(*this, e, &IBeginDragHandler::OnBeginDrag);
  else
    ScrollRect::OnBeginDrag(e);
}

void ScrollRectExtended::OnDrag(PointerEventData& e) {
  if (routeToParent)
    ToParents<IDragHandler>(*this, e, &IDragHandler::OnDrag);
  else
    ScrollRect::OnDrag(e);
}

void ScrollRectExtended::OnEndDrag(PointerEventData& e) {
  if (routeToParent)
    ToParents<IEndDragHandler>(*this, e, &IEndDragHandler::OnEndDrag);
  else
    ScrollRect::OnEndDrag(e);
  routeToParent = false;
}

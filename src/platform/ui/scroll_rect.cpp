/*
 * Moves a content widget under a pointer drag and lets it glide on after the release. The pointer
 * callbacks record where a drag began and place the content relative to that, while LateUpdate
 * measures the speed during the drag and spends it afterwards. Both routes write through
 * SetContentPosition, which holds the axes that are switched off and then applies Clamp.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

// Goes from screen to canvas pixels, then through the inverse of the parent's map. Without a
// content, a parent rectangle, a canvas or an invertible map it returns false and leaves out
// untouched.
bool ScrollRect::PointerInContentSpace(const Vector2& screen, Vector2& out) const {
  const RectTransform* c = content.get();
  const RectTransform* space = c ? c->parentRect() : nullptr;
  const Canvas* canvas = space ? space->canvas() : nullptr;
  Affine2 inv;
  if (!canvas || !space->LocalToCanvas().Inverse(inv)) return false;
  out = inv.Apply(canvas->ScreenToCanvas(screen));
  return true;
}

Vector2 ScrollRect::Clamp(const Vector2& p) const {
  const RectTransform* c = content.get();
  const auto* view = GetComponent<RectTransform>();
  const RectTransform* space = c ? c->parentRect() : nullptr;
  Affine2 toSpace;
  if (movementType != MovementType::Clamped || !view || !space || !space->LocalToCanvas().Inverse(toSpace)) return p;
  // Both boxes in the content's parent space, the content moved to p.
  const Vector2 shift = p - c->anchoredPosition();
  const Rect2 cb = c->CanvasBounds(), vb = view->CanvasBounds();
  const Vector2 cMin = toSpace.Apply(cb.min()) + shift, cMax = toSpace.Apply(cb.max()) + shift;
  const Vector2 vMin = toSpace.Apply(vb.min()), vMax = toSpace.Apply(vb.max());
  Vector2 out = p;
  for (int axis = 0; axis < 2; ++axis) {
    const bool larger = cMax[axis] - cMin[axis] >= vMax[axis] - vMin[axis];
    // A larger content may not uncover the viewport; a smaller one may not leave it.
    const float lowGap = cMin[axis] - vMin[axis], highGap = vMax[axis] - cMax[axis];
    // With a viewport from 0 to 100 and a content from 20 to 320, lowGap is 20, so the position
    // drops by 20 and the low edges meet. A content from -10 to 40 is smaller: lowGap is -10 and
    // it moves up by 10.
    if (larger ? lowGap > 0 : lowGap < 0)
      out[axis] -= lowGap;
    else if (larger ? highGap > 0 : highGap < 0)
      out[axis] += highGap;
  }
  return out;
}

void ScrollRect::SetContentPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  c->SetAnchoredPosition(Clamp(p));
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = Vector2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  // From where the finger went down: the content keeps to the finger over the drag threshold too.
  if (!content || !PointerInContentSpace(e.pressPosition, pointerStart_)) return;
  contentStart_ = lastPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  Vector2 p;
  if (!dragging_ || !PointerInContentSpace(e.position, p)) return;
  // Measured from the start of the drag, not from the last event, so movement cut off by Clamp
  // does not add up as an error.
  SetContentPosition(contentStart_ + (p - pointerStart_));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = Vector2(0.0f);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  const float dt = Time::unscaledDeltaTime();
  if (!c || dt <= 0) return;
  const Vector2 now = c->anchoredPosition();
  if (dragging_) {
    // The speed of the last frames, smoothed, is what the content glides on with.
    velocity = glm::mix(velocity, (now - lastPosition_) / dt, 0.5f);
    lastPosition_ = now;
    return;
  }
  if (!inertia) {
    velocity = Vector2(0.0f);
    return;
  }
  if (glm::length(velocity) < 1.0f) {
    velocity = Vector2(0.0f);
    return;
  }
  // The power makes the slowdown independent of the frame rate: at 0.135, a speed of 1000 falls to
  // about 367 after half a second and to 135 after a whole one.
  velocity *= std::pow(decelerationRate, dt);
  SetContentPosition(now + velocity * dt);
}

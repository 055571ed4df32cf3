/*
 * Works out where a widget lies in canvas pixels from its anchors, pivot, size and transform.
 * PlaceIn does one step, from a parent's placement to the child's, and placement() repeats it from
 * the root down without caching. Corners, bounds and point tests all derive from the resulting
 * rectangle and map.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"

bool Affine2::Inverse(Affine2& out) const {
  const float det = a * d - b * c;
  // A map flattened by a zero scale has no inverse; out is then left untouched.
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // Uses the inverted matrix just stored, so it must come after out.a to out.d.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

Affine2 Affine2::Trs(const Vector2& t, float radians, const Vector2& s) {
  if (radians == 0.0f) return {s.x, 0.0f, 0.0f, s.y, t.x, t.y};  // most widgets are not turned
  const float cs = std::cos(radians), sn = std::sin(radians);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3& p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
  const Vector3& old = transform().localPosition();
  // The anchored position is the transform's local x and y; z is kept as it was.
  transform().SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::Stretch() {
  SetAnchorMin({0, 0});
  SetAnchorMax({1, 1});
  SetSizeDelta({0, 0});
  SetAnchoredPosition({0, 0});
}

RectTransform* RectTransform::parentRect() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* r = t->gameObject()->GetComponent<RectTransform>()) return r;
  return nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

RectTransform::Placement RectTransform::placement() const {
  if (const RectTransform* parent = parentRect()) {
    const Placement up = parent->placement();
    return PlaceIn(&up);
  }
  return PlaceIn(nullptr);
}

RectTransform::Placement RectTransform::PlaceIn(const Placement* parent) const {
  Vector2 size = sizeDelta_;
  if (parent) {
    // The size is relative to the anchors: a parent 1000 wide, anchors 0 and 1 and a delta of -40
    // give 960.
    size += (anchorMax_ - anchorMin_) * parent->rect.size();
  } else if (const Canvas* c = gameObject()->GetComponent<Canvas>()) {
    size = c->size();  // the root of a canvas spans the canvas
  }
  // The rectangle is laid around its pivot: 200x100 with a centred pivot starts at (-100, -50).
  const Rect2 own{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  if (!parent) {
    // The root's own space has its pivot at the origin; canvas pixels start at its bottom left.
    return {own, Affine2::Translation(-own.min())};
  }
  const Rect2& pr = parent->rect;
  const Vector2 anchorLo = pr.min() + anchorMin_ * pr.size();
  const Vector2 anchorHi = pr.min() + anchorMax_ * pr.size();
  // With a parent from -500 to 500 and anchors 0.2 and 0.6, the anchors lie at -300 and 100; a
  // pivot of 0.5 picks -100.
  const Vector2 anchorPoint = anchorLo + (anchorHi - anchorLo) * pivot_;
  const Transform& t = transform();
  const Quaternion& q = t.localRotation();
  // An unturned widget gets exactly 0, which lets Trs skip the sine and cosine.
  const float angle = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f ? 0.0f : Quat::EulerAngles(q).z * Mathf::Deg2Rad;
  const Vector3& s = t.localScale();
  return {own, parent->toCanvas * Affine2::Trs(anchorPoint + anchoredPosition(), angle, {s.x, s.y})};
}

std::array<Vector2, 4> RectTransform::CanvasCorners() const {
  const Placement at = placement();
  const Rect2& r = at.rect;
  const Affine2& m = at.toCanvas;
  // The corners run bottom left, top left, top right, bottom right, before any turn.
  return {m.Apply(r.min()), m.Apply({r.x, r.y + r.height}), m.Apply(r.max()), m.Apply({r.x + r.width, r.y})};
}

Rect2 RectTransform::CanvasBounds() const {
  const auto c = CanvasCorners();
  // All four corners are compared because a turned widget's extremes can be any of them.
  Vector2 lo = c[0], hi = c[0];
  for (const Vector2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::Contains(const Placement& at, const Vector2& p) {
  Affine2 inv;
  // The point is taken back into the widget's own space, so a turned widget is tested by its true
  // shape, not its bounds.
  if (!at.toCanvas.Inverse(inv)) return false;
  return at.rect.Contains(inv.Apply(p));
}

// Each enabling restarts the time that the event system's guard measures from.
void RectTransform::OnEnable() { shownAt_ = Time::realtimeSinceStartup(); }

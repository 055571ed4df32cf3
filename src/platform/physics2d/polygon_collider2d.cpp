#include "platform/physics2d/polygon_collider2d.h"

#include <limits>

#include "platform/core/engine.h"

namespace {
constexpr size_t MAX_PIECE_POINTS = 8;  // Box2D's limit per convex polygon
}

void PolygonCollider2D::SetPath(std::vector<Vector2> outline) {
  points_ = std::move(outline);
  cacheValid_ = false;
  Refresh();
}

std::vector<Vector2> PolygonCollider2D::Box(float w, float h, const Vector2& c) {
  return {{c.x - w * 0.5f, c.y - h * 0.5f},
          {c.x + w * 0.5f, c.y - h * 0.5f},
          {c.x + w * 0.5f, c.y + h * 0.5f},
          {c.x - w * 0.5f, c.y + h * 0.5f}};
}

std::vector<Vector2> PolygonCollider2D::RegularPolygon(int sides, float radius) {
  std::vector<Vector2> out;
  for (int i = 0; i < sides; ++i) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
    out.emplace_back(std::cos(a) * radius, std::sin(a) * radius);
  }
  return out;
}

void PolygonCollider2D::Geometry(const Vector3& scale, std::vector<ColliderShape>& out) const {
  if (points_.size() < 3) return;
  auto at = [&](size_t i) { return Vector2((points_[i].x + offset.x) * scale.x, (points_[i].y + offset.y) * scale.y); };
  if (points_.size() <= MAX_PIECE_POINTS) {
    ColliderShape s;
    for (size_t i = 0; i < points_.size(); ++i) s.points.push_back(at(i));
    out.push_back(std::move(s));
    return;
  }
  // A fan from the first point: pieces of a convex outline are convex.
  for (size_t start = 1; start + 1 < points_.size(); start += MAX_PIECE_POINTS - 2) {
    ColliderShape s;
    s.points.push_back(at(0));
    for (size_t i = start; i < points_.size() && i < start + MAX_PIECE_POINTS - 1; ++i) s.points.push_back(at(i));
    out.push_back(std::move(s));
  }
}

Bounds PolygonCollider2D::bounds() const {
  const Transform& t = gameObject()->transform();
  // An object (and parents) that has not moved since: no pose to work out (a resting pile asks every frame).
  if (cacheValid_ && cachedStamp_.Holds(t) && offset == cachedOffset_) return cachedBounds_;
  const Vector3 scale = t.lossyScale();
  const Quaternion r = t.rotation();
  const Vector3 origin = t.position();
  if (points_.empty()) return {origin, Vector3(0.0f)};
  // The outline turned and scaled around the origin, as the box of its corners: the same while only
  // the place changes (a held fruit carried around). Rounding keeps the order of sums, so the lowest
  // corner once placed is the lowest turned corner placed: the box comes out bit for bit as if every
  // corner were placed.
  if (!cacheValid_ || r != cachedRotation_ || scale != cachedScale_ || offset != cachedOffset_) {
    Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vector2& p : points_) {
      const Vector3 w = r * Vector3((p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y, 0.0f);
      lo = glm::min(lo, Vector2(w.x, w.y));
      hi = glm::max(hi, Vector2(w.x, w.y));
    }
    cachedLow_ = lo;
    cachedHigh_ = hi;
    cachedRotation_ = r;
    cachedScale_ = scale;
    cachedOffset_ = offset;
    cacheValid_ = true;
  }
  const Vector2 lo(origin.x + cachedLow_.x, origin.y + cachedLow_.y),
      hi(origin.x + cachedHigh_.x, origin.y + cachedHigh_.y);
  cachedBounds_ = {Vector3((lo + hi) * 0.5f, origin.z), Vector3(hi - lo, 0.0f)};
  cachedStamp_.Take();
  return cachedBounds_;
}

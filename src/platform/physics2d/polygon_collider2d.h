// A convex outline collider. Outlines of more than 8 points are split into fan pieces.
#pragma once

#include <optional>
#include <vector>

#include "platform/physics2d/collider2d.h"
#include "platform/core/transform.h"

class PolygonCollider2D : public Collider2D {
 public:
  // Local outline around the object's origin (before offset and scale); a unit box by default.
  const std::vector<Vector2>& points() const { return points_; }
  void SetPath(std::vector<Vector2> outline);

  static std::vector<Vector2> Box(float width, float height, const Vector2& center = Vector2(0.0f));
  // A regular polygon around the origin, its first corner on the right.
  static std::vector<Vector2> RegularPolygon(int sides, float radius);

  void Geometry(const Vector3& scale, std::vector<ColliderShape>& out) const override;
  Bounds bounds() const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  // The last bounds, and the box of the outline turned and scaled for them around the origin: resting
  // shapes are asked every frame.
  mutable Bounds cachedBounds_;
  mutable Vector2 cachedLow_{0.0f}, cachedHigh_{0.0f};
  mutable Vector3 cachedScale_{0.0f};
  mutable Quaternion cachedRotation_{0, 0, 0, 0};
  mutable Vector2 cachedOffset_{0.0f};
  mutable bool cacheValid_ = false;
  mutable TransformStamp cachedStamp_;  // when the transform chain was looked at for the last bounds
};

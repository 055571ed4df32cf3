/*
 * Turns radius, offset and scale into one circle piece.
 */
#include "platform/physics2d/circle_collider2d.h"

#include <cmath>

void CircleCollider2D::Geometry(const Vector3& scale, std::vector<ColliderShape>& out) const {
  ColliderShape s;
  s.circle = true;
  s.center = {offset.x * scale.x, offset.y * scale.y};
  // Mirrored axes count by size: radius 0.5 at scale (2, -3) gives 1.5.
  s.radius = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
  out.push_back(std::move(s));
}

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  Refresh();
}

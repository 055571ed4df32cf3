/*
 * Answers overlap questions from the two sprites' bounds, read afresh on each call, with no state
 * kept. The circle tests use the x half extent as radius and compare it with the centre distance
 * on the x-y plane. The box tests compare axis by axis.
 */
#include "toolkit/sprite_collider.h"

#include <cmath>

namespace {
float PlanarDistance(const Bounds& a, const Bounds& b) {
  return Vec2::Magnitude(Vector2(a.center.x - b.center.x, a.center.y - b.center.y));
}
}  // namespace

bool SpriteCollider::IsCollided(const SpriteRenderer& sa, const SpriteRenderer& sb) {
  const Bounds a = sa.spriteBounds(), b = sb.spriteBounds();
  for (int i = 0; i < 3; ++i) {
    const float ac = a.center[i], ae = a.extents()[i], bc = b.center[i], be = b.extents()[i];
    // The condition is negated so that a NaN bound counts as apart.
    if (!(ac - ae <= bc + be && ac + ae >= bc - be)) return false;
  }
  return true;
}

bool SpriteCollider::IsContains(const SpriteRenderer& a, const SpriteRenderer& b) {
  return a.spriteBounds().Contains(b.spriteBounds().center);
}

bool SpriteCollider::IsCircleOverlappedFully(const SpriteRenderer& sa, const SpriteRenderer& sb) {
  const Bounds a = sa.spriteBounds(), b = sb.spriteBounds();
  // Radii 5 and 2 with centres 3 apart pass, since 5 - 2 >= 3: touching from inside still counts
  // as covered.
  return std::fabs(a.extents().x - b.extents().x) >= PlanarDistance(a, b);
}

bool SpriteCollider::IsCircleInCollision(const SpriteRenderer& sa, const SpriteRenderer& sb) {
  const Bounds a = sa.spriteBounds(), b = sb.spriteBounds();
  // Strict comparison: circles that merely touch do not collide.
  return a.extents().x + b.extents().x > PlanarDistance(a, b);
}

bool SpriteCollider::IsBoxInCollision(const SpriteRenderer& sa, const SpriteRenderer& sb) {
  const Bounds a = sa.spriteBounds(), b = sb.spriteBounds();
  return std::fabs(a.center.x - b.center.x) < a.extents().x + b.extents().x &&
         std::fabs(a.center.y - b.center.y) < a.extents().y + b.extents().y;
}

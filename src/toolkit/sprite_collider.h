// Overlap tests on two sprites' world boxes, for effects that need no physics body.
#pragma once

#include "platform/render/rendering.h"

class SpriteCollider {
 public:
  // The boxes overlap or touch on x, y and z.
  static bool IsCollided(const SpriteRenderer& a, const SpriteRenderer& b);
  // a's box holds b's centre.
  static bool IsContains(const SpriteRenderer& a, const SpriteRenderer& b);
  // Read as circles of their x half extents: a covers b (or b covers a) entirely.
  static bool IsCircleOverlappedFully(const SpriteRenderer& a, const SpriteRenderer& b);
  static bool IsCircleInCollision(const SpriteRenderer& a, const SpriteRenderer& b);
  // The boxes overlap on x and y; touching does not count.
  static bool IsBoxInCollision(const SpriteRenderer& a, const SpriteRenderer& b);
};

// Colours from 0-255 components.
class Colors {
 public:
  static Color RGBA(float r, float g, float b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  static Color RGB(float r, float g, float b) { return RGBA(r, g, b, 255.0f); }
  static Color Alpha(Color c, float a) {
    c.a = a;
    return c;
  }
};

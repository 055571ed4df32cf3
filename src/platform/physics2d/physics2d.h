// Queries of the 2D physics world: ray casts and point tests, and the world's gravity. Queries see
// the bodies where the last physics step (or a change made since) left them.
#pragma once

#include <limits>

#include "platform/core/math.h"
#include "platform/core/object.h"

class Collider2D;
class GameObject;
class Physics2DWorld;

struct RaycastHit2D {
  Ref<Collider2D> collider;  // empty when nothing was hit
  Vector2 point{0.0f};
  Vector2 normal{0.0f};
  float distance = 0;
  float fraction = 0;  // along the cast segment, 0 to 1
  explicit operator bool() const { return static_cast<bool>(collider); }
  GameObject* gameObject() const;
};

class Physics2D {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  // An infinite cast reaches this far; the scenes are a few units across.
  static constexpr float MAX_RAY_LENGTH = 1000.0f;

  // The closest collider along the ray on the given layers. A collider that holds the origin is hit
  // at distance 0 (queriesStartInColliders); triggers are hit while queriesHitTriggers is set.
  static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance = Infinity,
                              int layerMask = AllLayers);
  // The collider that holds the point (the oldest one when several do), or nullptr.
  static Collider2D* OverlapPoint(const Vector2& point, int layerMask = AllLayers);

  static Vector2 gravity();
  static void SetGravity(const Vector2& g);

  // The engine's 2D physics world (made on first use).
  static Physics2DWorld& World();
};

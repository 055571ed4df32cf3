// Queries and settings of the 3D physics world: ray casts with a layer mask, gravity and the layer
// collision matrix. Layers are the objects' layer numbers 0 to 31; a mask has bit n set for layer n.
#pragma once

#include <limits>

#include "platform/core/math.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

namespace LayerMask {
inline constexpr int Everything = ~0;
inline constexpr int IGNORE_RAYCAST_LAYER = 2;
// Every layer except "Ignore Raycast", as casts use by default.
inline constexpr int DefaultRaycastLayers = ~(1 << IGNORE_RAYCAST_LAYER);
constexpr int Of(int layer) { return 1 << layer; }
}  // namespace LayerMask

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, if any
  GameObject* gameObject() const;  // the collider's object
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The nearest collider on a layer of layerMask along the ray, within maxDistance. The direction need
  // not be normalised. The hit's pointers are valid until the end of the frame.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit = nullptr,
                      float maxDistance = Infinity, int layerMask = LayerMask::DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
  // Whether casts hit triggers when a query says UseGlobal (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

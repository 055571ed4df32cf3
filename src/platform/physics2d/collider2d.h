// Base of the 2D colliders: the shape of an object for contacts and queries. On an object with a
// Rigidbody2D the shape moves with the body; without one it is a static shape placed by the transform.
// Shapes follow the transform's scale. A trigger takes part in contacts (OnTriggerEnter2D) but
// pushes nothing; solid shapes report OnCollisionEnter2D.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

struct Physics2DBody;
class Rigidbody2D;

// One convex piece of a collider in the body's frame (scale applied, no rotation).
struct ColliderShape {
  bool circle = false;
  std::vector<Vector2> points;  // polygon outline, 3 to 8 points
  Vector2 center{0.0f};         // circle
  float radius = 0;
};

class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  // Material, read when the shape is built; call Refresh() after changing them on a live collider.
  float density = 1.0f;
  float friction = 0.4f;
  float bounciness = 0.0f;
  Vector2 offset{0.0f};

  bool isTrigger() const { return isTrigger_; }
  // Switching rebuilds the shape, so the contacts it touches begin anew.
  void SetTrigger(bool trigger);
  // Rebuilds the shape after a change of its outline, offset or material.
  void Refresh();

  // The world-space box around the shape as the transform places it now.
  virtual Bounds bounds() const;
  bool OverlapPoint(const Vector2& worldPoint) const;
  Rigidbody2D* attachedRigidbody() const;
  // Creation order among colliders (0 until it first joins the world); older colliders hear of a
  // contact first.
  uint64_t serial() const { return serial_; }

  // The shape's convex pieces at a scale, in the body's frame.
  virtual void Geometry(const Vector3& scale, std::vector<ColliderShape>& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdates() const override { return false; }

 private:
  friend class Physics2DWorld;
  bool isTrigger_ = false;
  bool refreshPending_ = false;
  uint64_t serial_ = 0;            // creation order, set when first attached
  Physics2DBody* body_ = nullptr;  // the world's record of this object, while attached
};

// 3D colliders: box, sphere and capsule shapes placed on a scene object.
//
// A collider on (or below) an object with a Rigidbody moves with that body; a solid one becomes part of
// the body's shape, a trigger one reports overlaps and never collides. A collider with no body is
// static. Enabling and disabling the component switches the collider; its fields (size, trigger
// switch, the object's layer and scale) are read at the start of each physics step and each query.
//
// Trigger overlaps and collisions are collected during the step and delivered after it: every active
// component of both objects (and of an attached body's object) gets OnTriggerEnter / OnTriggerExit /
// OnCollisionEnter, and components that implement TriggerStayListener get OnTriggerStay each step.
// Overlaps need a Rigidbody on at least one side, as do collisions a dynamic one. A collider that is
// disabled or destroyed while overlapping reports no exit.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  Vector3 center{0.0f};  // local offset of the shape

  virtual ColliderShape shape() const = 0;
  // The body this collider moves with: the nearest active Rigidbody on the object or its parents.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape.
  Bounds bounds() const;
  // The shape's dimensions in world units (scale applied): box full size; sphere (r, r, r); capsule
  // (radius, full height, direction).
  virtual Vector3 WorldDimensions() const = 0;
  // The same before scale: box size; sphere (r, r, r); capsule (radius, height, direction).
  virtual Vector3 LocalDimensions() const = 0;
  Vector3 WorldCenter() const;

  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdates() const override { return false; }
};

class BoxCollider : public Collider {
 public:
  Vector3 size{1.0f};
  ColliderShape shape() const override { return ColliderShape::Box; }
  Vector3 WorldDimensions() const override;
  Vector3 LocalDimensions() const override { return size; }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderShape shape() const override { return ColliderShape::Sphere; }
  Vector3 WorldDimensions() const override;
  Vector3 LocalDimensions() const override { return Vector3(radius); }
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis of the height: 0 x, 1 y, 2 z
  ColliderShape shape() const override { return ColliderShape::Capsule; }
  Vector3 WorldDimensions() const override;
  Vector3 LocalDimensions() const override { return {radius, height, static_cast<float>(direction)}; }
};

// Implemented by components that want to hear, every physics step, about each trigger overlap that
// goes on (Behaviour has hooks for the start and the end only).
class TriggerStayListener {
 public:
  virtual ~TriggerStayListener() = default;
  virtual void OnTriggerStay(Collider& other) = 0;
};

// What a 2D contact hook is told about the contact. The pointers are valid for the duration of the
// call only; keep a Ref to anything needed later.
#pragma once

#include "platform/core/math.h"

class Collider2D;
class Rigidbody2D;
class GameObject;

struct Collision2D {
  Collider2D* collider = nullptr;       // the other object's collider
  Collider2D* otherCollider = nullptr;  // this object's collider
  Rigidbody2D* rigidbody = nullptr;     // the other object's rigid body, if it has one
  GameObject* gameObject = nullptr;     // the other object
  Vector2 point{0.0f};                  // first contact point, world space
  Vector2 normal{0.0f};                 // from this object towards the other
  Vector2 relativeVelocity{0.0f};       // the other's velocity relative to this one at the point
  int contactCount = 0;
};

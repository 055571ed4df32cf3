// What a component learns about a collision between two solid colliders.
#pragma once

#include "platform/core/math.h"

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};  // from the other collider towards this one
  float separation = 0;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // its body, if any
  Vector3 relativeVelocity{0.0f};
  ContactPoint contact;
};

// A 3D rigid body: the object (and the colliders on it and below it) moves under the physics world.
//
// The fields are read by the world at the start of every physics step and of every query, so a change
// takes effect there; velocities are written back after each step. A kinematic body follows its
// transform and pushes dynamic bodies without being pushed; a dynamic body's transform is written by
// the world, and a transform moved by game code teleports the body.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit flags of Rigidbody::constraints.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1 << 1;
inline constexpr int FreezePositionY = 1 << 2;
inline constexpr int FreezePositionZ = 1 << 3;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotationX = 1 << 4;
inline constexpr int FreezeRotationY = 1 << 5;
inline constexpr int FreezeRotationZ = 1 << 6;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody : public Behaviour {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool useGravity = true;
  int constraints = RigidbodyConstraints::None;

  Vector3 velocity() const { return velocity_; }
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second
  void SetAngularVelocity(const Vector3& w);

  // Applied at the next physics step; ignored while kinematic.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdates() const override { return false; }

 private:
  friend class PhysicsWorld3D;
  struct Push {
    Vector3 amount;
    ForceMode mode;
    bool torque;
  };
  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};
  bool velocityDirty_ = false;
  bool angularVelocityDirty_ = false;
  std::vector<Push> pushes_;
};

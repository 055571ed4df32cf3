/*
 * Velocities and pushes are only stored here for the physics world to pick up, the former with a
 * dirty mark; enabling and disabling enter the body in that world and take it out.
 */
#include "platform/physics3d/rigidbody.h"

#include "platform/physics3d/physics_world.h"

void Rigidbody::SetVelocity(const Vector3& v) {
  velocity_ = v;
  velocityDirty_ = true;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  angularVelocityDirty_ = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!isKinematic) pushes_.push_back({force, mode, false});
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!isKinematic) pushes_.push_back({torque, mode, true});
}

void Rigidbody::OnEnable() { PhysicsWorld3D::Get().Add(this); }

void Rigidbody::OnDisable() {
  pushes_.clear();
  // With no world there is nothing to leave.
  if (PhysicsWorld3D* w = PhysicsWorld3D::Find()) w->Remove(this);
}

/*
 * Compares positions between updates and keeps only the direction of travel.
 */
#include "toolkit/kinematic_velocity.h"

#include "platform/core/time.h"

void KinematicVelocity::Start() { oldpos = transform().position(); }

void KinematicVelocity::Update() {
  newpos = transform().position();
  const float dt = Time::deltaTime();
  const Vector3 v = dt > 0 ? (newpos - oldpos) / dt : Vector3(0.0f);
  // Tiny speeds count as standing, which also keeps Normalize from a zero vector.
  velocity = Vec3::Magnitude(v) > 1e-5f ? Vec3::Normalize(v) : Vector3(0.0f);
  oldpos = newpos;
}

// The bodies' side of a step: velocities and pushes handed to Bullet, poses and velocities written back.
#include "platform/physics3d/physics_world_impl.h"

void PhysicsWorld3D::Impl::ApplyPushes() {
  for (auto& b : bodies) {
    Rigidbody* rb = b->raw;
    btRigidBody* body = b->body.get();
    if (b->kinematic) {
      rb->pushes_.clear();
      rb->velocityDirty_ = rb->angularVelocityDirty_ = false;
      continue;
    }
    b->before = body->getWorldTransform();
    if (rb->velocityDirty_) SetLinearVelocity(body, ToBt(rb->velocity_));
    if (rb->angularVelocityDirty_) SetAngularVelocity(body, ToBt(rb->angularVelocity_));
    rb->velocityDirty_ = rb->angularVelocityDirty_ = false;
    for (const auto& push : rb->pushes_) {
      const btVector3 v = ToBt(push.amount);
      if (!push.torque) {
        switch (push.mode) {
          case ForceMode::Force: Push(BulletCall::ApplyCentralForce, body, v); break;
          case ForceMode::Acceleration: Push(BulletCall::ApplyCentralForce, body, v * body->getMass()); break;
          case ForceMode::Impulse: Push(BulletCall::ApplyCentralImpulse, body, v); break;
          case ForceMode::VelocityChange:
            SetLinearVelocity(body, body->getLinearVelocity() + v * body->getLinearFactor());
            break;
        }
      } else {
        switch (push.mode) {
          case ForceMode::Force: Push(BulletCall::ApplyTorque, body, v); break;
          case ForceMode::Acceleration: Push(BulletCall::ApplyTorque, body, v * body->getMass()); break;
          case ForceMode::Impulse: Push(BulletCall::ApplyTorqueImpulse, body, v); break;
          case ForceMode::VelocityChange:
            SetAngularVelocity(body, body->getAngularVelocity() + v * body->getAngularFactor());
            break;
        }
      }
    }
    rb->pushes_.clear();
  }
}

void PhysicsWorld3D::Impl::Push(BulletCall::Kind kind, btRigidBody* body, const btVector3& v) {
  switch (kind) {
    case BulletCall::ApplyCentralForce: body->applyCentralForce(v); break;
    case BulletCall::ApplyCentralImpulse: body->applyCentralImpulse(v); break;
    case BulletCall::ApplyTorque: body->applyTorque(v); break;
    default: body->applyTorqueImpulse(v); break;
  }
  Note(kind, body, v);
}

void PhysicsWorld3D::Impl::WriteBack() {
  for (auto& b : bodies) {
    Rigidbody* rb = b->raw;
    if (b->kinematic) continue;
    const btTransform& pose = b->body->getWorldTransform();
    // The transform holds the pose the step started from (it was handed to Bullet or taken from
    // it), so only what the step changed is written back.
    const bool moved = !(pose.getOrigin() == b->before.getOrigin());
    // A body frozen against turning on every axis, and not spinning, is not turned by a step:
    // Bullet's integration only rounds its rotation through a quaternion and back, and that
    // rounding is left in Bullet.
    using RigidbodyConstraints::FreezeRotation;
    const bool frozen = (b->constraints & FreezeRotation) == FreezeRotation && b->body->getAngularVelocity().isZero();
    const bool turned = !frozen && !(pose.getBasis() == b->before.getBasis());
    if (moved || turned) {
      Transform& t = rb->transform();
      if (moved) t.SetPosition(FromBt(pose.getOrigin()));
      if (turned) t.SetRotation(FromBt(pose.getRotation()));
      b->lastPos = t.position();
      b->lastRot = t.rotation();
      b->posedAt.Take();  // Bullet holds what the transform now says
    }
    rb->velocity_ = FromBt(b->body->getLinearVelocity());
    rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
  }
}

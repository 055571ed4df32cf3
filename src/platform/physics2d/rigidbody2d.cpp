/*
 * Keeps a body's settings in fields and passes them to its Box2D body while one exists. Setters
 * write the field first and then the body; getters ask the body and fall back on a field, the
 * transform or zero. velocityPending_ says that the velocity fields hold values the body has not
 * been given, and both velocity getters then read the fields. Changes to the body's kind or
 * rotation lock go through the world's Changed instead.
 */
#include "platform/physics2d/rigidbody2d.h"

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/physics2d/physics2d_world.h"

namespace {
// Null when no engine exists or it has no 2D world, so teardown and change notices are skipped
// without asking for a new one.
Physics2DWorld* WorldIfAny() { return Engine::Exists() ? Engine::Get().FindService<Physics2DWorld>() : nullptr; }
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (body_)
    if (Physics2DWorld* w = WorldIfAny()) w->Detach(*this);
}

void Rigidbody2D::OnEnable() { Physics2D::World().Attach(*this); }

void Rigidbody2D::OnDisable() {
  if (Physics2DWorld* w = WorldIfAny()) w->Detach(*this);
}

namespace {
// Null for a missing record as well as for a record without a Box2D body, so callers need one
// test.
b2Body* BodyOf(Physics2DBody* rec) { return rec ? rec->body : nullptr; }
// The world's caches of poses and velocities hear of a velocity set or a push.
void NoteVelocityChange() {
  if (Physics2DWorld* w = WorldIfAny()) w->NoteVelocityChange();
}
}  // namespace

void Rigidbody2D::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (body_) Physics2D::World().Changed(*body_);
}

Vector2 Rigidbody2D::velocity() const {
  // A pending value wins over the body's, so what was set on a static or missing body reads back
  // at once.
  if (b2Body* b = BodyOf(body_); b && !velocityPending_) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
  return velocity_;
}

void Rigidbody2D::SetVelocity(const Vector2& v) {
  NoteVelocityChange();
  velocity_ = v;
  b2Body* b = BodyOf(body_);
  // Box2D ignores velocities given to static bodies, so the value waits in the field.
  if (b && b->GetType() != b2_staticBody) {
    b->SetLinearVelocity(b2Vec2(v.x, v.y));
    velocityPending_ = false;
  } else {
    velocityPending_ = true;
  }
}

float Rigidbody2D::angularVelocity() const {
  // Box2D counts in radians, the field in degrees.
  if (b2Body* b = BodyOf(body_); b && !velocityPending_) return b->GetAngularVelocity() * Mathf::Rad2Deg;
  return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  NoteVelocityChange();
  angularVelocity_ = degreesPerSecond;
  b2Body* b = BodyOf(body_);
  if (b && b->GetType() != b2_staticBody) {
    // Clearing the shared flag makes velocity() read the body, so a waiting linear velocity must
    // go there first. With (3, 0) pending, a call with 90 gives the body (3, 0) and about 1.57
    // radians per second.
    if (velocityPending_) b->SetLinearVelocity(b2Vec2(velocity_.x, velocity_.y));
    b->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
    velocityPending_ = false;
  } else {
    // Once the flag is set velocity() returns the field, so the body's current value is copied
    // before that.
    if (!velocityPending_) velocity_ = velocity();
    velocityPending_ = true;
  }
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (b2Body* b = BodyOf(body_)) b->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float d) {
  drag_ = d;
  if (b2Body* b = BodyOf(body_)) b->SetLinearDamping(d);
}

void Rigidbody2D::SetAngularDrag(float d) {
  angularDrag_ = d;
  if (b2Body* b = BodyOf(body_)) b->SetAngularDamping(d);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (body_) Physics2D::World().Changed(*body_);
}

float Rigidbody2D::mass() const {
  b2Body* b = BodyOf(body_);
  return b ? b->GetMass() : 0.0f;
}

Vector2 Rigidbody2D::position() const {
  // Without a body the transform's position serves, with z dropped.
  if (b2Body* b = BodyOf(body_)) return {b->GetPosition().x, b->GetPosition().y};
  const Vector3 p = gameObject()->transform().position();
  return {p.x, p.y};
}

bool Rigidbody2D::IsAwake() const {
  b2Body* b = BodyOf(body_);
  return b && b->IsAwake();
}

void Rigidbody2D::WakeUp() {
  NoteVelocityChange();
  if (b2Body* b = BodyOf(body_)) b->SetAwake(true);
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
  NoteVelocityChange();
  b2Body* b = BodyOf(body_);
  // Only dynamic bodies take pushes; any other push is dropped, not kept as a velocity would be.
  if (!b || b->GetType() != b2_dynamicBody) return;
  // An impulse changes the velocity at once, a force acts over the next step: on 2 kg, an impulse
  // of 6 adds 3 m/s, a force of 6 adds 3 m/s per second. Both wake the body.
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  else
    b->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

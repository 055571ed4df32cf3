// A 2D rigid body: makes its object move by physics. Dynamic bodies fall and collide; kinematic
// bodies move only where they are put (or by their velocity) and push dynamic bodies without being
// pushed. The colliders on the same object are its shapes. Removing the component (or disabling it)
// leaves the colliders as static shapes where the object stands.
//
// Settings made before the body exists (in a template) are applied when it is created. Changes made
// during a physics step or while its contacts are delivered take effect right after the delivery.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

struct Physics2DBody;

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Behaviour {
 public:
  ~Rigidbody2D() override;

  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);

  Vector2 velocity() const;
  void SetVelocity(const Vector2& v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);

  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  // From the colliders' areas and densities; 0 while the body has no shape.
  float mass() const;
  Vector2 position() const;
  bool IsAwake() const;
  void WakeUp();
  void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);

  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdates() const override { return false; }

 private:
  friend class Physics2DWorld;
  bool isKinematic_ = false;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  Vector2 velocity_{0.0f};     // applied when the body is (re)created or at the next sync
  float angularVelocity_ = 0;  // degrees per second
  bool velocityPending_ = false;
  Physics2DBody* body_ = nullptr;  // the world's record of this object, while attached
};

// A thrown projectile in flight: an arrow, and the base of the other projectiles
// (projectile_views.h), which differ in their hit effect and in what a hit or the flight does besides.
//
// Launched, it flies on a fixed arc from where it left to the point where its target's attack point
// was at launch, in distance / divTime seconds, turning along its path. The arc turns about a centre
// at the height `curve` above the midpoint of its ends, so a curve below both ends bulges upwards.
// It hurts only its own target: touching it (layer 8) the projectile sticks in it, shows the hit
// effect and deals its launcher's damage; touching the ground (layer 6) it stops and stays stuck there
// (and still hurts its target if that unit walks into it later). A flight that ends without a hit
// drops the projectile with physics, removed a little later.
#pragma once

#include "battle/particle_controller.h"
#include "platform/core/engine.h"
#include "platform/physics3d/collider.h"

class CommonView;
class ParticleSystem;
class Rigidbody;
class ThrownWeapon;

class ArrowView : public Behaviour, public TriggerStayListener {
 public:
  static constexpr float STUCK_LIFETIME = 0.5f;  // seconds a projectile stays in its target

  Ref<CommonView> playerCommonView;  // the owner unit
  Ref<ThrownWeapon> thisBowHandler;  // the launcher, whose damage a hit deals
  Ref<CommonView> target;            // the only unit it can hurt
  bool isHit = false;
  bool isShoot = false;
  float distanceFromTarget = 0;
  float divTime = 20;  // distance flown per second
  float speed = 0;     // the launcher's speed, kept; the flight does not use it
  Ref<Rigidbody> arrowRb;
  Ref<Collider> arrowCollider;             // the trigger; it takes part only in flight
  float curve = 0;                         // world height of the arc's centre
  Ref<ParticleSystem> arrowParticle;       // flight effect
  Ref<ParticleSystem> arrowTrailParticle;  // optional trail
  Ref<ParticleSystem> hitParticle;         // this projectile's copy of the hit effect
  // The table slot and size of the hit effect, and the drop at the end of a missed flight. Each
  // projectile kind sets its own (projectile_views.h); these are the arrow's.
  HitEffectSlot hitSlot = &ParticleController::regularArcharGotHitParticle;
  float hitScale = 0.4f;
  float dropImpulse = 17;
  float dropLifetime = 2;  // seconds a dropped projectile stays before it is removed

  // Prepares the projectile for its owner's side: mesh colour, flight and trail colours, hit effect.
  virtual void InitializeArrow(CommonView* cView);
  void ShootTheArrow(ThrownWeapon* bHandler, CommonView* targetCView, float launchSpeed);
  // Looks at the end of the arc.
  void UpdateLookRotation();
  void OnTriggerStay(Collider& other) override;
  bool WantsUpdates() const override { return false; }

  bool isHitGround() const { return isHitGround_; }
  float flightTime() const { return divTime > 0 ? distanceFromTarget / divTime : 0; }
  // The arc from start to end about the centre at height curve, at the fraction t of the flight.
  static Vector3 ArcPoint(const Vector3& start, const Vector3& end, float curve, float t);

 protected:
  // Whether the projectile's mesh takes the side's colour (the poison flask keeps its own).
  virtual bool ColoursMesh() const { return true; }
  virtual void OnLaunch() {}
  // A flight frame that goes on.
  virtual void OnFlightFrame() {}
  // The hit on the target: by default the hit effect, then the damage.
  virtual void OnHitTarget(CommonView& victim);
  void PlayHitEffect(CommonView& victim, bool detach);
  void DealDamage(CommonView& victim);

 private:
  Routine Flight(Vector3 start, Vector3 end, float total);
  Routine WaitForTargetsEnd();
  Vector3 targetInitialPos{0.0f};
  Vector3 arrowInitialPos{0.0f};
  bool isHitGround_ = false;
};

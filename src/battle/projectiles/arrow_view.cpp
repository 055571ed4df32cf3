/*
 * Takes a projectile from its set-up to its removal. InitializeArrow gives it the owner and the
 * side's looks, ShootTheArrow fixes both ends of the arc and starts the Flight coroutine, and
 * OnTriggerStay handles contacts meanwhile. They share isHit and isHitGround_, which decide
 * whether Flight breaks off, drops the projectile or leaves its removal to the hit.
 */
#include "battle/projectiles/arrow_view.h"

#include "battle/attack_handler.h"
#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/health_handler.h"
#include "battle/layers.h"
#include "battle/particle_controller.h"
#include "battle/player_controller.h"
#include "battle/score_handler.h"
#include "battle/weapons/thrown_weapon.h"
#include "platform/core/time.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/render/rendering.h"

Vector3 ArrowView::ArcPoint(const Vector3& start, const Vector3& end, float curve, float t) {
  // Only x and z are averaged; curve is a world height. From (0,1,0) to (10,1,0) with curve -4 the
  // centre is (5,-4,0) and both ends lie about 7.07 from it, so halfway the point is at height
  // 3.07.
  const Vector3 centre((start.x + end.x) * 0.5f, curve, (start.z + end.z) * 0.5f);
  return centre + Vec3::Slerp(start - centre, end - centre, t);
}

void ArrowView::InitializeArrow(CommonView* cView) {
  playerCommonView = cView;
  // Without an owner the colours and the hit effect stay as they were, and DealDamage will do
  // nothing.
  if (!cView) return;
  const bool player = cView->isThisMainPlayer;
  if (ColoursMesh())
    if (const PlayerController* pc = Controller::Player())
      if (auto* mesh = GetComponentInChildren<Renderer>(true)) mesh->material = pc->WeaponMaterial(player);
  if (ParticleSystem* flight = arrowParticle.get())
    if (const ScoreHandler* sh = cView->scoreHandler.get()) flight->startColor = sh->SideColor();
  const AttackHandler* ah = cView->attackHandler.get();
  // The trail's gradient comes from the owner's active weapon, and only when that is a
  // ThrownWeapon; otherwise the trail keeps its own colours.
  if (ParticleSystem* trail = arrowTrailParticle.get())
    if (const auto* launcher = dynamic_cast<const ThrownWeapon*>(ah ? ah->ActiveWeapon() : nullptr))
      trail->SetColorOverLifetime(launcher->SideGradient());
  if (const ParticleController* table = Controller::Particles())
    hitParticle = table->CopyOf(hitSlot, player, &transform(), hitScale);
}

void ArrowView::ShootTheArrow(ThrownWeapon* bHandler, CommonView* targetCView, float launchSpeed) {
  isHitGround_ = false;
  // Off its parent first, so that the owner's later movement does not carry the projectile along
  // its arc.
  transform().SetParent(nullptr);
  thisBowHandler = bHandler;
  target = targetCView;
  speed = launchSpeed;
  const GameObject* aim = targetCView ? targetCView->attackPoint.get() : nullptr;
  // A snapshot: a target that walks on is not followed. With no target the end is the projectile's
  // own place, so the flight time is 0 and Flight goes straight to the drop.
  targetInitialPos = aim           ? aim->transform().position()
                     : targetCView ? targetCView->transform().position()
                                   : transform().position();
  arrowInitialPos = transform().position();
  isShoot = true;
  // Must be set before flightTime() is read below: a distance of 30 at divTime 20 gives 1.5
  // seconds.
  distanceFromTarget = Vec3::Distance(arrowInitialPos, targetInitialPos);
  OnLaunch();
  if (Collider* c = arrowCollider.get()) c->SetEnabled(true);
  StartCoroutine(Flight(arrowInitialPos, targetInitialPos, flightTime()));
}

Routine ArrowView::Flight(Vector3 start, Vector3 end, float total) {
  if (ParticleSystem* p = arrowParticle.get()) p->Play();
  float elapsed = 0;
  while (elapsed < total) {
    const float dt = Time::deltaTime();
    elapsed += dt;
    // The arc is computed afresh from the elapsed share, so uneven frames change the step but not
    // the path.
    transform().SetPosition(ArcPoint(start, end, curve, elapsed / total));
    // On the last frame the next point is this one: the look-at keeps the orientation then.
    transform().LookAt(ArcPoint(start, end, curve, (elapsed + dt) / total));
    // Ending here skips the drop below, which would make a projectile stuck in the ground move
    // again.
    if (isHitGround_) co_return;
    OnFlightFrame();
    co_await NextFrame();
  }
  if (ParticleSystem* p = arrowParticle.get()) p->Stop();
  // OnTriggerStay has already scheduled the removal of a projectile that hit, so it is neither
  // dropped nor given a second lifetime.
  if (isHit) co_return;
  if (Rigidbody* rb = arrowRb.get()) {
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->AddForce(transform().forward() * dropImpulse, ForceMode::Impulse);
  }
  Objects::Destroy(gameObject(), dropLifetime);
}

// Uses the end fixed at launch, not the target's present position.
void ArrowView::UpdateLookRotation() { transform().LookAt(targetInitialPos, Vec3::up); }

void ArrowView::OnTriggerStay(Collider& other) {
  // The overlap is reported again while it lasts; this lets one projectile hurt its target once.
  if (isHit) return;
  GameObject* o = other.gameObject();
  if (o->layer() == LAYERS::PLAYER_LAYER) {
    // Any other unit is passed through. Most overlaps are with units other than the target, which
    // is then on no object from the other's up: that is told without looking through components.
    const CommonView* aim = target.get();
    if (!aim || !other.transform().IsChildOf(&aim->transform())) return;
    CommonView* victim = o->GetComponentInParent<CommonView>();
    // The nearest unit above the collider has to be the target itself; a different unit nested
    // under it does not count.
    if (!victim || victim != aim) return;
    // Set ahead of the effect and the damage, so that no further contact can get past the check at
    // the top.
    isHit = true;
    if (Collider* c = arrowCollider.get()) c->SetEnabled(false);  // a hit projectile heeds nothing more
    OnHitTarget(*victim);
    if (GameObject* at = victim->attackPoint.get()) transform().SetParent(&at->transform());
    if (ParticleSystem* p = arrowParticle.get()) p->Stop();
    Objects::Destroy(gameObject(), STUCK_LIFETIME);
  } else if (o->layer() == LAYERS::GROUND_LAYER && !isHitGround_) {
    if (ParticleSystem* p = arrowParticle.get()) p->Stop();
    isHitGround_ = true;
    if (Rigidbody* rb = arrowRb.get()) {
      // Kinematic and without gravity, it is held where it struck.
      rb->isKinematic = true;
      rb->useGravity = false;
    }
    // Stuck, it can only meet its target again; once that is dead (its body collider off), nothing.
    gameObject()->SetLayer(LAYERS::STUCK_LAYER);
    StartCoroutine(WaitForTargetsEnd());
  }
}

Routine ArrowView::WaitForTargetsEnd() {
  // The lambda holds its own copy of the reference, and a target that no longer exists ends the
  // wait just as a dead one does.
  co_await WaitUntil([unit = target] { return !unit || unit->isDead; });
  if (Collider* c = arrowCollider.get()) c->SetEnabled(false);
}

void ArrowView::OnHitTarget(CommonView& victim) {
  PlayHitEffect(victim, false);
  DealDamage(victim);
}

void ArrowView::PlayHitEffect(CommonView& victim, bool detach) {
  ParticleSystem* effect = hitParticle.get();
  if (!effect) return;
  // Detached before it is placed, the effect no longer depends on the projectile, which is removed
  // STUCK_LIFETIME after the hit.
  if (detach) effect->transform().SetParent(nullptr);
  const GameObject* at = victim.attackPoint.get();
  effect->transform().SetPosition(at ? at->transform().position() : victim.transform().position());
  effect->transform().SetRotation(Quat::identity);
  effect->Play();
}

void ArrowView::DealDamage(CommonView& victim) {
  const ThrownWeapon* launcher = thisBowHandler.get();
  CommonView* owner = playerCommonView.get();
  if (!launcher || !owner) return;  // a hit nobody can be credited with
  // The damage is read from the launcher at the moment of the hit, so a change made to it during
  // the flight counts.
  if (HealthHandler* health = victim.healthHandler.get()) health->ReduceHealth(launcher->damage, owner);
}

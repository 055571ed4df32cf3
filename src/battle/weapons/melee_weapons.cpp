/*
 * Gives each melee weapon its hit-effect look and, where the common attack does not fit, its own
 * flag handling, extra piece or attack coroutine. The replaced coroutines keep the base's
 * contract: they deal damage through one Strike and finish with EndAttack, so the driver hears of
 * the end.
 */
#include "battle/weapons/melee_weapons.h"

#include <cmath>

#include "battle/attack_handler.h"
#include "battle/common_view.h"
#include "battle/particle_controller.h"
#include "platform/core/random.h"
#include "platform/physics3d/collider.h"

void SwordHandler::SetAttackFlag(CommonView& unit, bool isFire) {
  if (!isFire) {
    // The choice made when the flag was raised is not stored, so clearing has to cover each
    // possible flag.
    for (const char* flag : {CommonView::fireHash, CommonView::fireHash2, CommonView::fireHash3})
      unit.SetFlag(flag, false);
    return;
  }
  // A player's unit fails the first test, so no random number is drawn for it.
  const bool second = !unit.isThisMainPlayer && Random::Range(1, 3) == 2;
  unit.SetFlag(second ? CommonView::fireHash2 : CommonView::fireHash, true);
}

MeleeWeapon::HitLook SwordHandler::Look() const { return {&ParticleController::normalSwordParticle, 1.7f, false}; }

MeleeWeapon::HitLook ClubberHandler::Look() const { return {&ParticleController::clubberParticle, 1.0f, true}; }

MeleeWeapon::HitLook SwordShieldHandler::Look() const {
  return {&ParticleController::swordWithShieldParticle, 1.7f, false};
}

void SwordShieldHandler::Start() {
  MeleeWeapon::Start();
  Hold(leftHandWeaponCol.get(), leftHandWeaponRb.get());
  if (Collider* piece = leftHandWeaponCol.get())
    if (auto* mesh = piece->GetComponentInChildren<Renderer>(true)) mesh->material = SideMaterial();
  // Without a shieldParticlePos no block effect is made and shieldParticle is left as it was.
  if (GameObject* at = shieldParticlePos.get())
    shieldParticle = MakeHitEffect(&ParticleController::swordWithShieldDefenceParticle, &at->transform(), 0.5f);
}

void SwordShieldHandler::LooseWeapon() {
  MeleeWeapon::LooseWeapon();
  Drop(leftHandWeaponCol.get(), leftHandWeaponRb.get());
}

void BreskerHandler::SetAttackFlag(CommonView& unit, bool isFire) {
  // The early return covers raising and clearing alike.
  if (Animator* a = unit.Anim(); a && a->GetBool(CommonView::jumpHash)) return;
  MeleeWeapon::SetAttackFlag(unit, isFire);
}

MeleeWeapon::HitLook BreskerHandler::Look() const { return {&ParticleController::berskerParticle, 1.6f, false}; }

Routine BreskerHandler::Attack(Ref<CommonView> target, float waitTime) {
  co_await WaitForSeconds(BLOW_TIME);
  Strike(target, true);
  co_await WaitForSeconds(BLOW_TIME);
  Strike(target, false);
  // The blows fall at 0.65 s and 1.3 s, so a waitTime of 2 leaves 0.7 s here.
  co_await WaitForSeconds(std::fabs(waitTime - 2 * BLOW_TIME));
  EndAttack();
}

Routine BombManHandler::Attack(Ref<CommonView> target, float waitTime) {
  Ref<ParticleSystem> blast;
  if (blastTemplate) {
    GameObject* copy = blastTemplate.Instantiate(Vec3::zero, Quat::identity);
    copy->transform().SetLocalScale(Vector3(BLAST_SCALE));
    // The copy is made at the order but kept inactive until the time is up.
    copy->SetActive(false);
    blast = copy->GetComponent<ParticleSystem>();
  }
  co_await WaitForSeconds(waitTime);
  if (ParticleSystem* b = blast.get()) {
    // The position is read only now, so the blast shows where blastParticle is after the wait.
    if (const GameObject* at = blastParticle.get()) b->transform().SetPosition(at->transform().position());
    b->gameObject()->SetActive(true);
    b->Play();
    Objects::Destroy(b->gameObject(), BLAST_LIFETIME);
  }
  Strike(target, true);
  // This comes on top of waitTime: with a waitTime of 1 the attack ends at 1.15 s.
  co_await WaitForSeconds(AFTER_BLAST);
  EndAttack();
}

/*
 * Runs a melee attack as a timed coroutine. Start prepares the held piece, the trail and this
 * weapon's copy of the hit effect; Shoot then starts Attack, which waits, calls Strike for effect
 * and damage, and closes with EndAttack, whose ReportDone tells the driver. Subclasses supply Look
 * and may replace Attack, building it from the same Strike and EndAttack.
 */
#include "battle/weapons/melee_weapon.h"

#include <cmath>

#include "battle/attack_handler.h"
#include "battle/common_view.h"
#include "battle/health_handler.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"

void MeleeWeapon::Start() {
  Hold(weapon.get(), weaponRb.get());
  if (Collider* piece = weapon.get())
    if (auto* mesh = piece->GetComponentInChildren<Renderer>(true)) mesh->material = SideMaterial();
  if (ParticleSystem* trail = weaponParticle.get())
    trail->SetColorOverLifetime(IsPlayerSide() ? playerWeaponGradient : opponentWeaponGradient);
  if (Renderer* slash = weaponSlashEffect.get()) slash->material = IsPlayerSide() ? playerMat : opponentMat;
  const HitLook look = Look();
  Transform* driver = attackHandler ? &attackHandler->transform() : &transform();
  hitParticle = MakeHitEffect(look.slot, driver, look.scale);
}

void MeleeWeapon::Shoot(CommonView* target, float waitTime) {
  targetOpponent = target;
  if (ParticleSystem* trail = weaponParticle.get()) trail->Play();
  StartCoroutine(Attack(targetOpponent, waitTime));
}

Routine MeleeWeapon::Attack(Ref<CommonView> target, float waitTime) {
  co_await WaitForSeconds(hitTime);
  Strike(target, true);
  // The rest of the duration: with hitTime 0.85 and waitTime 1.5 this waits 0.65 s. The absolute
  // value keeps the wait from going negative when waitTime is the shorter one.
  co_await WaitForSeconds(std::fabs(waitTime - hitTime));
  EndAttack();
}

void MeleeWeapon::Strike(const Ref<CommonView>& target, bool dealDamage) {
  CommonView* victim = target.get();
  if (!victim) return;
  if (ParticleSystem* effect = hitParticle.get()) {
    // Unparented, the effect no longer follows the attacker while it plays.
    if (Look().detachOnPlay) effect->transform().SetParent(nullptr);
    const GameObject* at = victim->attackPoint.get();
    effect->transform().SetPosition(at ? at->transform().position() : victim->transform().position());
    effect->transform().SetRotation(Quat::identity);
    effect->Play();
  }
  // Independent of the effect above: a weapon without a hit effect still deals its damage.
  if (dealDamage)
    if (HealthHandler* health = victim->healthHandler.get()) health->ReduceHealth(damage, Unit());
}

void MeleeWeapon::EndAttack() {
  if (ParticleSystem* trail = weaponParticle.get()) trail->Stop();
  ReportDone();
}

void MeleeWeapon::LooseWeapon() { Drop(weapon.get(), weaponRb.get()); }

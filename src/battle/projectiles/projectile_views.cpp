/*
 * Fills in the ArrowView hooks for projectiles whose flight or hit differs from the arrow's.
 */
#include "battle/projectiles/projectile_views.h"

#include "platform/render/particle_system.h"

void BalloonArrowView::OnHitTarget(CommonView& victim) {
  DealDamage(victim);
  PlayHitEffect(victim, true);
  // Detached, the effect outlasts its projectile (1.2 against 0.5 seconds) and needs a removal of
  // its own.
  if (ParticleSystem* effect = hitParticle.get()) Objects::Destroy(effect->gameObject(), EFFECT_LIFETIME);
}

void PoisonView::OnFlightFrame() {
  // Grows per frame: from (30, 150, 60) the first turn is 0.7 times (32, 154, 58.5).
  rotCal += Vector3(2.0f, 4.0f, -1.5f);
  if (GameObject* flask = poisonHolder.get()) flask->transform().Rotate(rotCal * 0.7f);
}

void PoisonView::OnHitTarget(CommonView& victim) {
  ArrowView::OnHitTarget(victim);
  if (GameObject* flask = poisonHolder.get()) flask->SetActive(false);
}

// The battle scene's table of hit-effect templates, by weapon, one template per side. Weapons and
// projectiles take copies of their own side's template.
#pragma once

#include "battle/player_and_opponent_particle.h"
#include "platform/core/engine.h"

class ParticleController;
class ParticleSystem;

// A slot of the table.
using HitEffectSlot = PlayerAndOpponentParticle ParticleController::*;

class ParticleController : public Behaviour {
 public:
  PlayerAndOpponentParticle regularArcharGotHitParticle;
  PlayerAndOpponentParticle spearManGotHitParticle;
  PlayerAndOpponentParticle spearManDoHitParticle;
  PlayerAndOpponentParticle balloonShooterParticle;
  PlayerAndOpponentParticle rockThrowerParticle;
  PlayerAndOpponentParticle poisionThrowerParticle;
  PlayerAndOpponentParticle clubberParticle;
  PlayerAndOpponentParticle normalSwordParticle;
  PlayerAndOpponentParticle swordWithShieldParticle;
  PlayerAndOpponentParticle swordWithShieldDefenceParticle;
  PlayerAndOpponentParticle berskerParticle;
  PlayerAndOpponentParticle bombManParticle;

  // A copy of a side's template of a slot under parent, at its local origin with identity rotation and
  // the given scale; nullptr when the slot has no template for that side.
  ParticleSystem* CopyOf(HitEffectSlot slot, bool isPlayerSide, Transform* parent, float scale) const;
  bool WantsUpdates() const override { return false; }
};

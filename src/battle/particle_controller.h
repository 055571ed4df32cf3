// The battle scene's table of hit-effect templates, by weapon.
#pragma once

#include "battle/player_and_opponent_particle.h"
#include "platform/core/engine.h"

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

  bool WantsUpdates() const override { return false; }
};

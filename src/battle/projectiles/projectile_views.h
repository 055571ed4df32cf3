// The projectiles other than the arrow (arrow_view.h), by what sets them apart.
#pragma once

#include "battle/projectiles/arrow_view.h"

// The balloon archer's arrow: its hit deals the damage first, and the hit effect is left in the world
// for a while.
class BalloonArrowView : public ArrowView {
 public:
  static constexpr float EFFECT_LIFETIME = 1.2f;
  BalloonArrowView() {
    hitSlot = &ParticleController::balloonShooterParticle;
    hitScale = 0.7f;
  }

 protected:
  void OnHitTarget(CommonView& victim) override;
};

class SpearView : public ArrowView {
 public:
  SpearView() { hitSlot = &ParticleController::spearManGotHitParticle; }
};

class StoneView : public ArrowView {
 public:
  StoneView() {
    hitSlot = &ParticleController::rockThrowerParticle;
    hitScale = 70;
  }
};

// The poison flask: it tumbles ever faster in flight, and the flask itself goes once it has hit.
class PoisonView : public ArrowView {
 public:
  Ref<GameObject> poisonHolder;  // the visible flask

  PoisonView() {
    hitSlot = &ParticleController::poisionThrowerParticle;
    hitScale = 0.2f;
    dropLifetime = 0.7f;  // a missed flask breaks soon
  }

  void ShootThePoison(ThrownWeapon* bHandler, CommonView* targetCView, float launchSpeed) {
    ShootTheArrow(bHandler, targetCView, launchSpeed);
  }

 protected:
  bool ColoursMesh() const override { return false; }
  void OnLaunch() override { rotCal = {30, 150, 60}; }
  void OnFlightFrame() override;
  void OnHitTarget(CommonView& victim) override;

 private:
  Vector3 rotCal{0.0f};
};

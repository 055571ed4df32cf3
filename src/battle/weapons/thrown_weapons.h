// The members of the thrown family (thrown_weapon.h). They differ by data (set by the unit's
// template) and by the projectile they launch; only the poison thrower launches by another name.
#pragma once

#include "battle/weapons/thrown_weapon.h"

class BowHandler : public ThrownWeapon {
 public:
  std::optional<AttackType> Kind() const override { return AttackType::bow; }
};

class BalloonArcharHandler : public ThrownWeapon {
 public:
  std::optional<AttackType> Kind() const override { return AttackType::balloon; }
};

// The spear stays in the hand while a copy flies.
class SpearManHandler : public ThrownWeapon {
 public:
  SpearManHandler() { hideTemplate = false; }
  std::optional<AttackType> Kind() const override { return AttackType::spearman; }
};

class StoneThrowerHandler : public ThrownWeapon {
 public:
  StoneThrowerHandler() { hideTemplate = false; }
  std::optional<AttackType> Kind() const override { return AttackType::stone; }
  void LooseWeapon() override {}  // nothing to drop
};

class PoisonThrowerHandler : public ThrownWeapon {
 public:
  PoisonThrowerHandler() { hideTemplate = false; }
  std::optional<AttackType> Kind() const override { return AttackType::poison; }
  void LooseWeapon() override {}

 protected:
  void Launch(ArrowView& copy, CommonView& target) override;
};

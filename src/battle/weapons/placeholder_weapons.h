// Weapon slots the driver knows but no unit kind uses: they deal no damage and end every attack at
// once.
#pragma once

#include "battle/weapons/weapon.h"

class PlaceholderWeapon : public Weapon {
 public:
  std::optional<AttackType> Kind() const override { return std::nullopt; }
  // Only links the driver: the unit's kind stays as it was.
  void InitializeWeapon(AttackHandler* acHnadler) override;
  void Shoot(CommonView* target, float waitTime) override;
  void SetAttackFlag(CommonView& unit, bool isFire) override {}
};

class GiantHandler : public PlaceholderWeapon {};
class MagicHandler : public PlaceholderWeapon {};

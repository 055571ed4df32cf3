// The members of the melee family (melee_weapon.h), each with what sets it apart.
#pragma once

#include "battle/weapons/melee_weapon.h"

// The swordsman: a player's unit always swings "Fire", an opponent "Fire" or "Fire2" at random.
class SwordHandler : public MeleeWeapon {
 public:
  std::optional<AttackType> Kind() const override { return AttackType::sword; }
  void SetAttackFlag(CommonView& unit, bool isFire) override;

 protected:
  HitLook Look() const override;
};

// The clubber: its blow lands at 0.8 s and leaves the hit effect where it happened.
class ClubberHandler : public MeleeWeapon {
 public:
  ClubberHandler() { hitTime = 0.8f; }
  std::optional<AttackType> Kind() const override { return AttackType::clubber; }

 protected:
  HitLook Look() const override;
};

// The sword-and-shield unit: a second piece in the left hand, and the block effect the shield block
// plays (AttackHandler::DoUseShield).
class SwordShieldHandler : public MeleeWeapon {
 public:
  Ref<Collider> leftHandWeaponCol;
  Ref<Rigidbody> leftHandWeaponRb;
  Ref<GameObject> shieldParticlePos;  // where the block effect shows
  Ref<ParticleSystem> shieldParticle;

  std::optional<AttackType> Kind() const override { return AttackType::swordShield; }
  void Start() override;
  void LooseWeapon() override;

 protected:
  HitLook Look() const override;
};

// The berserker: two blows at 0.65 s apart, the second only a show; it opens its first approach with
// a leap (AttackHandler).
class BreskerHandler : public MeleeWeapon {
 public:
  static constexpr float BLOW_TIME = 0.65f;
  BreskerHandler() { hitTime = BLOW_TIME; }
  std::optional<AttackType> Kind() const override { return AttackType::bresker; }
  // Leaves the flag alone while the unit leaps.
  void SetAttackFlag(CommonView& unit, bool isFire) override;

 protected:
  HitLook Look() const override;
  Routine Attack(Ref<CommonView> target, float waitTime) override;
};

// The bomb man: a blast that shows at blastParticle when the attack's time is up, then the damage;
// its hits knock the victim back or fling it (HealthHandler).
class BombManHandler : public MeleeWeapon {
 public:
  static constexpr float BLAST_SCALE = 1.5f, BLAST_LIFETIME = 5.0f, AFTER_BLAST = 0.15f;
  Ref<GameObject> blastParticle;  // where the blast shows
  Template blastTemplate;         // what a blast is a copy of

  std::optional<AttackType> Kind() const override { return AttackType::bomber; }

 protected:
  HitLook Look() const override { return {}; }
  Routine Attack(Ref<CommonView> target, float waitTime) override;
};

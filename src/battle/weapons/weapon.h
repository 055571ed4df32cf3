// What every weapon component of a unit offers its combat driver: one attack on a target at a time,
// the attack animation flag, and the drop of its pieces when the unit dies. The two families (melee
// and thrown) and the two placeholders derive from it.
#pragma once

#include <optional>

#include "battle/attack_type.h"
#include "battle/particle_controller.h"
#include "platform/core/engine.h"

class AttackHandler;
class Collider;
class CommonView;
class ParticleSystem;
class Rigidbody;
struct Material;

class Weapon : public Behaviour {
 public:
  Ref<AttackHandler> attackHandler;
  Ref<CommonView> targetOpponent;  // the target of the running attack
  float damage = 30;

  // The kind the weapon writes into its unit; the placeholders have none.
  virtual std::optional<AttackType> Kind() const = 0;
  // Links the driver and writes the weapon's kind into the unit (called at the unit's creation).
  virtual void InitializeWeapon(AttackHandler* acHnadler);
  // Starts one attack on target; waitTime is the driver's attack duration. Every attack ends with
  // the driver's ShootDone, except where a family says otherwise.
  virtual void Shoot(CommonView* target, float waitTime) = 0;
  // Drops the weapon's pieces at the unit's death.
  virtual void LooseWeapon() {}
  // Sets or clears the unit's attack animation flag: "Fire" for most weapons.
  virtual void SetAttackFlag(CommonView& unit, bool isFire);
  bool WantsUpdates() const override { return false; }

 protected:
  CommonView* Unit() const;
  bool IsPlayerSide() const;
  // The weapon colour of the unit's side (the player controller's materials).
  Material SideMaterial() const;
  // A copy of the unit's side's template of a hit-effect slot (ParticleController::CopyOf); nullptr
  // when the table or the template is missing.
  ParticleSystem* MakeHitEffect(HitEffectSlot slot, Transform* parent, float scale) const;
  void ReportDone() const;
  // A piece held in the hand: collider off, body kinematic.
  static void Hold(Collider* col, Rigidbody* rb);
  // A piece let go: no parent, body dynamic, collider on, so that it falls to the ground.
  static void Drop(Collider* col, Rigidbody* rb);
};

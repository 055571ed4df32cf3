// The melee family of weapons: a piece held in the hand (a blade, a club) with a trail that plays
// during an attack, an optional slash effect, and a hit effect from the battle's table that shows on
// the target when the blow lands. The blow lands hitTime seconds after the order, the victim's damage
// intake takes the weapon's damage, and the attack ends after the rest of the attack's duration. The
// members differ in their timing, their table slot and the look of the hit effect, and the berserker
// and the bomb man in their routines.
#pragma once

#include "battle/weapons/weapon.h"
#include "platform/render/particle_system.h"
#include "platform/render/rendering.h"

class MeleeWeapon : public Weapon {
 public:
  float effectDelay = 0.15f;  // kept from the editor data; nothing reads it
  Ref<Collider> weapon;       // the piece in the hand
  Ref<Rigidbody> weaponRb;
  Ref<ParticleSystem> weaponParticle;  // the trail
  Gradient playerWeaponGradient, opponentWeaponGradient;
  Ref<Renderer> weaponSlashEffect;  // optional; its material follows the side
  Material playerMat, opponentMat;
  Ref<ParticleSystem> hitParticle;  // this weapon's copy of the hit effect
  // Seconds from the order to the blow; the unit's attack clip shows its slash at the same time.
  float hitTime = 0.85f;

  // Holds the piece, colours it and its trail for the side, and prepares the hit effect.
  void Start() override;
  void Shoot(CommonView* target, float waitTime) override;
  void LooseWeapon() override;
  // The receiver of the slash animation event; the slash itself is the clip's look.
  void ShowSwordSlash(int refNum) {}

 protected:
  // The slot, size and start rotation of this weapon's hit effect, and whether a blow leaves it where
  // it was played. A slot of nullptr: no hit effect.
  struct HitLook {
    HitEffectSlot slot = nullptr;
    float scale = 1;
    bool detachOnPlay = false;
  };
  virtual HitLook Look() const = 0;
  // The attack: by default one blow at hitTime, then the rest of waitTime.
  virtual Routine Attack(Ref<CommonView> target, float waitTime);
  // Shows the hit effect at the target's attack point and, when asked, deals the damage. A target that
  // is gone takes nothing.
  void Strike(const Ref<CommonView>& target, bool dealDamage);
  void EndAttack();
};

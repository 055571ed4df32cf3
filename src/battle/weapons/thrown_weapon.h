// The thrown family of weapons: each attack makes a projectile (projectiles/arrow_view.h) in the
// unit's hand and, when the throw is due, launches it at the nearest enemy of that moment, which is
// not necessarily the one the attack began on. The projectile deals the weapon's damage when it hits.
//
// A throw that finds its unit dead or no enemy left is not reported as done: the unit has no fight
// left. The members differ in their projectile, whether the piece in the hand shows, which mesh takes
// the side's colour and when the throw leaves (stone and poison throwers have their own throw time).
#pragma once

#include "battle/weapons/weapon.h"
#include "platform/core/scene.h"
#include "platform/render/particle_system.h"

class ArrowView;
class Renderer;

class ThrownWeapon : public Weapon {
 public:
  float speed = 5;              // handed to the projectile; its flight time does not depend on it
  Template projectileTemplate;  // what a throw launches a copy of
  Ref<GameObject> orgArrow;     // the projectile as it shows in the hand (a look only)
  Ref<ArrowView> shootedArrow;  // the last copy made
  Ref<GameObject> arrowHolder;  // parent of a copy until it is launched
  Ref<Rigidbody> bowRb;
  Ref<Collider> bowCollider;
  Ref<Renderer> weaponMesh;  // coloured for the side (the bow, the spear); none for stone and poison
  Gradient playerArrowGradient, opponentArrowGradient;  // the projectiles' trail colours by side
  bool hideTemplate = true;                             // the bow and the balloon archer show no projectile in the hand
  // When set (0 or more), the throw leaves this long after the order and the attack ends after the
  // rest of its duration; otherwise it leaves when the duration is over and ends at once.
  float customWaitTimeTillShoot = -1;

  // Holds the weapon, colours it, and records where copies sit in the hand.
  void Start() override;
  void Shoot(CommonView* target, float waitTime) override;
  void LooseWeapon() override;
  const Gradient& SideGradient() const { return IsPlayerSide() ? playerArrowGradient : opponentArrowGradient; }

 protected:
  // Launches the copy at the target (the poison thrower's has its own name).
  virtual void Launch(ArrowView& copy, CommonView& target);

 private:
  Routine Throw(Ref<ArrowView> copy, float waitTime);
  Vector3 arrowDefaultPos{0.0f};
  Quaternion arrowDefaultRotation{1, 0, 0, 0};
};

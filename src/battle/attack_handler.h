// The combat driver of every unit, run once per physics step: it walks the unit towards its target
// (the nearest living enemy) until the target is within the unit's attack distance, waits a short
// random pause there, turns to face the target and has the unit's weapon attack; after the attack it
// picks its target again. It also runs the berserker's opening jump, the shield block, the attack
// animation flags and the weapon's drop at death.
//
// Waiting and walking alternate freely: leaving the range resets the time waited.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/math.h"

class BalloonArcharHandler;
class BombManHandler;
class BowHandler;
class BreskerHandler;
class ClubberHandler;
class CommonView;
class GiantHandler;
class MagicHandler;
class PoisonThrowerHandler;
class SpearManHandler;
class StoneThrowerHandler;
class SwordHandler;
class SwordShieldHandler;
class Weapon;

class AttackHandler : public Behaviour {
 public:
  static constexpr float JUMP_HEIGHT = 3.0f, JUMP_TIME = 0.8f, JUMP_REACH = 0.75f;  // the berserker's leap
  static constexpr float BLOCK_TIME = 0.5f;

  Ref<CommonView> playerCommonView;
  // One slot per weapon kind; a unit carries one weapon.
  Ref<BowHandler> bowHandler;
  Ref<GiantHandler> giantHandler;
  Ref<MagicHandler> magicHandler;
  Ref<SwordHandler> swordHandler;
  Ref<ClubberHandler> clubberHandler;
  Ref<SwordShieldHandler> swordShieldHandler;
  Ref<BreskerHandler> breskerHandler;
  Ref<BombManHandler> bombmanHandler;
  Ref<SpearManHandler> spearManHandler;
  Ref<BalloonArcharHandler> balloonArcharHandler;
  Ref<StoneThrowerHandler> stoneThrowerHandler;
  Ref<PoisonThrowerHandler> poisonThrowerHandler;
  float minAttackDelta = 0.1f, maxAttackDelta = 0.25f;  // seconds of pause before each attack
  float nextAttackDelat = 0;                            // the pause drawn for the next attack
  float animationDeltaTime = 1;                         // the attack's duration, handed to the weapon
  float runSpeed = 5;  // walking speed factor; the first frame draws it within 100 of this value
  bool isShooting = false;
  float minDistance = 0, maxDistance = 0;  // bounds of the attack distance
  bool isBlockingAttack = false;

  // Draws the pause, the attack distance and the walking speed.
  void Start() override;
  void FixedUpdate() override;

  // Links the unit, finds its weapon and lets it act.
  void InitializePlayer(CommonView* cView);
  void InitializeWeapon();
  // Sets or clears the attack animation flag as the unit's weapon wants it.
  void TriggerFireAnimation(bool isFire);
  // Ends an attack (every weapon calls it when its attack is over): a new pause, a new attack distance
  // and the target list rebuilt.
  void ShootDone();
  // The shield block of a sword-and-shield unit: half a second of "block".
  void DoUseShield();
  void LooseWeapon();

  // The weapon that attacks: the first slot that is set, in the order above.
  Weapon* ActiveWeapon() const;
  float currentDistance() const { return currentDistance_; }
  float waitedTime() const { return deltaTimeCounter_; }
  bool hasJumped() const { return isFirstAttack_; }

  // Turns t about the vertical axis to face point (pitch and roll kept). A point straight above or
  // below gives no direction on the ground, so the yaw stays.
  static void FaceOnGround(Transform& t, const Vector3& point);

 private:
  void Move(CommonView& self, CommonView& target);
  void GetReadyToAttack(CommonView& self);
  Routine BlockRoutine();

  float deltaTimeCounter_ = 0;
  float currentDistance_ = 0;
  bool isFirstAttack_ = false;  // the berserker's jump is made
};

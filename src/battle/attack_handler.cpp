/*
 * Drives one unit's fight from FixedUpdate, where a chain of early returns leaves a single action
 * per step: walk, wait or attack. Nothing happens while playerCommonView is empty or its
 * isReadyToShoot is false; InitializePlayer sets both and finds the weapon. The target is the
 * first entry of the unit's targetOpponentList, which PlayerView refreshes on request.
 * GetReadyToAttack sets isShooting and hands over to the weapon, and later steps return at once
 * until ShootDone clears the flag.
 */
#include "battle/attack_handler.h"

#include <cmath>

#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/global_data.h"
#include "battle/level_controller.h"
#include "battle/player_controller.h"
#include "battle/player_view.h"
#include "battle/weapons/melee_weapons.h"
#include "battle/weapons/placeholder_weapons.h"
#include "battle/weapons/thrown_weapons.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"
#include "platform/physics3d/rigidbody.h"

namespace {
// Makes a unit's body move under its velocity, or hold still, without gravity either way.
void SetMoving(CommonView& unit, bool moving) {
  if (Rigidbody* rb = unit.playerRb.get()) {
    rb->isKinematic = !moving;
    if (moving) rb->useGravity = false;
  }
}

void Stop(CommonView& unit) {
  if (Rigidbody* rb = unit.playerRb.get()) rb->SetVelocity(Vec3::zero);
}

// Fills one slot if the unit carries a T and gives the weapon its driver. The result tells whether
// a weapon was found, which lets the caller chain kinds with ||.
template <class T>
bool Link(Ref<T>& slot, GameObject& unit, AttackHandler* driver) {
  T* w = unit.GetComponent<T>();
  if (!w) return false;
  slot = w;
  w->InitializeWeapon(driver);
  return true;
}
}  // namespace

void AttackHandler::InitializePlayer(CommonView* cView) {
  playerCommonView = cView;
  InitializeWeapon();
  if (cView) cView->isReadyToShoot = true;
}

void AttackHandler::InitializeWeapon() {
  GameObject& unit = *gameObject();
  Link(bowHandler, unit, this);
  Link(giantHandler, unit, this);
  Link(magicHandler, unit, this);
  Link(swordHandler, unit, this);
  // The four kinds above are looked up independently, while this chain stops at the first kind
  // found, so one call fills at most one of these eight slots.
  Link(clubberHandler, unit, this) || Link(swordShieldHandler, unit, this) || Link(breskerHandler, unit, this) ||
      Link(bombmanHandler, unit, this) || Link(spearManHandler, unit, this) || Link(balloonArcharHandler, unit, this) ||
      Link(stoneThrowerHandler, unit, this) || Link(poisonThrowerHandler, unit, this);
}

Weapon* AttackHandler::ActiveWeapon() const {
  Weapon* const slots[] = {bowHandler.get(),           giantHandler.get(),        magicHandler.get(),
                           swordHandler.get(),         clubberHandler.get(),      swordShieldHandler.get(),
                           breskerHandler.get(),       bombmanHandler.get(),      spearManHandler.get(),
                           balloonArcharHandler.get(), stoneThrowerHandler.get(), poisonThrowerHandler.get()};
  for (Weapon* w : slots)
    if (w) return w;
  return nullptr;
}

void AttackHandler::Start() {
  nextAttackDelat = Random::Range(minAttackDelta, maxAttackDelta);
  currentDistance_ = Random::Range(minDistance, maxDistance);
  runSpeed = Random::Range(runSpeed - 100, runSpeed + 100);
}

void AttackHandler::FaceOnGround(Transform& t, const Vector3& point) {
  const Vector3 d = point - t.position();
  if (std::fabs(d.x) < 1e-5f && std::fabs(d.z) < 1e-5f) return;
  // The yaw is measured from +z towards +x: d = (0, 0, 1) gives 0 degrees and d = (1, 0, 0) gives
  // 90.
  const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
  const Quaternion q = t.rotation();
  if (q.x == 0 && q.z == 0) {  // a turn about the vertical axis alone: no pitch or roll to keep
    t.SetRotation(Quat::AngleAxis(yaw, Vec3::up));
    return;
  }
  const Vector3 e = t.eulerAngles();
  t.SetEulerAngles({e.x, yaw, e.z});
}

void AttackHandler::FixedUpdate() {
  CommonView* self = playerCommonView.get();
  // The unit's own state first: most units are in the middle of an attack.
  if (!self || !self->isReadyToShoot || isShooting || self->isDead || self->targetOpponentList.empty()) return;
  if (!self->isThisMainPlayer)
    if (const PlayerController* pc = Controller::Player(); pc && pc->debugDontGetAttacked) return;
  if (const LevelController* lc = Controller::Level(); !lc || !lc->startFight) return;
  if (GlobalData::isGameOver) {
    Stop(*self);
    self->SetFlag(CommonView::runHash, false);
    return;
  }
  CommonView* target = self->targetOpponentList.front().get();
  if (!target) {  // gone from the scene: choose again
    if (PlayerView* pv = self->playerView.get()) pv->UpdateOpponentList();
    return;
  }
  if (Vec3::Distance(transform().position(), target->transform().position()) > currentDistance_) {
    Move(*self, *target);
    return;
  }
  Stop(*self);
  self->SetFlag(CommonView::runHash, false);
  // The pause is summed up in physics steps: with a step of 0.02 s and a drawn pause of 0.1 s,
  // about five steps go by before the attack.
  if (deltaTimeCounter_ < nextAttackDelat)
    deltaTimeCounter_ += Time::fixedDeltaTime();
  else
    GetReadyToAttack(*self);
}

void AttackHandler::Move(CommonView& self, CommonView& target) {
  // Only a unit with a berserker slot gets here, and the flag is set before the tween starts, so
  // the leap is begun once.
  if (breskerHandler && !isFirstAttack_) {
    isFirstAttack_ = true;
    self.SetFlag(CommonView::jumpHash, true);
    const Vector3 from = transform().position();
    // With the target 8 units away, a reach of 0.75 lands the unit 6 units on, 2 short of the
    // target.
    const Vector3 to = from + (target.transform().position() - from) * JUMP_REACH;
    // The callback holds a Ref rather than a bare pointer, because the unit may be destroyed
    // before the leap ends.
    Tweens::DOJump(transform(), to, JUMP_HEIGHT, 1, JUMP_TIME)
        .SetEase(Ease::Linear)
        .OnComplete([unit = Ref<CommonView>(&self)] {
          if (CommonView* u = unit.get()) {
            u->SetFlag(CommonView::jumpHash, false);
            u->SetFlag(CommonView::fireHash, true);
          }
        });
    Debug::Log(self.Describe() + " leaps at " + target.Describe());
    return;
  }
  deltaTimeCounter_ = 0;
  self.SetFlag(CommonView::runHash, true);
  SetMoving(self, true);
  FaceOnGround(transform(), target.transform().position());
  // forward() is read after the turn, so the velocity follows the new heading. A runSpeed of 100
  // with a step of 0.02 s gives 2 units per second.
  if (Rigidbody* rb = self.playerRb.get()) rb->SetVelocity(transform().forward() * runSpeed * Time::fixedDeltaTime());
  // A dead target stays first in the list until a rebuild. If the list is empty after that, no
  // enemy is left, and the body is stopped and held still.
  if (!target.isDead) return;
  if (PlayerView* pv = self.playerView.get()) pv->UpdateOpponentList();
  if (!self.targetOpponentList.empty()) return;
  self.SetFlag(CommonView::runHash, true);
  Stop(self);
  SetMoving(self, false);
}

void AttackHandler::GetReadyToAttack(CommonView& self) {
  if (self.isDead) return;
  if (PlayerView* pv = self.playerView.get()) pv->UpdateOpponentList();
  TriggerFireAnimation(true);
  if (self.targetOpponentList.empty()) {
    // From the next step on, FixedUpdate skips this unit; in this class only InitializePlayer
    // makes it ready again.
    self.isReadyToShoot = false;
    if (Animator* a = self.Anim(); a && a->GetBool(CommonView::fireHash)) TriggerFireAnimation(false);
    return;
  }
  CommonView* target = self.targetOpponentList.front().get();
  // isShooting is still false here, so a later step can try again.
  if (!target || target->isDead) return;
  FaceOnGround(transform(), target->transform().position());
  // Set before Shoot, so that a weapon that ends its attack within that call still leaves the flag
  // cleared by ShootDone.
  isShooting = true;
  Weapon* weapon = ActiveWeapon();
  if (!weapon) return;  // a unit without a weapon stays in its attack for good
  Debug::Log(self.Describe() + " attacks " + target->Describe());
  weapon->Shoot(target, animationDeltaTime);
}

void AttackHandler::TriggerFireAnimation(bool isFire) {
  CommonView* self = playerCommonView.get();
  Weapon* weapon = ActiveWeapon();
  if (self && weapon) weapon->SetAttackFlag(*self, isFire);
}

void AttackHandler::ShootDone() {
  TriggerFireAnimation(false);
  nextAttackDelat = Random::Range(minAttackDelta, maxAttackDelta);
  isShooting = false;
  // Starts the wait from zero, so the pause just drawn counts in full.
  deltaTimeCounter_ = 0;
  if (CommonView* self = playerCommonView.get())
    if (PlayerView* pv = self->playerView.get()) pv->UpdateOpponentList();
  currentDistance_ = Random::Range(minDistance, maxDistance);
}

void AttackHandler::DoUseShield() {
  // A call during a running block neither restarts nor lengthens it; BlockRoutine clears the flag
  // after BLOCK_TIME.
  if (!swordShieldHandler || isBlockingAttack) return;
  isBlockingAttack = true;
  if (CommonView* self = playerCommonView.get()) self->SetFlag(CommonView::blockHash, true);
  if (ParticleSystem* p = swordShieldHandler->shieldParticle.get()) p->Play();
  StartCoroutine(BlockRoutine());
}

Routine AttackHandler::BlockRoutine() {
  co_await WaitForSeconds(BLOCK_TIME);
  if (CommonView* self = playerCommonView.get()) self->SetFlag(CommonView::blockHash, false);
  isBlockingAttack = false;
}

void AttackHandler::LooseWeapon() {
  if (Weapon* w = ActiveWeapon()) w->LooseWeapon();
}

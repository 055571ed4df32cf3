/*
 * Takes hits on a unit and watches whether it is still inside the arena. A hit passes through
 * ReduceHealth in a fixed order: attacker's bonus, shield block, bomber's throw, subtraction,
 * health bar, and then either death or coins. Update is the other way to die: a unit found outside
 * the arena loses its health at once, without passing through the hit steps. Both ways end in the
 * unit's OnDead. The unit itself holds the remaining health, while tmpHealth here holds the
 * maximum that the clamp and the bar work with.
 */
#include "battle/health_handler.h"

#include <algorithm>

#include "battle/arena.h"
#include "battle/attack_handler.h"
#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/level_controller.h"
#include "battle/score_handler.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/tween.h"
#include "platform/physics3d/rigidbody.h"

namespace {
std::string Amount(float v) { return ToString(v, 1); }
}  // namespace

void HealthHandler::Start() { TakeFullHealth(); }

// Called from Start and again from each hit. Once a positive maximum is stored, later calls change
// nothing, so health already lost cannot lower it.
void HealthHandler::TakeFullHealth() {
  // A hit can come before the unit's first frame; the full health is taken then.
  if (tmpHealth <= 0)
    if (const CommonView* unit = playerCommonView.get()) tmpHealth = unit->totalHealth;
}

void HealthHandler::Update() {
  CommonView* unit = playerCommonView.get();
  if (!unit || unit->isDead) return;
  // The arena test is skipped while the transform still has the position that was stamped inside;
  // a moved unit is tested and stamped again.
  if (insideAt_.HoldsForPosition(transform())) return;  // where it was, inside
  const Vector3 p = transform().position();
  if (Arena::Contains(p.x, p.z)) {
    insideAt_.Take();
    return;
  }
  Debug::Log(unit->Describe() + " leaves the arena at " + ToString(p));
  unit->EnterFallingState();
  unit->totalHealth = 0;
  unit->OnDead();
}

// With a chart entry of 31 and generation 0 a hit earns 31 coins, or 15 for "archar", since
// integer division drops the half. The same entry at generation 2 gives 31 * 3 = 93. A chart too
// short for the level gives 0.
int32_t HealthHandler::CoinsOfHit(int32_t levelNo, const std::vector<int32_t>& chart, const CommonView& attacker) {
  if (levelNo < 3) return 2;
  const size_t i = static_cast<size_t>(std::min(levelNo, 19));
  const int32_t base = i < chart.size() ? chart[i] : 0;
  const int32_t coins = base * (attacker.thisUnitData.unitCurrentGeneration + 1);
  return attacker.thisUnitData.unitID == "archar" ? coins / 2 : coins;
}

// attackBy may be null: the damage then counts in full, but there is no bonus, block, throw or
// coin.
void HealthHandler::ReduceHealth(float reduceBy, CommonView* attackBy) {
  CommonView* victim = playerCommonView.get();
  if (!victim) return;
  TakeFullHealth();
  // Read before OnDead can run below. A hit on a dead unit still updates the bar, but it must not
  // kill the unit twice or earn coins.
  const bool wasDead = victim->isDead;
  const bool byPlayer = attackBy && attackBy->isThisMainPlayer;
  // A player's hit of 50 becomes 50 * 10 / 100 + 50 = 55.
  float amount = byPlayer ? reduceBy * 10 / 100 + reduceBy : reduceBy;

  if (AttackHandler* guard = victim->attackHandler.get(); guard && guard->swordShieldHandler) {
    const float draw = Random::value();
    const bool bladed = attackBy && (attackBy->thisPlayerAttackType == AttackType::sword ||
                                     attackBy->thisPlayerAttackType == AttackType::swordShield);
    if (draw >= BLOCK_CHANCE_FROM && bladed) {
      guard->DoUseShield();
      amount = 0;
      Debug::Log(victim->Describe() + " blocks " + attackBy->Describe());
    }
  }
  if (attackBy && attackBy->thisPlayerAttackType == AttackType::bomber) {
    // Compared with the health before the subtraction, so this tells a deadly blast from a
    // survivable one: 30 damage against 30 health flings.
    if (amount >= victim->totalHealth) {
      Fling(*victim, *attackBy);
    } else {
      KnockBack(*victim, *attackBy);
      const float thrown = (victim->transform().position().x - attackBy->transform().position().x) * 3.5f;
      if (!Arena::ContainsX(thrown)) amount = OUT_OF_ARENA_DAMAGE;
    }
  }

  // Health stays between 0 and the maximum: 20 left minus 55 gives 0, not -35.
  victim->totalHealth = std::clamp(victim->totalHealth - amount, 0.0f, tmpHealth);
  ShowHealth();
  if (wasDead) return;
  std::string line = victim->Describe() + " takes " + Amount(amount) + " from " +
                     (attackBy ? attackBy->Describe() : "?") + ", " + Amount(victim->totalHealth) + " of " +
                     Amount(tmpHealth) + " left";
  if (victim->totalHealth <= 0) {
    Debug::Log(line);
    victim->OnDead();
    return;
  }
  LevelController* lc = Controller::Level();
  if (victim->isThisMainPlayer || !attackBy || !lc) {
    Debug::Log(line);
    return;
  }
  coinCal = CoinsOfHit(lc->GetCurrentLevelNo(), lc->baseDamageChart, *attackBy);
  lc->currentLevelCoinCounter += coinCal;
  Debug::Log(line + ", +" + std::to_string(coinCal) + " coins (" + std::to_string(lc->currentLevelCoinCounter) +
             " in this fight)");
  // The coins above count for any attacker of an opponent; the score is shown just for the
  // player's units.
  if (byPlayer)
    if (ScoreHandler* sh = victim->scoreHandler.get()) sh->ShowScore(coinCal);
}

void HealthHandler::ShowHealth() {
  CommonView* unit = playerCommonView.get();
  if (ScoreHandler* sh = unit ? unit->scoreHandler.get() : nullptr) sh->UpdateHealthBar(tmpHealth, unit->totalHealth);
}

void HealthHandler::Fling(CommonView& victim, const CommonView& attacker) {
  if (AttackHandler* ah = victim.attackHandler.get()) ah->LooseWeapon();
  Rigidbody* rb = victim.playerRb.get();
  // The body leaves kinematic mode first, because a kinematic body does not react to the velocity
  // and torque set below.
  if (rb) {
    rb->isKinematic = false;
    rb->useGravity = true;
  }
  const int k = Random::Range(5, 10);
  const Vector3 to = (victim.transform().position() - attacker.transform().position()) * static_cast<float>(k);
  // The unit may be gone when the jump ends, so the callback holds a Ref and looks it up again.
  Tweens::DOJump(victim.transform(), to, FLING_HEIGHT, 1, FLING_TIME)
      .SetEase(Ease::Linear)
      .OnComplete([unit = Ref<CommonView>(&victim), to] {
        if (CommonView* u = unit.get(); u && !Arena::Contains(to.x, to.z)) u->EnterFallingState();
      });
  if (rb) {
    rb->SetVelocity(victim.transform().up() * -50.0f);
    rb->AddTorque(victim.transform().up() * 3000.0f);
  }
}

void HealthHandler::KnockBack(CommonView& victim, const CommonView& attacker) {
  if (!isBackMoveDone) return;
  isBackMoveDone = false;
  backForce = victim.isThisMainPlayer ? 1.0f : 3.5f;
  const Vector3 v = victim.transform().position(), a = attacker.transform().position();
  const Vector3 to((v.x - a.x) * backForce, 0.0f, (v.z - a.z) * backForce);
  // The callback tests the destination, not the present position, so a unit bound for a point
  // outside starts to fall during the move.
  Tweens::DOMove(victim.transform(), to, KNOCK_BACK_TIME).OnUpdate([self = Ref<HealthHandler>(this), to] {
    HealthHandler* h = self.get();
    CommonView* u = h ? h->playerCommonView.get() : nullptr;
    if (!u || Arena::ContainsX(to.x)) return;
    if (!u->isOverrideVelocityOnDead) u->EnterFallingState();
    h->isBackMoveDone = true;
  });
}

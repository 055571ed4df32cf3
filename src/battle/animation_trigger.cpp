/*
 * Turns the animation event named by SWORD_SLASH_EVENT into a slash of the linked unit's sword;
 * other events, or a missing unit, handler or sword, have no effect.
 */
#include "battle/animation_trigger.h"

#include "battle/attack_handler.h"
#include "battle/common_view.h"
#include "battle/weapons/melee_weapons.h"

void AnimationTrigger::PlaySwordSlash(int animationNo) {
  const CommonView* unit = playerCommonView.get();
  const AttackHandler* ah = unit ? unit->attackHandler.get() : nullptr;
  if (SwordHandler* sword = ah ? ah->swordHandler.get() : nullptr) sword->ShowSwordSlash(animationNo);
}

void AnimationTrigger::OnAnimationEvent(const AnimationEvent& e) {
  if (e.functionName == SWORD_SLASH_EVENT) PlaySwordSlash(e.intParameter);
}

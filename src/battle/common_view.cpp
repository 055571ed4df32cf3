/*
 * Ties a unit's components to it, stills its body once it is dead or the fight is decided, and
 * carries out its death. Awake fills the links that OnDead later works through to drop the weapon,
 * hide the canvas and switch off the body collider. OnDead then takes the unit out of its army,
 * asks the level for an end check, and passes a unit outside the arena to EnterFallingState.
 * CountLive and RemoveFirst serve the unit lists and cope with entries whose unit has gone.
 */
#include "battle/common_view.h"

#include <algorithm>

#include "battle/animation_trigger.h"
#include "battle/arena.h"
#include "battle/attack_handler.h"
#include "battle/controller.h"
#include "battle/global_data.h"
#include "battle/health_handler.h"
#include "battle/input_handler.h"
#include "battle/level_controller.h"
#include "battle/player_controller.h"
#include "battle/player_view.h"
#include "battle/score_handler.h"
#include "platform/core/log.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "meta/score_manager.h"
#include "meta/social_service.h"

void CommonView::Awake() {
  // A link already set in the template wins; a component is looked up only for an empty one. The
  // back links below are written in either case.
  if (!attackHandler) attackHandler = GetComponent<AttackHandler>();
  if (!healthHandler) healthHandler = GetComponent<HealthHandler>();
  if (!scoreHandler) scoreHandler = GetComponent<ScoreHandler>();
  if (!inputHandler) inputHandler = GetComponent<InputHandler>();
  if (!playerView) playerView = GetComponent<PlayerView>();
  if (AttackHandler* ah = attackHandler.get()) ah->InitializePlayer(this);
  if (HealthHandler* hh = healthHandler.get()) hh->playerCommonView = this;
  if (ScoreHandler* sh = scoreHandler.get()) sh->playerCommonView = this;
  if (InputHandler* ih = inputHandler.get()) ih->playerCommonView = this;
  if (PlayerView* pv = playerView.get()) pv->playerCommonView = this;
  if (!playerRb) playerRb = GetComponent<Rigidbody>();
  if (!playerCollider) playerCollider = GetComponent<CapsuleCollider>();
  if (!anim) anim = GetComponentInChildren<Animator>(true);
}

void CommonView::Start() {
  if (Animator* a = anim.get())
    if (auto* receiver = a->GetComponent<AnimationTrigger>()) receiver->InitalizeAnimation(this);
}

void CommonView::FixedUpdate() {
  // This repeats on every physics step, so a falling unit needs the override flag or its fall
  // would be cancelled at the next step.
  if ((isDead || GlobalData::isGameOver) && !isOverrideVelocityOnDead)
    if (Rigidbody* rb = playerRb.get()) rb->SetVelocity(Vec3::zero);
}

void CommonView::SetFlag(std::string_view name, bool on) const {
  if (Animator* a = anim.get(); a && a->GetBool(name) != on) a->SetBool(name, on);
}

std::string CommonView::Describe() const {
  return std::string(isThisMainPlayer ? "P" : "O") + std::to_string(fightNo) + " " + thisUnitData.unitID + "/" +
         std::to_string(thisUnitData.unitCurrentGeneration);
}

void CommonView::OnDead() {
  // Two deadly hits can arrive together; the second stops here, so a unit is removed and scored
  // once.
  if (isDead) return;
  if (Animator* a = anim.get()) a->SetTrigger(deadTrigger);
  if (Rigidbody* rb = playerRb.get()) rb->isKinematic = true;
  isDead = true;
  AttackHandler* ah = attackHandler.get();
  if (ah) ah->LooseWeapon();
  if (Collider* body = playerCollider.get()) body->SetEnabled(false);
  isReadyToShoot = false;
  if (ah) ah->TriggerFireAnimation(false);
  if (ScoreHandler* sh = scoreHandler.get()) sh->TogglePlayerCanvas(false);
  Debug::Log(Describe() + " dies");
  if (PlayerController* pc = Controller::Player()) {
    if (isThisMainPlayer) {
      pc->RemoveThisDeadPlayerFromList(this);
    } else {
      pc->RemoveThisFromOpponentList(this);
      // The amount shown grows with the generation, 50 for generation 0 and 150 for generation 2,
      // while the score itself rises by a flat 10.
      if (ScoreHandler* sh = scoreHandler.get()) sh->ShowScore(thisUnitData.unitCurrentGeneration * 50 + 50);
      // Each opponent beaten scores; a score the games service knows an achievement for earns it.
      ScoreManager::IncreaseScore(10);
      if (SocialService* social = SocialService::Instance.get()) social->UnlockAchievement();
    }
  }
  if (LevelController* lc = Controller::Level()) lc->RequestGameOverCheck();
  // The arena test comes last because EnterFallingState undoes the kinematic state set above.
  const Vector3 p = transform().position();
  if (!Arena::Contains(p.x, p.z)) EnterFallingState();
}

void CommonView::EnterFallingState() {
  isOverrideVelocityOnDead = true;
  if (Rigidbody* rb = playerRb.get()) {
    rb->isKinematic = false;
    rb->useGravity = true;
    // No axis stays locked, so gravity can pull the body down from the starting speed of one unit
    // per second.
    rb->constraints = 0;
    rb->SetVelocity(Vec3::down);
  }
  if (Collider* body = playerCollider.get()) body->SetEnabled(false);
  if (InputHandler* ih = inputHandler.get())
    if (BoxCollider* touch = ih->inputCollider.get()) touch->SetEnabled(false);
}

int CountLive(const UnitList& list) {
  // An entry can still resolve while its object is being destroyed, so both tests are needed.
  // isDead plays no part: a dead unit counts for as long as it stays in the list.
  return static_cast<int>(
      std::count_if(list.begin(), list.end(), [](const Ref<CommonView>& r) { return r && !r->IsDestroying(); }));
}

bool RemoveFirst(UnitList& list, const CommonView* unit) {
  // The list can shrink even when the answer is false, so don't call this while iterating over the
  // same list. With the empty entries gone, a null unit matches nothing.
  std::erase_if(list, [](const Ref<CommonView>& r) { return !r; });
  auto it = std::find_if(list.begin(), list.end(), [unit](const Ref<CommonView>& r) { return r.get() == unit; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

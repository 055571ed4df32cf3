/*
 * Makes a projectile in the hand at the order and launches it later. Start records the held
 * projectile's local pose, Shoot gives a fresh copy that pose and starts Throw, and Throw waits,
 * picks the target from the unit's refreshed opponent list and calls the virtual Launch.
 * ReportDone closes a throw that was not broken off.
 */
#include "battle/weapons/thrown_weapon.h"

#include <cmath>

#include "battle/attack_handler.h"
#include "battle/common_view.h"
#include "battle/player_view.h"
#include "battle/projectiles/arrow_view.h"
#include "battle/projectiles/projectile_views.h"
#include "battle/weapons/thrown_weapons.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/rendering.h"

void ThrownWeapon::Start() {
  Hold(bowCollider.get(), bowRb.get());
  if (GameObject* held = orgArrow.get()) {
    arrowDefaultPos = held->transform().localPosition();
    arrowDefaultRotation = held->transform().localRotation();
    if (hideTemplate) held->SetActive(false);
  }
  if (Renderer* mesh = weaponMesh.get()) mesh->material = SideMaterial();
}

void ThrownWeapon::Shoot(CommonView* target, float waitTime) {
  targetOpponent = target;
  Ref<ArrowView> copy;
  if (projectileTemplate) {
    Transform* holder = arrowHolder ? &arrowHolder->transform() : &transform();
    GameObject* go = projectileTemplate.Instantiate(holder);
    go->transform().SetLocalPosition(arrowDefaultPos);
    go->transform().SetLocalRotation(arrowDefaultRotation);
    go->SetActive(true);
    copy = go->GetComponent<ArrowView>();
    if (ArrowView* a = copy.get()) a->InitializeArrow(Unit());
  }
  shootedArrow = copy;
  // Throw gets its own reference to the copy, so a later Shoot that overwrites shootedArrow does
  // not change what this throw launches.
  StartCoroutine(Throw(copy, waitTime));
}

Routine ThrownWeapon::Throw(Ref<ArrowView> copy, float waitTime) {
  // Zero counts as set. With 0.5 and a waitTime of 1.2 the copy leaves at 0.5 s and the attack
  // ends 0.7 s later; with -1 both happen at 1.2 s.
  const bool ownTime = customWaitTimeTillShoot >= 0;
  co_await WaitForSeconds(ownTime ? customWaitTimeTillShoot : waitTime);
  CommonView* unit = Unit();
  if (!unit) co_return;
  // The refresh must come before the list is read below, since enemies may have changed during the
  // wait.
  if (PlayerView* pv = unit->playerView.get()) pv->UpdateOpponentList();
  if (unit->isDead) co_return;
  if (unit->targetOpponentList.empty()) {
    // No ReportDone follows on this path, so the attack flag is cleared here.
    unit->SetFlag(CommonView::fireHash, false);
    co_return;
  }
  if (CommonView* enemy = unit->targetOpponentList.front().get()) {
    AttackHandler::FaceOnGround(unit->transform(), enemy->transform().position());
    if (ArrowView* a = copy.get()) Launch(*a, *enemy);
  }
  if (ownTime) co_await WaitForSeconds(std::fabs(customWaitTimeTillShoot - waitTime));
  ReportDone();
}

void ThrownWeapon::Launch(ArrowView& copy, CommonView& target) { copy.ShootTheArrow(this, &target, speed); }

void ThrownWeapon::LooseWeapon() { Drop(bowCollider.get(), bowRb.get()); }

void PoisonThrowerHandler::Launch(ArrowView& copy, CommonView& target) {
  // A copy that is not a PoisonView still flies, through the ordinary launch.
  if (auto* poison = dynamic_cast<PoisonView*>(&copy))
    poison->ShootThePoison(this, &target, speed);
  else
    ThrownWeapon::Launch(copy, target);
}

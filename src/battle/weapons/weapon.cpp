/*
 * Links a weapon to its unit by way of the AttackHandler and holds the helpers the weapon families
 * share. InitializeWeapon has to come first: Unit reaches the unit through attackHandler, and
 * side, colour, hit effect and kind depend on Unit.
 */
#include "battle/weapons/weapon.h"

#include "battle/attack_handler.h"
#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/particle_controller.h"
#include "battle/player_controller.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/render/rendering.h"

void Weapon::InitializeWeapon(AttackHandler* acHnadler) {
  attackHandler = acHnadler;
  if (CommonView* unit = Unit(); unit && Kind()) unit->thisPlayerAttackType = *Kind();
}

void Weapon::SetAttackFlag(CommonView& unit, bool isFire) { unit.SetFlag(CommonView::fireHash, isFire); }

CommonView* Weapon::Unit() const {
  const AttackHandler* ah = attackHandler.get();
  return ah ? ah->playerCommonView.get() : nullptr;
}

// Without a linked driver or unit the answer is false, so a weapon started before InitializeWeapon
// would take the opponents' colour and effects.
bool Weapon::IsPlayerSide() const {
  const CommonView* unit = Unit();
  return unit && unit->isThisMainPlayer;
}

Material Weapon::SideMaterial() const {
  const PlayerController* pc = Controller::Player();
  return pc ? pc->WeaponMaterial(IsPlayerSide()) : Material{};
}

ParticleSystem* Weapon::MakeHitEffect(HitEffectSlot slot, Transform* parent, float scale) const {
  const ParticleController* table = Controller::Particles();
  return table ? table->CopyOf(slot, IsPlayerSide(), parent, scale) : nullptr;
}

void Weapon::ReportDone() const {
  if (AttackHandler* ah = attackHandler.get()) ah->ShootDone();
}

void Weapon::Hold(Collider* col, Rigidbody* rb) {
  if (col) col->SetEnabled(false);
  // A kinematic body is not moved by forces or gravity, so the piece stays with the hand.
  if (rb) rb->isKinematic = true;
}

void Weapon::Drop(Collider* col, Rigidbody* rb) {
  if (rb) {
    // With a body it is the body's transform that leaves the hand; the collider's own transform is
    // detached only when there is no body.
    rb->transform().SetParent(nullptr);
    rb->isKinematic = false;
    rb->useGravity = true;
  } else if (col) {
    col->transform().SetParent(nullptr);
  }
  if (col) col->SetEnabled(true);
}

// The battle's weapons and projectiles, as simple parts: a piece in the hand with its own body and
// collider (held kinematic with the collider off, dropped at death), the trails and effects, and the
// projectile each thrown weapon launches copies of.
#include "battle/layers.h"
#include "battle/particle_controller.h"
#include "battle/projectiles/arrow_view.h"
#include "battle/projectiles/projectile_views.h"
#include "battle/weapons/melee_weapons.h"
#include "battle/weapons/thrown_weapons.h"
#include "content/battle_parts.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/particle_system.h"

#include <type_traits>

namespace content::battle {
namespace {
// The trails run from opaque white to the side's colour at zero alpha, so they fade out as they
// take on the tint. AddWeapon is not told the unit's side, which is why weapons receive both
// gradients.
const Gradient kPlayerTrail{Color::White(), Color(0.3f, 0.6f, 1.0f, 0.0f)};
const Gradient kOpponentTrail{Color::White(), Color(1.0f, 0.35f, 0.25f, 0.0f)};
const Material kSteel{"steel", Color(0.75f, 0.75f, 0.8f)};
// The parts of a weapon that keep their own colour whatever the side: grips, guards, strings, fuses.
const Material kWood{"wood", Color(0.5f, 0.33f, 0.18f)};
const Material kGold{"gold", Color(0.95f, 0.78f, 0.25f)};
const Material kString{"string", Color(0.92f, 0.9f, 0.82f)};
const Material kBlack{"black", Color(0.12f, 0.12f, 0.14f)};

// A piece in the hand: a box with its own kinematic body and its collider off.
struct Piece {
  // The pointers a weapon component needs from one held piece, gathered so they can be passed
  // together. Copying a Piece copies the pointers, not the object.
  GameObject* go;
  Collider* col;
  Rigidbody* rb;
  Renderer* mesh;
};
// The collider is a box of the given size whatever the mesh shape, so a capsule club or a
// spherical bomb also falls as a box. Parts added under the piece have no body or collider of
// their own and move with it.
Piece MakePiece(const char* name, GameObject& root, const Vector3& local, const Vector3& size,
                MeshShape shape = MeshShape::Box) {
  Renderer* mesh = Part(name, root, local, size, kSteel, shape);
  GameObject* go = mesh->gameObject();
  auto* rb = go->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  auto* col = go->AddComponent<BoxCollider>();
  col->size = size;
  col->SetEnabled(false);
  return {go, col, rb, mesh};
}

// The system is left at its default settings and sits at the parent's origin, so it follows the
// parent as it moves.
ParticleSystem* Effect(const char* name, GameObject& parent) {
  return GameObject::Create(name, &parent.transform())->AddComponent<ParticleSystem>();
}

// Puts the handler on the unit's root, not on the piece, and fills the fields the melee handlers
// share. W needs members of these names. The handler is returned so that a caller can set its
// extra fields or read its hitTime, which is not set here and so is the handler's own value.
template <class W>
W* Melee(GameObject& root, Piece piece, float damage) {
  auto* w = root.AddComponent<W>();
  w->damage = damage;
  w->weapon = piece.col;
  w->weaponRb = piece.rb;
  w->weaponParticle = Effect("Trail", *piece.go);
  w->playerWeaponGradient = kPlayerTrail;
  w->opponentWeaponGradient = kOpponentTrail;
  return w;
}

Template BlastTemplate() {
  return Template("Blast", [](GameObject& root) {
    auto* p = root.AddComponent<ParticleSystem>();
    p->startColor = Color(1.0f, 0.55f, 0.1f);
    p->duration = 0.8f;
    p->burstCount = 26;
    p->startSize = 0.6f;
    p->startSpeed = 5.5f;
    // Particles already thrown out do not move along if the object that emitted them does.
    p->worldSpace = true;
  });
}

// What a thrown weapon launches: a trigger that takes part only in flight, on a kinematic body.
template <class P>
Template ProjectileTemplate(const char* name, const Vector3& size, const ProjectileData& flight, bool trail,
                            MeshShape shape, const Material& look) {
  // The builder runs later, whenever a copy is made, so it captures by value: references to the
  // size, flight data and material could outlive what they refer to.
  return Template(name, [size, flight, trail, shape, look](GameObject& root) {
    root.SetLayer(LAYERS::PROJECTILE_LAYER);
    auto* rb = root.AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* col = root.AddComponent<SphereCollider>();
    col->isTrigger = true;
    // The hit sphere is the same for all projectiles and does not follow the mesh: an arrow 1.1
    // long and a spear 1.9 long both touch with a radius of 0.3 about their centre.
    col->radius = 0.3f;
    col->SetEnabled(false);
    Renderer* mesh = Part("Mesh", root, Vec3::zero, size, look, shape);
    auto* view = root.AddComponent<P>();
    view->divTime = flight.divTime;
    view->curve = flight.curve;
    view->arrowRb = rb;
    view->arrowCollider = col;
    view->arrowParticle = Effect("Flight", root);
    if (trail) view->arrowTrailParticle = Effect("Trail", root);
    // The test is made at compile time, so the other projectile views need no poisonHolder member.
    if constexpr (std::is_same_v<P, PoisonView>) view->poisonHolder = mesh->gameObject();
  });
}

// Sets up the handler and the projectile it launches from the object in the hand. That object must
// have a Renderer, which is dereferenced without a test, and the size passed should be the one it
// was built with, since the size is not read from it.
template <class W, class P>
W* Thrown(GameObject& root, const UnitKindData& kind, float damage, const char* projectile, const Vector3& size,
          GameObject* held, bool trail) {
  auto* w = root.AddComponent<W>();
  w->damage = damage;
  w->speed = kind.projectile.speed;
  // What flies looks like what the hand held.
  const Renderer* look = held->GetComponent<Renderer>();
  // Shape and material are taken from the held object itself, not from its children, so a spear's
  // tip or a flask's neck does not appear on the flying copy.
  w->projectileTemplate = ProjectileTemplate<P>(projectile, size, kind.projectile, trail, look->shape, look->material);
  w->orgArrow = held;
  w->arrowHolder = &root;
  w->playerArrowGradient = kPlayerTrail;
  w->opponentArrowGradient = kOpponentTrail;
  w->customWaitTimeTillShoot = kind.throwTime;
  return w;
}

// A bow in the hand with its string, and the arrow that shows on it before a throw.
template <class W, class P>
W* Archer(GameObject& root, const UnitKindData& kind, float damage, const char* projectile) {
  // One size serves the held arrow and the flying one, so they match when one takes over from the
  // other.
  const Vector3 arrow{0.08f, 0.08f, 1.1f};
  Piece bow = MakePiece("Bow", root, {0.58f, 1.25f, 0.3f}, {0.09f, 1.2f, 0.14f});
  Part("String", *bow.go, {0, 0, -0.1f}, {0.02f, 1.1f, 0.02f}, kString);
  // The held arrow is a plain part beside the bow, not under it, and has no body: it can be hidden
  // on its own, and it does not go along when the bow drops.
  Renderer* held = Part("HeldArrow", root, {0.58f, 1.3f, 0.45f}, arrow, kSteel);
  auto* w = Thrown<W, P>(root, kind, damage, projectile, arrow, held->gameObject(), true);
  // The body and collider handed over are the bow's, since the bow is the piece that has them.
  w->bowRb = bow.rb;
  w->bowCollider = bow.col;
  w->weaponMesh = bow.mesh;
  return w;
}
}  // namespace

// Walks a table of looks and writes a pair of templates into the slot each row names. A slot
// without a row is left as it was, so a new effect in the controller needs a row here.
void FillHitEffects(ParticleController& table, const SceneData& scene) {
  // What each blow throws up, in the weapon's colours with a touch of the striking side's.
  struct Look {
    const char* name;
    // A pointer to a member of the controller, so the row itself says which field it fills.
    HitEffectSlot slot;
    Color color;
    int count;
    float size, speed, duration;
  };
  const Look looks[] = {
      {"ArrowHit", &ParticleController::regularArcharGotHitParticle, Color(1.0f, 0.95f, 0.7f), 16, 0.43f, 3.7f, 0.45f},
      {"SpearHit", &ParticleController::spearManGotHitParticle, Color(1.0f, 1.0f, 0.85f), 18, 0.49f, 4.1f, 0.5f},
      {"SpearThrow", &ParticleController::spearManDoHitParticle, Color(1.0f, 1.0f, 0.85f), 12, 0.43f, 2.9f, 0.4f},
      {"BalloonArrowHit", &ParticleController::balloonShooterParticle, Color(1.0f, 0.85f, 0.3f), 20, 0.49f, 3.9f, 0.6f},
      {"StoneHit", &ParticleController::rockThrowerParticle, Color(0.62f, 0.55f, 0.48f), 18, 0.61f, 3.2f, 0.55f},
      {"PoisonHit", &ParticleController::poisionThrowerParticle, Color(0.45f, 1.0f, 0.3f), 22, 0.61f, 2.1f, 0.9f},
      {"ClubHit", &ParticleController::clubberParticle, Color(1.0f, 0.8f, 0.45f), 18, 0.55f, 3.4f, 0.5f},
      {"SwordHit", &ParticleController::normalSwordParticle, Color(1.0f, 1.0f, 0.9f), 20, 0.46f, 4.8f, 0.45f},
      {"ShieldSwordHit", &ParticleController::swordWithShieldParticle, Color(1.0f, 1.0f, 0.9f), 20, 0.46f, 4.8f, 0.45f},
      {"ShieldBlock", &ParticleController::swordWithShieldDefenceParticle, Color(0.7f, 0.9f, 1.0f), 18, 0.52f, 3.0f,
       0.5f},
      {"AxeHit", &ParticleController::berskerParticle, Color(1.0f, 0.6f, 0.25f), 22, 0.55f, 4.6f, 0.5f},
      {"BombHit", &ParticleController::bombManParticle, Color(1.0f, 0.6f, 0.15f), 24, 0.72f, 5.8f, 0.7f},
  };
  // Each template keeps its own copy of the row, because the table is local and is gone by the
  // time a copy is made. The name can stay a pointer, as it points to a string literal.
  const auto effect = [](const Look& look, const char* side, const Color& sideColor) {
    return Template(std::string(look.name) + side, [look, sideColor](GameObject& root) {
      auto* p = root.AddComponent<ParticleSystem>();
      // One fifth of the way to the side's colour: a channel of 1.0 against a side value of 0.2
      // becomes 0.84, so the weapon's own colour still dominates.
      p->startColor = Color::Lerp(look.color, sideColor, 0.2f);
      p->burstCount = look.count;
      p->startSize = look.size;
      p->startSpeed = look.speed;
      p->duration = look.duration;
      p->worldSpace = true;  // a burst stays where the blow landed
    });
  };
  // The player's template comes first in the pair and the opponent's second; swapping them would
  // give each side the other's colour. The member access on look binds before the .* operator, so
  // no brackets are needed.
  for (const Look& look : looks)
    table.*
        look.slot = {effect(look, "_player", scene.playerBarColor), effect(look, "_opponent", scene.opponentBarColor)};
}

// The result goes straight to the attack clips, where a value of zero or more adds a slash event
// at that time and a negative one adds none. Pieces hang from the root, not from the model node,
// so they take the generation's scale but not the figure's own.
float AddWeapon(GameObject& root, const UnitKindData& kind, const GenerationData& gen) {
  const float damage = gen.damage;
  // The point the right-hand melee pieces are placed from. The sword's centre is 0.2 above it at y
  // = 1.4, so its 1.15 length runs from 0.825 to 1.975, with the guard at 0.98.
  const Vector3 hand{0.6f, 1.2f, 0.32f};
  switch (kind.attackType) {
    case AttackType::sword: {
      Piece blade = MakePiece("Sword", root, hand + Vector3(0, 0.2f, 0), {0.12f, 1.15f, 0.05f});
      Part("Guard", *blade.go, {0, -0.42f, 0}, {0.38f, 0.08f, 0.12f}, kGold);
      // No slash effect: the blade's trail and the blow's hit effect show the stroke.
      return Melee<SwordHandler>(root, blade, damage)->hitTime;
    }
    case AttackType::clubber: {
      Piece club = MakePiece("Club", root, hand + Vector3(0, 0.2f, 0), {0.3f, 1.0f, 0.3f}, MeshShape::Capsule);
      Part("Grip", *club.go, {0, -0.45f, 0}, {0.14f, 0.3f, 0.14f}, kWood, MeshShape::Cylinder);
      return Melee<ClubberHandler>(root, club, damage)->hitTime;
    }
    case AttackType::swordShield: {
      Piece blade = MakePiece("Sword", root, hand + Vector3(0, 0.15f, 0), {0.1f, 1.0f, 0.05f});
      Part("Guard", *blade.go, {0, -0.38f, 0}, {0.32f, 0.07f, 0.1f}, kGold);
      auto* w = Melee<SwordShieldHandler>(root, blade, damage);
      // The shield is a second piece with its own body and collider, which Melee knows nothing
      // about, so they are handed over separately below.
      Piece shield = MakePiece("Shield", root, {-0.6f, 1.15f, 0.36f}, {0.85f, 0.12f, 0.85f}, MeshShape::Cylinder);
      // The quarter turn makes the disc's flat side face forward. The shield's local y then points
      // along the unit's z, so the boss at y = 0.07 ends up in front, at about z = 0.43, and the
      // effect point at 0.5 lies just beyond it.
      shield.go->transform().SetLocalEulerAngles({90, 0, 0});
      Part("Boss", *shield.go, {0, 0.07f, 0}, {0.3f, 0.06f, 0.3f}, kGold, MeshShape::Cylinder);
      w->leftHandWeaponCol = shield.col;
      w->leftHandWeaponRb = shield.rb;
      w->shieldParticlePos = Point("ShieldEffectPoint", root, {-0.6f, 1.15f, 0.5f});
      return w->hitTime;
    }
    case AttackType::bresker: {
      Piece axe = MakePiece("Axe", root, hand + Vector3(0, 0.15f, 0), {0.08f, 1.2f, 0.08f}, MeshShape::Cylinder);
      Part("Blade", *axe.go, {0, 0.4f, 0.18f}, {0.06f, 0.42f, 0.4f}, kSteel);
      return Melee<BreskerHandler>(root, axe, damage)->hitTime;
    }
    case AttackType::bomber: {
      Piece bomb = MakePiece("Bomb", root, hand + Vector3(0, 0.05f, 0.1f), Vector3(0.55f), MeshShape::Sphere);
      Part("Fuse", *bomb.go, {0, 0.32f, 0}, {0.06f, 0.18f, 0.06f}, kString, MeshShape::Cylinder);
      // The bomb shares the melee set-up for its damage, body and trail, but returns -1, so its
      // attack clips get no slash event.
      auto* w = Melee<BombManHandler>(root, bomb, damage);
      w->blastParticle = Point("BlastPoint", root, {0, 1.0f, 1.5f});
      w->blastTemplate = BlastTemplate();
      return -1;
    }
    case AttackType::bow: Archer<BowHandler, ArrowView>(root, kind, damage, "Arrow"); return -1;
    case AttackType::balloon:
      Archer<BalloonArcharHandler, BalloonArrowView>(root, kind, damage, "BalloonArrow");
      return -1;
    case AttackType::spearman: {
      const Vector3 size{0.09f, 0.09f, 1.9f};
      // The spear is both the piece with a body and the object that is thrown, so it fills the
      // roles that bow and held arrow share in Archer.
      Piece spear = MakePiece("Spear", root, {0.58f, 1.45f, 0.2f}, size);
      // The shaft ends at z = 0.95, half of 1.9, so the cone at 1.0 overlaps its end; the turn
      // points the cone along the shaft.
      Part("Tip", *spear.go, {0, 0, 1.0f}, {0.2f, 0.3f, 0.2f}, kSteel, MeshShape::Cone)
          ->transform()
          .SetLocalEulerAngles({90, 0, 0});
      auto* w = Thrown<SpearManHandler, SpearView>(root, kind, damage, "Spear", size, spear.go, true);
      w->bowRb = spear.rb;
      w->bowCollider = spear.col;
      w->weaponMesh = spear.mesh;
      return -1;
    }
    case AttackType::stone: {
      const Vector3 size(0.55f);
      // A stone is a plain part with no body or collider, so there is nothing to hand over as the
      // bow's body, unlike the spear.
      Renderer* held = Part("Stone", root, {0.58f, 1.65f, 0.2f}, size, Material{"stone", Color(0.55f, 0.5f, 0.46f)},
                            MeshShape::Sphere);
      Thrown<StoneThrowerHandler, StoneView>(root, kind, damage, "Stone", size, held->gameObject(), false);
      return -1;
    }
    case AttackType::poison: {
      const Vector3 size(0.42f);
      Renderer* held = Part("Flask", root, {0.58f, 1.55f, 0.2f}, size, Material{"poison", Color(0.45f, 0.95f, 0.3f)},
                            MeshShape::Sphere);
      Part("Neck", *held->gameObject(), {0, 0.26f, 0}, {0.14f, 0.16f, 0.14f}, kString, MeshShape::Cylinder);
      Thrown<PoisonThrowerHandler, PoisonView>(root, kind, damage, "Poison", size, held->gameObject(), false);
      return -1;
    }
  }
  // Reached when the attack type matches no case: the unit then has no weapon and its clips no
  // slash.
  return -1;
}

}  // namespace content::battle

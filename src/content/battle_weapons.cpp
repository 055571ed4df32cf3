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
const Gradient kPlayerTrail{Color::White(), Color(0.3f, 0.6f, 1.0f, 0.0f)};
const Gradient kOpponentTrail{Color::White(), Color(1.0f, 0.35f, 0.25f, 0.0f)};
const Material kSteel{"steel", Color(0.75f, 0.75f, 0.8f)};

// A piece in the hand: a box with its own kinematic body and its collider off.
struct Piece {
  GameObject* go;
  Collider* col;
  Rigidbody* rb;
  Renderer* mesh;
};
Piece MakePiece(const char* name, GameObject& root, const Vector3& local, const Vector3& size) {
  Renderer* mesh = Part(name, root, local, size, kSteel);
  GameObject* go = mesh->gameObject();
  auto* rb = go->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  auto* col = go->AddComponent<BoxCollider>();
  col->size = size;
  col->SetEnabled(false);
  return {go, col, rb, mesh};
}

ParticleSystem* Effect(const char* name, GameObject& parent) {
  return GameObject::Create(name, &parent.transform())->AddComponent<ParticleSystem>();
}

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
    p->startColor = Color(1.0f, 0.6f, 0.1f);
    p->duration = 1.0f;
  });
}

// What a thrown weapon launches: a trigger that takes part only in flight, on a kinematic body.
template <class P>
Template ProjectileTemplate(const char* name, const Vector3& size, const ProjectileData& flight, bool trail) {
  return Template(name, [size, flight, trail](GameObject& root) {
    root.SetLayer(LAYERS::PROJECTILE_LAYER);
    auto* rb = root.AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* col = root.AddComponent<SphereCollider>();
    col->isTrigger = true;
    col->radius = 0.3f;
    col->SetEnabled(false);
    Renderer* mesh = Part("Mesh", root, Vec3::zero, size, kSteel);
    auto* view = root.AddComponent<P>();
    view->divTime = flight.divTime;
    view->curve = flight.curve;
    view->arrowRb = rb;
    view->arrowCollider = col;
    view->arrowParticle = Effect("Flight", root);
    if (trail) view->arrowTrailParticle = Effect("Trail", root);
    if constexpr (std::is_same_v<P, PoisonView>) view->poisonHolder = mesh->gameObject();
  });
}

template <class W, class P>
W* Thrown(GameObject& root, const UnitKindData& kind, float damage, const char* projectile, const Vector3& size,
          GameObject* held, bool trail) {
  auto* w = root.AddComponent<W>();
  w->damage = damage;
  w->speed = kind.projectile.speed;
  w->projectileTemplate = ProjectileTemplate<P>(projectile, size, kind.projectile, trail);
  w->orgArrow = held;
  w->arrowHolder = &root;
  w->playerArrowGradient = kPlayerTrail;
  w->opponentArrowGradient = kOpponentTrail;
  w->customWaitTimeTillShoot = kind.throwTime;
  return w;
}

// A bow in the hand with the arrow that shows on it before a throw.
template <class W, class P>
W* Archer(GameObject& root, const UnitKindData& kind, float damage, const char* projectile) {
  const Vector3 arrow{0.06f, 0.06f, 0.9f};
  Piece bow = MakePiece("Bow", root, {0.5f, 1.2f, 0.3f}, {0.1f, 1.0f, 0.3f});
  Renderer* held = Part("HeldArrow", root, {0.5f, 1.3f, 0.45f}, arrow, kSteel);
  auto* w = Thrown<W, P>(root, kind, damage, projectile, arrow, held->gameObject(), true);
  w->bowRb = bow.rb;
  w->bowCollider = bow.col;
  w->weaponMesh = bow.mesh;
  return w;
}
}  // namespace

void FillHitEffects(ParticleController& table, const SceneData& scene) {
  const auto effect = [](const std::string& name, const Color& colour) {
    return Template(name, [colour](GameObject& root) { root.AddComponent<ParticleSystem>()->startColor = colour; });
  };
  const std::pair<const char*, PlayerAndOpponentParticle ParticleController::*> slots[] = {
      {"ArrowHit", &ParticleController::regularArcharGotHitParticle},
      {"SpearHit", &ParticleController::spearManGotHitParticle},
      {"SpearThrow", &ParticleController::spearManDoHitParticle},
      {"BalloonArrowHit", &ParticleController::balloonShooterParticle},
      {"StoneHit", &ParticleController::rockThrowerParticle},
      {"PoisonHit", &ParticleController::poisionThrowerParticle},
      {"ClubHit", &ParticleController::clubberParticle},
      {"SwordHit", &ParticleController::normalSwordParticle},
      {"ShieldSwordHit", &ParticleController::swordWithShieldParticle},
      {"ShieldBlock", &ParticleController::swordWithShieldDefenceParticle},
      {"AxeHit", &ParticleController::berskerParticle},
      {"BombHit", &ParticleController::bombManParticle},
  };
  for (const auto& [name, slot] : slots)
    table.*slot = {effect(std::string(name) + "_player", scene.playerBarColor),
                   effect(std::string(name) + "_opponent", scene.opponentBarColor)};
}

float AddWeapon(GameObject& root, const UnitKindData& kind, const GenerationData& gen, bool isPlayer) {
  const float damage = gen.damage;
  const Vector3 hand{0.55f, 1.1f, 0.3f};
  switch (kind.attackType) {
    case AttackType::sword: {
      auto* w = Melee<SwordHandler>(root, MakePiece("Sword", root, hand, {0.08f, 1.1f, 0.08f}), damage);
      w->weaponSlashEffect = Part("Slash", root, {0, 1.2f, 0.8f}, {1.4f, 0.05f, 0.6f}, kSteel);
      w->playerMat = Material{"slash_player", Color(0.6f, 0.8f, 1.0f, 0.7f)};
      w->opponentMat = Material{"slash_opponent", Color(1.0f, 0.6f, 0.5f, 0.7f)};
      return w->hitTime;
    }
    case AttackType::clubber:
      return Melee<ClubberHandler>(root, MakePiece("Club", root, hand, {0.22f, 0.9f, 0.22f}), damage)->hitTime;
    case AttackType::swordShield: {
      auto* w = Melee<SwordShieldHandler>(root, MakePiece("Sword", root, hand, {0.08f, 1.0f, 0.08f}), damage);
      Piece shield = MakePiece("Shield", root, {-0.55f, 1.0f, 0.3f}, {0.7f, 0.9f, 0.1f});
      w->leftHandWeaponCol = shield.col;
      w->leftHandWeaponRb = shield.rb;
      w->shieldParticlePos = Point("ShieldEffectPoint", root, {-0.55f, 1.0f, 0.45f});
      return w->hitTime;
    }
    case AttackType::bresker:
      return Melee<BreskerHandler>(root, MakePiece("Axe", root, hand, {0.35f, 1.0f, 0.1f}), damage)->hitTime;
    case AttackType::bomber: {
      auto* w = Melee<BombManHandler>(root, MakePiece("Bomb", root, hand, {0.4f, 0.4f, 0.4f}), damage);
      w->blastParticle = Point("BlastPoint", root, {0, 1.0f, 1.5f});
      w->blastTemplate = BlastTemplate();
      return -1;
    }
    case AttackType::bow:
      Archer<BowHandler, ArrowView>(root, kind, damage, "Arrow");
      return -1;
    case AttackType::balloon:
      Archer<BalloonArcharHandler, BalloonArrowView>(root, kind, damage, "BalloonArrow");
      Part("Balloon", root, {0, 3.2f, 0}, Vector3(0.9f), Material{"balloon", Tint(kind.color, isPlayer)});
      return -1;
    case AttackType::spearman: {
      const Vector3 size{0.08f, 0.08f, 1.8f};
      Piece spear = MakePiece("Spear", root, {0.5f, 1.4f, 0.2f}, size);
      auto* w = Thrown<SpearManHandler, SpearView>(root, kind, damage, "Spear", size, spear.go, true);
      w->bowRb = spear.rb;
      w->bowCollider = spear.col;
      w->weaponMesh = spear.mesh;
      return -1;
    }
    case AttackType::stone: {
      const Vector3 size(0.45f);
      Renderer* held = Part("Stone", root, {0.5f, 1.6f, 0.2f}, size, Material{"stone", Color(0.5f, 0.45f, 0.4f)});
      Thrown<StoneThrowerHandler, StoneView>(root, kind, damage, "Stone", size, held->gameObject(), false);
      return -1;
    }
    case AttackType::poison: {
      const Vector3 size{0.3f, 0.45f, 0.3f};
      Renderer* held = Part("Flask", root, {0.5f, 1.5f, 0.2f}, size, Material{"poison", Color(0.4f, 0.9f, 0.3f)});
      Thrown<PoisonThrowerHandler, PoisonView>(root, kind, damage, "Poison", size, held->gameObject(), false);
      return -1;
    }
  }
  return -1;
}

}  // namespace content::battle

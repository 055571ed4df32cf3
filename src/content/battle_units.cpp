// The battle's units: one builder for every kind and generation of both sides.
#include "battle/common_view.h"
#include "battle/input_handler.h"
#include "battle/layers.h"
#include "battle/player_view.h"
#include "content/battle_content.h"
#include "platform/render/animator.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/rendering.h"

namespace content::battle {
namespace {
Color Tint(const Color& c, bool isPlayer) {
  return isPlayer ? c : Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1.0f);
}
// The ring each unit stands on says whose it is at a glance.
constexpr Color PLAYER_SIDE{0.15f, 0.45f, 1.0f};
constexpr Color OPPONENT_SIDE{0.95f, 0.15f, 0.12f};

Renderer* Part(const char* name, GameObject& parent, const Vector3& local, MeshShape shape, const Vector3& size,
               const Material& material) {
  GameObject* go = GameObject::Create(name, &parent.transform());
  go->transform().SetLocalPosition(local);
  auto* r = go->AddComponent<Renderer>();
  r->shape = shape;
  r->localSize = size;
  r->material = material;
  return r;
}
GameObject* Point(const char* name, GameObject& root, const Vector3& local) {
  GameObject* p = GameObject::Create(name, &root.transform());
  p->transform().SetLocalPosition(local);
  return p;
}
}  // namespace

CommonView* BuildUnit(GameObject& root, const UnitKindData& kind, int gen, bool isPlayer) {
  const GenerationData& g = kind.generations.at(static_cast<size_t>(gen));
  root.SetName(kind.id + "_" + std::to_string(gen));
  root.SetLayer(LAYERS::PLAYER_LAYER);
  root.transform().SetLocalScale(Vector3(g.scale));

  // Still until the fight: kinematic, and never tipped over by contacts.
  auto* rb = root.AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  rb->constraints = RigidbodyConstraints::FreezeRotation;
  auto* body = root.AddComponent<CapsuleCollider>();
  body->radius = 0.45f;
  body->height = 2.0f;
  body->center = {0, 1, 0};
  // The touch target: a trigger, so that lifting a unit never pushes others.
  auto* touch = root.AddComponent<BoxCollider>();
  touch->isTrigger = true;
  touch->size = {1.4f, 2.2f, 1.4f};
  touch->center = {0, 1.1f, 0};

  // The look: a body in the kind's colour, a lighter head, a weapon, and the side's ring underfoot.
  GameObject* model = Point("Model", root, {0, 1, 0});
  auto* look = model->AddComponent<Renderer>();
  look->material = Material{kind.id, Tint(kind.color, isPlayer)};
  look->shape = MeshShape::Capsule;
  look->localSize = {0.85f, 1.6f, 0.85f};
  const Color skin = Color::Lerp(kind.color, Color::White(), 0.55f);
  Part("Head", *model, {0, 0.98f, 0}, MeshShape::Sphere, Vector3(0.62f), Material{kind.id + "_head", Tint(skin, isPlayer)});
  Part("Base", root, {0, 0.04f, 0}, MeshShape::Sphere, {1.3f, 0.08f, 1.3f},
       Material{isPlayer ? "player_side" : "opponent_side", isPlayer ? PLAYER_SIDE : OPPONENT_SIDE});
  auto* anim = model->AddComponent<Animator>();
  GameObject* weapon = Point("Weapon", root, {0.55f, 1.1f, 0.2f});
  auto* blade = weapon->AddComponent<Renderer>();
  blade->material = Material{isPlayer ? "player_weapon" : "opponent_weapon", Tint(kind.color, isPlayer)};
  blade->localSize = {0.14f, 1.1f, 0.14f};

  auto* cv = root.AddComponent<CommonView>();
  cv->thisPlayerAttackType = kind.attackType;
  cv->thisUnitData = {kind.id, gen};
  cv->isThisMainPlayer = isPlayer;
  cv->totalHealth = g.health;
  cv->playerCollider = body;
  cv->anim = anim;
  cv->attackPoint = Point("AttackPoint", root, {0, 1.2f, 0});
  auto* input = root.AddComponent<InputHandler>();
  input->raycastPosition = Point("RaycastPoint", root, {0, 1, 0});
  input->layerMask = LayerMask::Of(LAYERS::GRID_LAYER);
  input->isInGenUpdateMode = true;
  root.AddComponent<PlayerView>();
  return cv;
}

Template UnitTemplate(std::shared_ptr<const BattleData> data, const std::string& kindId, int gen) {
  return Template(kindId + "_" + std::to_string(gen), [data, kindId, gen](GameObject& root) {
    if (const UnitKindData* k = data->Kind(kindId)) BuildUnit(root, *k, gen, true);
  });
}

}  // namespace content::battle

// The battle's units: one builder for every kind and generation of both sides. A unit is a body, a
// head and its weapon as simple coloured parts (coloured by kind, darker for the opponents, scaled by
// generation), with its combat components, its animation controller and its health-bar canvas.
#include "battle/animation_trigger.h"
#include "battle/attack_handler.h"
#include "battle/common_view.h"
#include "battle/health_handler.h"
#include "battle/input_handler.h"
#include "battle/layers.h"
#include "battle/player_view.h"
#include "battle/score_handler.h"
#include "content/battle_content.h"
#include "content/battle_parts.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"

namespace content::battle {

Color Tint(const Color& c, bool isPlayer) {
  return isPlayer ? c : Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1.0f);
}

// The ring each unit stands on says whose it is at a glance.
constexpr Color PLAYER_SIDE{0.15f, 0.45f, 1.0f};
constexpr Color OPPONENT_SIDE{0.95f, 0.15f, 0.12f};
GameObject* Point(const char* name, GameObject& root, const Vector3& local) {
  GameObject* p = GameObject::Create(name, &root.transform());
  p->transform().SetLocalPosition(local);
  return p;
}

Renderer* Part(const char* name, GameObject& parent, const Vector3& local, const Vector3& size, const Material& m,
               MeshShape shape) {
  auto* r = Point(name, parent, local)->AddComponent<Renderer>();
  r->shape = shape;
  r->localSize = size;
  r->material = m;
  return r;
}

namespace {
constexpr float HEALTH_BAR_HEIGHT = 2.7f;
constexpr float CANVAS_SCALE = 0.01f;  // world units per canvas pixel

AnimationClip Clip(const std::string& name, float length, bool loop) {
  AnimationClip c;
  c.name = name;
  c.length = length;
  c.loop = loop;
  return c;
}

// The flags and triggers the combat loop drives. A melee unit's attack clips show the slash when its
// weapon's blow lands.
void AddAnimations(Animator& anim, const UnitKindData& kind, float slashTime) {
  anim.idleClip = Clip("Idle", 2.0f, true);
  anim.AddTriggerState(CommonView::deadTrigger, Clip("Die", 1.0f, false), true);
  anim.AddFlagState(CommonView::blockHash, Clip("Block", AttackHandler::BLOCK_TIME, false));
  anim.AddFlagState(CommonView::jumpHash, Clip("Jump", AttackHandler::JUMP_TIME, false));
  int variant = 0;
  for (const char* fire : {CommonView::fireHash, CommonView::fireHash2, CommonView::fireHash3}) {
    AnimationClip attack = Clip(std::string("Attack") + std::to_string(++variant), kind.attackTime, false);
    if (slashTime >= 0) attack.events.push_back({slashTime, AnimationTrigger::SWORD_SLASH_EVENT, variant});
    anim.AddFlagState(fire, attack);
  }
  anim.AddFlagState(CommonView::runHash, Clip("Run", 0.6f, true));
  anim.AddFlagState(CommonView::floatingHash, Clip("Float", 1.0f, true));
}

// The health bar over the unit and the pool of score pop-ups, with the points they fly to.
void AddCanvas(GameObject& root, const SceneData& scene, ScoreHandler& score) {
  GameObject* canvas = Point("HealthCanvas", root, {0, HEALTH_BAR_HEIGHT, 0});
  canvas->SetLayer(5);
  canvas->transform().SetLocalScale(Vector3(CANVAS_SCALE));
  GameObject* back = GameObject::Create("Background", &canvas->transform());
  back->AddComponent<Image>()->sprite = Sprite{"health_back", {120, 16}};
  GameObject* bar = GameObject::Create("HealthBar", &canvas->transform());
  auto* fill = bar->AddComponent<Image>();
  fill->sprite = Sprite{"health_fill", {116, 12}};
  score.playerCanvas = canvas;
  score.healthBar = fill;
  score.mainPlayerHealthbarColor = scene.playerBarColor;
  score.opponentPlayerHealthbarColor = scene.opponentBarColor;
  GameObject* popUps = Point("PopUps", root, {0, HEALTH_BAR_HEIGHT, 0});
  for (int i = 0; i < scene.popUpLabels; ++i) {
    GameObject* label = GameObject::Create("Score (" + std::to_string(i) + ")", &popUps->transform());
    label->SetLayer(5);
    auto* text = label->AddComponent<Text>();
    text->color = Color(1.0f, 0.85f, 0.2f);
    score.scoreTextList.emplace_back(text);
    label->SetActive(false);
  }
  for (const Vector3& at : {Vector3(-0.8f, 3.4f, 0), Vector3(0, 3.8f, 0), Vector3(0.8f, 3.4f, 0)})
    score.scorePosList.emplace_back(Point("PopUpPoint", root, at));
}
}  // namespace

CommonView* BuildUnit(GameObject& root, const BattleData& data, const UnitKindData& kind, int gen, bool isPlayer) {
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

  // The look: a body in the kind's colour, a lighter head, and the side's ring underfoot (the weapon
  // comes with the weapon's own pieces).
  const Material look{kind.id, Tint(kind.color, isPlayer)};
  const Color skin = Color::Lerp(kind.color, Color::White(), 0.55f);
  GameObject* model = Point("Model", root, {0, 0, 0});
  Part("Body", *model, {0, 0.8f, 0}, {0.8f, 1.6f, 0.6f}, look, MeshShape::Capsule);
  Part("Head", *model, {0, 1.85f, 0}, Vector3(0.55f), Material{kind.id + "_head", Tint(skin, isPlayer)}, MeshShape::Sphere);
  Part("Base", root, {0, 0.04f, 0}, {1.3f, 0.08f, 1.3f},
       Material{isPlayer ? "player_side" : "opponent_side", isPlayer ? PLAYER_SIDE : OPPONENT_SIDE}, MeshShape::Sphere);
  auto* anim = model->AddComponent<Animator>();
  model->AddComponent<AnimationTrigger>();

  auto* cv = root.AddComponent<CommonView>();
  cv->thisPlayerAttackType = kind.attackType;
  cv->thisUnitData = {kind.id, gen};
  cv->isThisMainPlayer = isPlayer;
  cv->totalHealth = g.health;
  cv->playerCollider = body;
  cv->anim = anim;
  cv->attackPoint = Point("AttackPoint", root, {0, kind.attackPointHeight, 0});
  auto* input = root.AddComponent<InputHandler>();
  input->raycastPosition = Point("RaycastPoint", root, {0, 1, 0});
  input->layerMask = LayerMask::Of(LAYERS::GRID_LAYER);
  input->isInGenUpdateMode = true;
  root.AddComponent<PlayerView>();
  auto* driver = root.AddComponent<AttackHandler>();
  driver->minDistance = kind.minDistance;
  driver->maxDistance = kind.maxDistance;
  driver->runSpeed = kind.runSpeed;
  driver->minAttackDelta = kind.minAttackDelta;
  driver->maxAttackDelta = kind.maxAttackDelta;
  driver->animationDeltaTime = kind.attackTime;
  root.AddComponent<HealthHandler>();
  AddCanvas(root, data.scene, *root.AddComponent<ScoreHandler>());
  AddAnimations(*anim, kind, AddWeapon(root, kind, g, isPlayer));
  return cv;
}

Template UnitTemplate(std::shared_ptr<const BattleData> data, const std::string& kindId, int gen) {
  return Template(kindId + "_" + std::to_string(gen), [data, kindId, gen](GameObject& root) {
    if (const UnitKindData* k = data->Kind(kindId)) BuildUnit(root, *data, *k, gen, true);
  });
}

}  // namespace content::battle

// The battle's units: one builder for every kind and generation of both sides. A unit is a figure of
// simple solids on a model node at its feet: legs, a body and arms in its side's colour (the player's
// army in one colour family, the opponents' in another), a head, a belt and its kind's own parts (a
// hat, a helmet, a balloon) in the kind's accent, and its weapon; all scaled by generation. It has
// its combat components, its animation controller, its health-bar canvas, and the canvas its damage
// numbers and coin pop-ups rise on.
#include "battle/animation_trigger.h"
#include "battle/attack_handler.h"
#include "battle/common_view.h"
#include "battle/damage_number_view.h"
#include "battle/health_handler.h"
#include "battle/input_handler.h"
#include "battle/layers.h"
#include "battle/player_view.h"
#include "battle/score_handler.h"
#include "battle/unit_body_view.h"
#include "content/battle_content.h"
#include "content/battle_parts.h"
#include "content/ui_factory.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/rendering.h"
#include "platform/ui/interface_layer.h"

namespace content::battle {
namespace {
Color SideBody(const SceneData& scene, bool isPlayer) { return isPlayer ? scene.playerBody : scene.opponentBody; }
}  // namespace

Color Paint(const SceneData& scene, const Color& accent, bool isPlayer, LookPart::Paint paint,
            const std::string& named) {
  switch (paint) {
    case LookPart::Paint::Accent: return accent;
    case LookPart::Paint::Side: return SideBody(scene, isPlayer);
    case LookPart::Paint::SideDark: {
      const Color c = SideBody(scene, isPlayer);
      return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.0f};
    }
    case LookPart::Paint::Palette: break;
  }
  auto it = scene.palette.find(named);
  return it == scene.palette.end() ? Color::White() : it->second;
}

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
constexpr float FIGURE_SCALE = 1.1f;        // the figure's parts are laid out for a height of about 2.7
constexpr float HEALTH_BAR_HEIGHT = 3.35f;  // over the tallest hat
constexpr float CANVAS_SCALE = 0.01f;       // world units per canvas pixel
constexpr float BAR_W = 190, BAR_H = 34;    // the health bar's frame, in canvas pixels
constexpr Color BAR_BACK{0.08f, 0.08f, 0.1f, 0.9f};
constexpr Color SCORE_COLOR{1.0f, 0.85f, 0.2f};
// The damage numbers: light on the opponents, reddish on the player's own units.
constexpr Color OPPONENT_HURT{1.0f, 0.97f, 0.85f}, PLAYER_HURT{1.0f, 0.55f, 0.45f};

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

// A world-space canvas on the unit, centred on its point, of a size in canvas pixels.
GameObject* UnitCanvas(const char* name, GameObject& root, float height, Vector2 size) {
  GameObject* canvas = Point(name, root, {0, height, 0});
  canvas->SetLayer(5);
  canvas->transform().SetLocalScale(Vector3(CANVAS_SCALE));
  canvas->AddComponent<RectTransform>()->SetSizeDelta(size);
  canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  return canvas;
}

// A label that moves by its world position: anchored at its canvas's centre.
Text* FloatingLabel(const std::string& name, GameObject& canvas, float fontSize, const Color& color) {
  Text* text = MakeLabel(name, &canvas.transform(), {0, 0, 260, 96}, "");
  AnchorAtCentre(*text->gameObject());
  text->fontSize = fontSize;
  text->color = color;
  text->gameObject()->SetActive(false);
  return text;
}

// The health bar over the unit, tilted to face the fight's camera: a frame in the side's colour, a
// dark back and the fill.
void AddHealthBar(GameObject& root, const SceneData& scene, ScoreHandler& score) {
  GameObject* canvas = UnitCanvas("HealthCanvas", root, HEALTH_BAR_HEIGHT, {BAR_W, BAR_H});
  canvas->transform().SetLocalEulerAngles({scene.fightCamera.euler.x, 0, 0});
  score.healthFrame = MakeImage("Frame", &canvas->transform(), {0, 0, BAR_W, BAR_H}, "solid");
  MakeImage("Background", &canvas->transform(), {5, 5, BAR_W - 10, BAR_H - 10}, "solid")->color = BAR_BACK;
  Image* fill = MakeImage("HealthBar", &canvas->transform(), {7, 7, BAR_W - 14, BAR_H - 14}, "solid");
  fill->type = ImageType::Filled;
  score.playerCanvas = canvas;
  score.healthBar = fill;
  score.mainPlayerHealthbarColor = scene.playerBarColor;
  score.opponentPlayerHealthbarColor = scene.opponentBarColor;
  score.fullHealthColor = scene.healthFull;
  score.halfHealthColor = scene.healthHalf;
  score.emptyHealthColor = scene.healthEmpty;
}

// The canvas that faces the camera with the unit's coin pop-ups (and the points they fly to) and its
// damage numbers.
void AddFloatingText(GameObject& root, const SceneData& scene, ScoreHandler& score, CommonView& unit) {
  const bool isPlayer = unit.isThisMainPlayer;
  GameObject* canvas = UnitCanvas("PopUps", root, HEALTH_BAR_HEIGHT, {100, 100});
  for (int i = 0; i < scene.popUpLabels; ++i)
    score.scoreTextList.emplace_back(FloatingLabel("Score (" + std::to_string(i) + ")", *canvas, 60, SCORE_COLOR));
  for (const Vector3& at : {Vector3(-0.9f, 3.9f, 0), Vector3(0, 4.3f, 0), Vector3(0.9f, 3.9f, 0)})
    score.scorePosList.emplace_back(Point("PopUpPoint", root, at));
  auto* numbers = root.AddComponent<DamageNumberView>();
  numbers->unit = &unit;
  numbers->canvas = canvas;
  numbers->color = isPlayer ? PLAYER_HURT : OPPONENT_HURT;
  for (int i = 0; i < 3; ++i)
    numbers->labels.emplace_back(FloatingLabel("Damage (" + std::to_string(i) + ")", *canvas, 72, numbers->color));
}

// The figure every unit has, then its kind's own parts.
GameObject* AddFigure(GameObject& root, const SceneData& scene, const UnitKindData& kind, bool isPlayer) {
  const auto paint = [&](LookPart::Paint p, const char* named = "") {
    return Material{kind.id + "_" + named, Paint(scene, kind.color, isPlayer, p, named)};
  };
  const Material side = paint(LookPart::Paint::Side), sideDark = paint(LookPart::Paint::SideDark);
  const Material skin = paint(LookPart::Paint::Palette, "skin"), dark = paint(LookPart::Paint::Palette, "dark");
  GameObject* model = Point("Model", root, Vec3::zero);
  model->transform().SetLocalScale(Vector3(FIGURE_SCALE));
  for (float x : {-0.17f, 0.17f}) Part(x < 0 ? "LegL" : "LegR", *model, {x, 0.31f, 0}, {0.27f, 0.62f, 0.27f}, sideDark);
  Part("Body", *model, {0, 1.18f, 0}, {0.84f, 1.2f, 0.68f}, side, MeshShape::Capsule);
  Part("Belt", *model, {0, 0.95f, 0}, {0.87f, 0.14f, 0.71f}, paint(LookPart::Paint::Accent), MeshShape::Cylinder);
  for (float x : {-1.0f, 1.0f}) {
    Renderer* arm = Part(x < 0 ? "ArmL" : "ArmR", *model, {0.5f * x, 1.3f, 0.04f}, {0.22f, 0.78f, 0.22f}, side);
    arm->transform().SetLocalEulerAngles({0, 0, 12.0f * x});
  }
  Part("Head", *model, {0, 2.15f, 0}, Vector3(0.8f), skin, MeshShape::Sphere);
  for (float x : {-0.15f, 0.15f}) Part(x < 0 ? "EyeL" : "EyeR", *model, {x, 2.12f, 0.37f}, {0.1f, 0.14f, 0.06f}, dark);
  for (const LookPart& p : kind.look) {
    Renderer* r = Part(p.name.c_str(), *model, p.at, p.size, paint(p.paint, p.paletteColor.c_str()), p.shape);
    r->transform().SetLocalEulerAngles(p.euler);
  }
  // The side's disc underfoot.
  Part("Base", root, {0, 0.03f, 0}, {1.4f, 0.05f, 1.4f}, side, MeshShape::Cylinder);
  return model;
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

  GameObject* model = AddFigure(root, data.scene, kind, isPlayer);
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
  auto* score = root.AddComponent<ScoreHandler>();
  AddHealthBar(root, data.scene, *score);
  AddFloatingText(root, data.scene, *score, *cv);
  AddAnimations(*anim, kind, AddWeapon(root, kind, g));
  auto* look = root.AddComponent<UnitBodyView>();
  look->unit = cv;
  look->model = model;
  return cv;
}

Template UnitTemplate(std::shared_ptr<const BattleData> data, const std::string& kindId, int gen) {
  return Template(kindId + "_" + std::to_string(gen), [data, kindId, gen](GameObject& root) {
    if (const UnitKindData* k = data->Kind(kindId)) BuildUnit(root, *data, *k, gen, true);
  });
}

}  // namespace content::battle

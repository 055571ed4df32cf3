// The battle's level layouts: the player's grid (the same cells, by name and place, in every level),
// the level's opponent army, the win effects, and the arena dressed in the level's own look: a
// striped field inside a kerb on an island under its sky, with props beyond the field, the
// opponents' banners at their end and clouds around.
#include <cmath>

#include "battle/arena.h"
#include "battle/arena_view.h"
#include "battle/grid_view.h"
#include "battle/layers.h"
#include "battle/level_view.h"
#include "content/battle_content.h"
#include "content/battle_parts.h"
#include "platform/render/particle_system.h"
#include "platform/audio/audio_source.h"
#include "platform/physics3d/collider.h"
#include "platform/render/rendering.h"

namespace content::battle {
namespace {
AudioSource* Sound(const char* name, Transform* parent, const std::string& clip) {
  GameObject* go = GameObject::Create(name, parent);
  auto* a = go->AddComponent<AudioSource>();
  a->clip = AudioClip{clip, 1.0f};
  return a;
}

std::string Clip(const BattleData& d, const char* key) {
  auto it = d.scene.levelSounds.find(key);
  return it == d.scene.levelSounds.end() ? std::string(key) : it->second;
}

GridView* BuildCell(const BattleData& d, int index, Transform* holder) {
  const float size = d.grid.cellSize;
  GameObject* cell = GameObject::Create(GridData::CellName(index), holder);
  cell->SetLayer(LAYERS::GRID_LAYER);
  cell->transform().SetPosition(d.grid.CellPosition(index));
  auto* mesh = cell->AddComponent<Renderer>();
  mesh->localSize = {size, 0.1f, size};
  auto* box = cell->AddComponent<BoxCollider>();
  box->size = {size, 0.1f, size};
  auto* grid = cell->AddComponent<GridView>();
  grid->gridMesh = mesh;
  grid->nonSelectedMat = Material{"cell_idle", Color(1, 1, 1, 0.35f)};
  grid->selectedMat = Material{"cell_selected", Color(0.4f, 1, 0.4f, 0.6f)};
  grid->margeSelectedMat = Material{"cell_merge", Color(1, 0.85f, 0.2f, 0.8f)};
  grid->yellowMat = Material{"glow_yellow", Color(1, 0.9f, 0.1f, 1)};
  grid->guideMat = Material{"cell_guide", Color(1, 0.93f, 0.45f, 0.8f)};
  GameObject* glow = GameObject::Create("Glow", &cell->transform());
  glow->AddComponent<Renderer>()->localSize = {size * 1.1f, 0.05f, size * 1.1f};
  grid->selectionGlow = glow;
  grid->newSpawnParticle = GameObject::Create("SpawnParticle", &cell->transform())->AddComponent<ParticleSystem>();
  grid->margeParticle = GameObject::Create("MergeParticle", &cell->transform())->AddComponent<ParticleSystem>();
  grid->mergeSound = Sound("MergeSound", &cell->transform(), Clip(d, "merge"));
  grid->spawnSound = Sound("SpawnSound", &cell->transform(), Clip(d, "spawn"));
  return grid;
}

// Repeatable scatter for the props: the same arena every visit, and no draw from the game's random
// numbers (the fight's trace depends on those).
float Scatter(uint32_t i, uint32_t salt) {
  uint32_t h = i * 0x9E3779B1u ^ (salt + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

Material Flat(const char* name, const Color& c) { return Material{name, c}; }

// One prop of the arena's kind at a ground point, scaled.
void Prop(GameObject& parent, const ArenaLook& look, const Vector3& at, float size, uint32_t i) {
  GameObject* prop = Point("Prop", parent, at);
  prop->transform().SetLocalScale(Vector3(size));
  prop->transform().SetLocalEulerAngles({0, Scatter(i, 7) * 360, 0});
  const Material foliage = Flat("foliage", look.foliage), trunk = Flat("trunk", look.trunk),
                 rock = Flat("rock", look.rock);
  if (i % 4 == 3) {  // a boulder among the plants
    Part("Rock", *prop, {0, 0.35f, 0}, {1.6f, 0.9f, 1.3f}, rock, MeshShape::Sphere);
    return;
  }
  switch (look.props) {
    case ArenaLook::Props::Trees:
      Part("Trunk", *prop, {0, 0.8f, 0}, {0.45f, 1.6f, 0.45f}, trunk, MeshShape::Cylinder);
      Part("Crown", *prop, {0, 2.4f, 0}, {2.2f, 2.0f, 2.2f}, foliage, MeshShape::Sphere);
      Part("Top", *prop, {0.2f, 3.3f, -0.1f}, {1.4f, 1.3f, 1.4f}, foliage, MeshShape::Sphere);
      break;
    case ArenaLook::Props::Pines:
      Part("Trunk", *prop, {0, 0.5f, 0}, {0.4f, 1.0f, 0.4f}, trunk, MeshShape::Cylinder);
      Part("Low", *prop, {0, 1.7f, 0}, {2.2f, 1.8f, 2.2f}, foliage, MeshShape::Cone);
      Part("High", *prop, {0, 2.9f, 0}, {1.6f, 1.6f, 1.6f}, foliage, MeshShape::Cone);
      Part("Snow", *prop, {0, 3.55f, 0}, {0.55f, 0.45f, 0.55f}, Flat("snow", Color(0.97f, 0.98f, 1.0f)),
           MeshShape::Cone);
      break;
    case ArenaLook::Props::Cacti:
      Part("Stem", *prop, {0, 1.3f, 0}, {0.6f, 2.6f, 0.6f}, foliage, MeshShape::Capsule);
      Part("ArmL", *prop, {-0.55f, 1.5f, 0}, {0.36f, 1.0f, 0.36f}, foliage, MeshShape::Capsule);
      Part("ArmR", *prop, {0.55f, 1.9f, 0}, {0.34f, 0.9f, 0.34f}, foliage, MeshShape::Capsule);
      break;
    case ArenaLook::Props::Lanterns:
      Part("Post", *prop, {0, 1.2f, 0}, {0.18f, 2.4f, 0.18f}, trunk, MeshShape::Cylinder);
      Part("Light", *prop, {0, 2.55f, 0}, {0.55f, 0.6f, 0.55f}, Flat("lantern", Color(1.0f, 0.82f, 0.4f)),
           MeshShape::Sphere);
      Part("Bush", *prop, {0.5f, 0.35f, 0.3f}, {1.2f, 0.8f, 1.1f}, foliage, MeshShape::Sphere);
      break;
  }
}

// A pole with a banner in a side's colour, at one end of the field.
void Banner(GameObject& parent, const Vector3& at, const Color& side, const Color& pole) {
  GameObject* b = Point("Banner", parent, at);
  Part("Pole", *b, {0, 1.9f, 0}, {0.16f, 3.8f, 0.16f}, Flat("pole", pole), MeshShape::Cylinder);
  Part("Flag", *b, {0.55f, 3.2f, 0}, {1.0f, 1.1f, 0.06f}, Flat("flag", side));
  Part("Knob", *b, {0, 3.85f, 0}, Vector3(0.26f), Flat("knob", Color(0.95f, 0.8f, 0.3f)), MeshShape::Sphere);
}

// The arena around the fight: it has no colliders of its own (the scene's ground takes the
// projectiles, its walls keep the units in).
void BuildArena(GameObject& root, const BattleData& d, const ArenaLook& look) {
  auto* sky = root.AddComponent<ArenaView>();
  sky->skyTop = look.skyTop;
  sky->skyBottom = look.skyBottom;
  GameObject* arena = GameObject::Create("Arena", &root.transform());
  const float minX = Arena::MIN_X, maxX = Arena::MAX_X, minZ = Arena::MIN_Z, maxZ = Arena::MAX_Z;
  const float midX = (minX + maxX) * 0.5f, midZ = (minZ + maxZ) * 0.5f, w = maxX - minX, l = maxZ - minZ;
  // The field in bands across it, a band as deep as a row of the grid.
  const float band = d.grid.spacing;
  const int bands = static_cast<int>(std::ceil(l / band));
  for (int i = 0; i < bands; ++i) {
    const float z0 = minZ + band * static_cast<float>(i), z1 = std::min(maxZ, z0 + band);
    Part("Band", *arena, {midX, -0.05f, (z0 + z1) * 0.5f}, {w, 0.1f, z1 - z0},
         Flat("field", i % 2 ? look.stripe : look.field));
  }
  // Tufts and pebbles that break up the bands.
  const Color tuft = Color::Lerp(look.field, look.outside, 0.6f);
  for (uint32_t i = 0; i < 48; ++i) {
    const Vector3 at(minX + 0.5f + Scatter(i, 1) * (w - 1), 0.0f, minZ + 0.5f + Scatter(i, 2) * (l - 1));
    Part("Tuft", *arena, at, {0.35f + 0.3f * Scatter(i, 3), 0.08f, 0.3f + 0.3f * Scatter(i, 4)}, Flat("tuft", tuft),
         MeshShape::Cylinder);
  }
  // The kerb round the field.
  const float kerb = 0.6f;
  const Material edge = Flat("edge", look.edge);
  Part("KerbNear", *arena, {midX, 0.1f, minZ - kerb * 0.5f}, {w + 2 * kerb, 0.3f, kerb}, edge);
  Part("KerbFar", *arena, {midX, 0.1f, maxZ + kerb * 0.5f}, {w + 2 * kerb, 0.3f, kerb}, edge);
  Part("KerbLeft", *arena, {minX - kerb * 0.5f, 0.1f, midZ}, {kerb, 0.3f, l}, edge);
  Part("KerbRight", *arena, {maxX + kerb * 0.5f, 0.1f, midZ}, {kerb, 0.3f, l}, edge);
  // The island round the field, and its cliff: strips and walls only where they show (a software
  // renderer pays for every layer it paints over another).
  const float rim = 9, outerW = w + 2 * rim, outerL = l + 2 * rim, cliff = 3.9f, wall = 0.5f;
  const Material outside = Flat("outside", look.outside), soil = Flat("soil", look.soil);
  Part("IslandNear", *arena, {midX, -0.15f, minZ - rim * 0.5f}, {outerW, 0.2f, rim}, outside);
  Part("IslandFar", *arena, {midX, -0.15f, maxZ + rim * 0.5f}, {outerW, 0.2f, rim}, outside);
  Part("IslandLeft", *arena, {minX - rim * 0.5f, -0.15f, midZ}, {rim, 0.2f, l}, outside);
  Part("IslandRight", *arena, {maxX + rim * 0.5f, -0.15f, midZ}, {rim, 0.2f, l}, outside);
  const float cy = -0.25f - cliff * 0.5f;
  Part("CliffNear", *arena, {midX, cy, midZ - (outerL - wall) * 0.5f}, {outerW, cliff, wall}, soil);
  Part("CliffFar", *arena, {midX, cy, midZ + (outerL - wall) * 0.5f}, {outerW, cliff, wall}, soil);
  Part("CliffLeft", *arena, {midX - (outerW - wall) * 0.5f, cy, midZ}, {wall, cliff, outerL}, soil);
  Part("CliffRight", *arena, {midX + (outerW - wall) * 0.5f, cy, midZ}, {wall, cliff, outerL}, soil);
  // Props along the sides and the near end, where the fight's camera sees past the kerb.
  uint32_t n = 0;
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 7; ++i, ++n) {
      const float x = side ? maxX + 2.2f + Scatter(n, 5) * 5.0f : minX - 2.2f - Scatter(n, 5) * 5.0f;
      Prop(*arena, look, {x, 0, minZ + 2 + static_cast<float>(i) * (l - 2) / 6.0f}, 0.9f + 0.4f * Scatter(n, 6), n);
    }
  for (int i = 0; i < 6; ++i, ++n)
    Prop(*arena, look, {minX + 1 + static_cast<float>(i) * (w - 2) / 5.0f, 0, minZ - 2.6f - Scatter(n, 5) * 4.0f},
         0.85f + 0.35f * Scatter(n, 6), n);
  // The opponents' banners over their end of the field (the player's end is where the camera stands).
  for (float x : {minX + 4.0f, maxX - 4.0f}) Banner(*arena, {x, 0, maxZ + 1.2f}, d.scene.opponentBody, look.trunk);
  // Clouds below and around the island.
  const Material cloud = Flat("cloud", Color(1, 1, 1, 0.85f));
  for (uint32_t i = 0; i < 8; ++i) {
    const float a = Scatter(i, 8) * 2 * Mathf::PI, r = 45 + Scatter(i, 9) * 25;
    Part("Cloud", *arena, {midX + std::cos(a) * r, -8 - Scatter(i, 10) * 8, midZ + std::sin(a) * r},
         {12 + Scatter(i, 11) * 8, 3.0f, 7 + Scatter(i, 12) * 4}, cloud, MeshShape::Sphere);
  }
}
}  // namespace

Template LevelTemplate(std::shared_ptr<const BattleData> data, size_t index) {
  const std::string name = data->levels.at(index).name;
  return Template(name, [data, index](GameObject& root) {
    const BattleData& d = *data;
    const LevelData& level = d.levels[index];
    auto* view = root.AddComponent<LevelView>();
    GameObject* holder = GameObject::Create("PlayerGridHolder", &root.transform());
    view->playerGridHolder = holder;
    for (int i = 0; i < d.grid.CellCount(); ++i) view->gridList.emplace_back(BuildCell(d, i, &holder->transform()));

    GameObject* army = GameObject::Create("Opponents", &root.transform());
    for (const PlacedUnit& u : level.opponents) {
      const UnitKindData* kind = d.Kind(u.id);
      if (!kind) continue;
      GameObject* unit = GameObject::Create(u.id, &army->transform());
      unit->transform().SetPosition({u.x, 0, u.z});
      unit->transform().SetEulerAngles({0, 180, 0});  // facing the player's side
      view->opponentList->emplace_back(BuildUnit(*unit, d, *kind, u.gen, false));
    }

    GameObject* winAt = GameObject::Create("WinParticle", &root.transform());
    winAt->transform().SetPosition({(Arena::MIN_X + Arena::MAX_X) * 0.5f, 4, 2});
    view->winParticle = winAt->AddComponent<ParticleSystem>();
    view->winParticle->startColor = Color(1.0f, 0.85f, 0.3f);
    view->winParticle->burstCount = 48;
    view->winParticle->startSize = 0.6f;
    view->winParticle->startSpeed = 9;
    view->winParticle->duration = 2.2f;
    BuildArena(root, d, d.ArenaOf(level));
    view->win = Sound("Win", &root.transform(), Clip(d, "win"));
    view->confetti = Sound("Confetti", &root.transform(), Clip(d, "confetti"));
  });
}

}  // namespace content::battle

// The battle's level layouts: the player's grid (the same cells, by name and place, in every level),
// the level's opponent army and the win effects.
#include "battle/grid_view.h"
#include "battle/layers.h"
#include "battle/level_view.h"
#include "content/battle_content.h"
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

    view->winParticle = GameObject::Create("WinParticle", &root.transform())->AddComponent<ParticleSystem>();
    view->win = Sound("Win", &root.transform(), Clip(d, "win"));
    view->confetti = Sound("Confetti", &root.transform(), Clip(d, "confetti"));
  });
}

}  // namespace content::battle

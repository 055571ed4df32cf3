// The two scenes the frame benchmarks draw, on a desktop (render_frame.cpp) and in the browser
// (web_frame.cpp): the fruit board with fruits falling through the box, and both armies of the battle.
#pragma once

#include <memory>

#include "content/battle_content.h"
#include "content/battle_data.h"
#include "fruit_drop/fruit.h"
#include "fruit_drop/merge_manager.h"
#include "game_engine.h"

namespace bench_scenes {
constexpr double kFrame = 1.0 / 60.0;

// 200 fruits of the five smallest kinds, falling in rows through the box.
inline std::unique_ptr<Engine> FruitBoard(int fruits) {
  auto e = MakeGameEngine(7);
  e->LoadSceneNow("MergeGameplay");
  e->Tick(kFrame);
  MergeManager& board = *MergeManager::Instance;
  for (int i = 0; i < fruits; ++i) {
    const Vector3 at(-1.3f + 0.29f * static_cast<float>(i % 10), -2.6f + 0.3f * static_cast<float>(i / 10), 0);
    GameObject* go = board.Fruits()[static_cast<size_t>(i % 5)].Instantiate(at, Quat::identity);
    go->SetTag("Untagged");  // no merges while measuring
    Fruit* f = go->GetComponent<Fruit>();
    f->SwitchToNormalPhysics();
    board.Add(f);
  }
  for (int k = 0; k < 30; ++k) e->Tick(kFrame);
  return e;
}

// Both armies in rows across the arena, every kind in turn, generations 0 to 2.
inline std::unique_ptr<Engine> Battle(int perSide) {
  auto e = MakeGameEngine(7);
  e->LoadSceneNow("GamePlay");
  e->Tick(kFrame);
  const content::battle::BattleData data = content::battle::LoadBattleData();
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < perSide; ++i) {
      const auto& kind = data.units[static_cast<size_t>(i) % data.units.size()];
      GameObject* unit = GameObject::Create(kind.id);
      unit->transform().SetPosition({-12.0f + 1.6f * static_cast<float>(i % 10), 0, (side ? 14.0f : -4.0f) + 2.0f * static_cast<float>(i / 10)});
      content::battle::BuildUnit(*unit, data, kind, i % 3, side == 0);
    }
  for (int k = 0; k < 3; ++k) e->Tick(kFrame);
  return e;
}

}  // namespace bench_scenes

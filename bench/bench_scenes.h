// The two scenes the frame benchmarks draw, on a desktop (render_frame.cpp) and in the browser
// (web_frame.cpp): the fruit board with fruits falling through the box, and the battle's fight; and
// what keeps them moving from frame to frame.
#pragma once

#include <memory>

#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/game_controller.h"
#include "battle/player_controller.h"
#include "content/battle_content.h"
#include "content/battle_data.h"
#include "fruit_drop/fruit.h"
#include "fruit_drop/merge_manager.h"
#include "game_engine.h"
#include "platform/core/input.h"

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

// The fight a second after it started: both armies in three rows across the field, every kind in
// turn, generations 0 to 2, the camera at its fight position, the health bars up and the first blows
// landed.
inline std::unique_ptr<Engine> Battle(int perSide) {
  auto e = MakeGameEngine(7);
  e->LoadSceneNow("GamePlay");
  e->Tick(kFrame);
  const auto data = std::make_shared<const content::battle::BattleData>(content::battle::LoadBattleData());
  PlayerController& pc = *Controller::Player();
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < perSide; ++i) {
      const auto& kind = data->units[static_cast<size_t>(i) % data->units.size()];
      // Made as the scene makes its units: the whole tree first, then its components wake.
      const Template unit(kind.id, [data, &kind, i, side](GameObject& root) {
        content::battle::BuildUnit(root, *data, kind, i % 3, side == 0);
      });
      const float row = static_cast<float>(i / 10) * 2.5f;
      const Vector3 at(-10.0f + 1.5f * static_cast<float>(i % 10), 0, side ? 8.0f + row : -9.0f + row);
      GameObject* go = unit.Instantiate(at, side ? Quat::Euler({0, 180, 0}) : Quat::identity);
      (side ? *pc.opponentPlayerCommonView : pc.mainPlayerCommonView).emplace_back(go->GetComponent<CommonView>());
    }
  e->Tick(kFrame);
  Controller::Game()->DoPlay();
  for (int k = 0; k < 66; ++k) e->Tick(kFrame);
  return e;
}

// What keeps a scene moving frame after frame, before its tick: on the fruit board the pointer held
// down and sweeping back and forth (the cloud follows it, the aiming line with it), and a small fruit
// dropped in every half second; the battle moves by itself.
inline void KeepMoving(bool fruitBoard, int frame) {
  if (!fruitBoard) return;
  const int t = frame % 120;
  const Vector2 pointer(240.0f + 10.0f * static_cast<float>(t < 60 ? t : 120 - t), 1500.0f);
  Input::QueuePointer(frame == 0 ? PointerEvent::Down : PointerEvent::Move, pointer);
  if (frame % 30 != 0) return;
  MergeManager& board = *MergeManager::Instance;
  GameObject* go = board.Fruits()[static_cast<size_t>(frame / 30 % 3)].Instantiate(
      {-1.2f + 0.4f * static_cast<float>(frame / 30 % 7), 3.4f, 0}, Quat::identity);
  go->SetTag("Untagged");  // no merges while measuring
  Fruit* f = go->GetComponent<Fruit>();
  f->SwitchToNormalPhysics();
  board.Add(f);
}

}  // namespace bench_scenes

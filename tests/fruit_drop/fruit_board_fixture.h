// The fruit-drop scene as the game builds it, with helpers to place fruits and to touch the screen.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ad_mediation/fennock_ads.h"
#include "content/fruit_drop_data.h"
#include "content/scenes.h"
#include "fruit_drop/fruit.h"
#include "fruit_drop/input_manager.h"
#include "fruit_drop/merge_manager.h"
#include "fruit_drop/ui_manger_fm.h"
#include "platform/core/input.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/render/rendering.h"
#include "platform/storage/settings.h"
#include "shell/game_data_manager.h"
#include "support/engine_fixture.h"
#include "toolkit/feedback/panel_transition.h"

class FruitBoardTest : public EngineTest {
 protected:
  // The scene's box and heights (data/fruit_drop/board.json).
  static constexpr float kLeft = -1.6f, kRight = 1.6f, kFloor = -2.45f;
  static constexpr float kFailY = 2.0f, kWarningY = 1.4f;

  void SetUp() override {
    // The ad service's back end is not there: its start-up fetch fails at once.
    AppSettings::SetFromCommandLine("LINK_BASE", "http://127.0.0.1:9/");
    EngineTest::SetUp();
    content::StartGameServices(*engine);
    content::RegisterScenes(engine->registry());
  }
  void TearDown() override {
    EngineTest::TearDown();
    AppSettings::Clear();
  }

  // A fresh engine and game data, for a table of cases that each need their own start.
  void Restart() {
    MakeEngine();
    content::StartGameServices(*engine);
    content::RegisterScenes(engine->registry());
  }
  // Loads the scene; game data can be changed first through Data().
  void LoadBoard() {
    engine->LoadSceneNow("MergeGameplay");
    Frames(1);
  }
  GameData& Data() { return GameDataManager::Instance().gameData; }
  MergeManager& board() { return *MergeManager::Instance; }
  InputManager& input() { return *board().inputManager; }
  Transform& cloud() { return input().cloud->transform(); }

  static float Radius(int id) {
    static const float r[] = {0.16f, 0.20f, 0.25f, 0.29f, 0.34f, 0.40f, 0.47f, 0.55f, 0.64f, 0.74f, 0.86f};
    return r[id - 1];
  }
  // The extent of a kind's collider about its origin (world units): its outline's highest and
  // lowest points and its half width. Fruits are not all round nor centred on their origin.
  struct Extent {
    float top, bottom, halfWidth;
    float halfHeight() const { return (top - bottom) * 0.5f; }
  };
  static Extent ExtentOf(int id) {
    static const std::vector<content::FruitSkinData> skins = content::LoadFruitSkins();
    Extent e{-1e9f, 1e9f, 0};
    for (const Vector2& p : content::FruitOutline(skins.front().fruits.at(static_cast<size_t>(id - 1)), 8)) {
      e.top = std::max(e.top, p.y);
      e.bottom = std::min(e.bottom, p.y);
      e.halfWidth = std::max(e.halfWidth, std::fabs(p.x));
    }
    return e;
  }
  // Where two kinds of fruit lying on the floor side by side touch: the second's x.
  static float Beside(int id, float x, int other) {
    return x + ExtentOf(id).halfWidth + ExtentOf(other).halfWidth - 0.01f;
  }
  // A fruit of the id at a point, falling and colliding (as after a drop), counted by the board.
  Fruit* Place(int id, Vector2 at, bool loose = true) {
    GameObject* go = board().Fruits().at(static_cast<size_t>(id - 1)).Instantiate({at.x, at.y, 0}, Quat::identity);
    Fruit* f = go->GetComponent<Fruit>();
    if (loose) f->SwitchToNormalPhysics();
    board().Add(f);
    return f;
  }
  // A fruit lying on the floor at x.
  Fruit* OnFloor(int id, float x) { return Place(id, {x, kFloor - ExtentOf(id).bottom}); }
  // A fruit that floats where it is put, at rest (no gravity), for the height checks: its top as the
  // board reckons it (its position and half its collider's height) at topY.
  Fruit* Floating(int id, float topY, float x = 0) {
    Fruit* f = Place(id, {x, topY - ExtentOf(id).halfHeight()});
    f->rb->SetGravityScale(0);
    return f;
  }
  // Runs frames until every dropped fruit is asleep (at most five seconds); false if one stays awake.
  bool Settle() {
    for (int i = 0; i < 300 && Physics2D::World().awakeBodyCount() > 0; ++i) Frames(1);
    return Physics2D::World().awakeBodyCount() == 0;
  }
  // Board fruits (the held fruit left out) of one id.
  int CountOf(int id) {
    int n = 0;
    for (Fruit* f : board().LiveFruits())
      if (!f->isOnSpawnPoint && f->Id() == id && !f->HasCollided) ++n;
    return n;
  }
  int BoardFruits() {
    int n = 0;
    for (Fruit* f : board().LiveFruits())
      if (!f->isOnSpawnPoint) ++n;
    return n;
  }
  Fruit* Held() {
    for (Fruit* f : board().LiveFruits())
      if (f->isOnSpawnPoint) return f;
    return nullptr;
  }

  // Screen pixels of a world x at mid-height of the box.
  float ScreenX(float worldX) { return Camera::main()->WorldToScreenPoint({worldX, 0, 0}).x; }
  static constexpr float kTouchY = 960;
  void Down(float px, float py = kTouchY) { Pointer(PointerEvent::Down, px, py); }
  void Move(float px, float py = kTouchY) { Pointer(PointerEvent::Move, px, py); }
  void Up(float px, float py = kTouchY) { Pointer(PointerEvent::Up, px, py); }
  void Pointer(PointerEvent e, float px, float py) {
    Input::QueuePointer(e, {px, py});
    Frames(1);
  }
  // Clicks the shown button at an object path, as the script's `press` does.
  bool Press(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    return b && b->Press();
  }
  // Shown as a player sees it: a panel on its way out is gone already.
  bool Shown(const std::string& path) {
    const GameObject* go = GameObject::Find(path);
    return go && PanelTransition::IsShown(*go);
  }
  // Touches the screen over a fruit and lets go.
  void Tap(const Fruit* f) {
    const Vector3 at = Camera::main()->WorldToScreenPoint(f->transform().position());
    Down(at.x, at.y);
    Up(at.x, at.y);
  }
  // Holds at a screen x until the cloud has arrived, then releases there.
  void DropAt(float px) {
    Down(px);
    for (int i = 0; i < 120 && Vec3::Distance(cloud().position(), input().mousePos) >= 0.2f; ++i) Frames(1);
    Up(px);
  }
  int Drops() { return log.Count("Drop: fruit"); }

  // The ad service with the simulated networks' rewarded videos (data/ad_networks.json).
  void UseSimulatedAds() {
    content::AddAdService();
    RunFor(2.0);                                                 // the networks initialise
    FennockStudio::FennockAds::Instance()->LoadRewardedVideo();  // as the mode selection asks
    RunFor(1.5);
  }
};

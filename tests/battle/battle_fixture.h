// A fresh engine per test on a data folder that outlives engine restarts (a restart is a new process
// of the game), with the battle's class-wide state cleared and helpers to enter the battle scene,
// reach its pieces and drag units with pointer input through the camera.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "ad_mediation/fennock_ads.h"
#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/global_data.h"
#include "battle/grid_view.h"
#include "battle/input_handler.h"
#include "battle/level_controller.h"
#include "battle/level_view.h"
#include "battle/player_controller.h"
#include "battle/unit_info.h"
#include "content/battle_content.h"
#include "content/scenes.h"
#include "meta/sound_manager.h"
#include "meta/store_manager.h"
#include "platform/ads/ad_simulation.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/storage/prefs.h"
#include "platform/render/rendering.h"
#include "platform/storage/settings.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"
#include "toolkit/feedback/panel_transition.h"

class BattleTest : public EngineTest {
 protected:
  static constexpr const char* COINS = "VIRTUAL_CURRENCY";
  static constexpr const char* TUTORIAL = LevelController::LEVEL_TUTORIAL_KEY;

  void SetUp() override {
    AppSettings::Clear();
    // The ad service's start-up fetch meets a closed port at once.
    AppSettings::SetFromCommandLine("LINK_BASE", "http://127.0.0.1:1");
    AppSettings::SetFromCommandLine("ADS_SIM_SETTINGS", "/nonexistent/ad_networks.json");
    folder_ = std::make_unique<TempDir>();
    dir_ = folder_->path();
    ResetStatics();
    MakeEngine(dir_);
    content::StartGameServices(*engine);
    content::RegisterScenes(engine->registry());
  }
  void TearDown() override {
    engine.reset();
    ResetStatics();
    AppSettings::Clear();
    folder_.reset();
  }
  static void ResetStatics() {
    GlobalData::Reset();
    Application::Reset();
    Time::SetTimeScale(1.0f);
    LevelController::tutorialCounter = 0;
    StoreManager::ResetStatics();
    SoundManager::isSound = true;
    SoundManager::isMusic = true;
  }

  // The game quits and starts again on the same data folder.
  void Restart() {
    engine.reset();
    ResetStatics();
    MakeEngine(dir_);
    content::StartGameServices(*engine);
    content::RegisterScenes(engine->registry());
  }

  // A battle scene built from data other than the shipped files.
  void AddBattleScene(const std::string& name, content::battle::BattleData data) {
    auto shared = std::make_shared<const content::battle::BattleData>(std::move(data));
    engine->registry().Add(name, [shared] { content::battle::BuildBattleScene(shared); });
  }
  static content::battle::BattleData ShippedData() { return content::battle::LoadBattleData(); }

  // Enters a scene and waits until the navigator's cover, which takes the pointer, has faded out
  // (0.6 s). The wait is two frames and whole 0.1 s cycles of six frames and five physics steps, so
  // that a test's frames meet the physics steps as they would two frames after the scene's start.
  void Enter(const std::string& scene = "GamePlay") {
    engine->LoadSceneNow(scene);
    Frames(2 + 6 * 7);
  }

  // A finished tutorial and a coin balance: the state a returning player has.
  void SeedReturningPlayer(int coins, int levelIndex = 0, int levelNo = 1) {
    Prefs().SetInt(LevelController::LEVEL_KEY, levelIndex);
    Prefs().SetInt(LevelController::LEVEL_NO_KEY, levelNo);
    Prefs().SetInt(TUTORIAL, LevelController::TUTORIAL_DONE);
    Prefs().SetInt(COINS, coins);
  }

  // Forgets the saved army, so that the next visit starts with an empty grid.
  void ForgetArmy() {
    for (int i = 0; i < 15; ++i) {
      Prefs().DeleteKey(GridView::IdKey(CellName(i)));
      Prefs().DeleteKey(GridView::GenKey(CellName(i)));
    }
  }

  PreferenceStore& Prefs() { return engine->prefs(); }
  int Coins() { return Prefs().GetInt(COINS); }

  // The mode-selection screen asks for rewarded videos; entering the battle directly, the test does.
  void StartAds() {
    RunFor(1.0);
    FennockStudio::FennockAds::Instance()->LoadRewardedVideo();
    RunFor(2.0);
  }
  void NoRewardedVideos() {
    for (const char* n : {"admob", "applovin", "unity"})
      AdSimulation::Get().network(n).format(SimFormat::Rewarded).fill = 0;
  }
  // Presses the button at an object path as a script does, and runs the frame.
  bool PressPath(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    const bool pressed = b && b->Press();
    Frames(1);
    return pressed;
  }
  // Shown as a player sees it: a panel on its way out is gone already.
  bool Shown(const std::string& path) {
    const GameObject* go = GameObject::Find(path);
    return go && PanelTransition::IsShown(*go);
  }
  std::string TextAt(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    if (!t && go) t = go->GetComponentInChildren<Text>();
    return t ? t->text : "<none>";
  }
  LevelController* Level() { return Controller::Level(); }
  PlayerController* Player() { return Controller::Player(); }
  LevelView* View() { return Level() ? Level()->currentLevelView.get() : nullptr; }
  GridView* Cell(int position) { return View() ? View()->GridAt(static_cast<size_t>(position)) : nullptr; }
  CommonView* UnitOn(int position) {
    GridView* g = Cell(position);
    return g ? g->currentStandingPlayer.get() : nullptr;
  }
  UnitInfo* Card(const std::string& id) {
    GameObject* go = GameObject::Find(std::string(content::battle::CARDS_PATH) + "/" + id);
    return go ? go->GetComponent<UnitInfo>() : nullptr;
  }
  static std::string CellName(int cell) { return content::battle::GridData::CellName(cell); }
  // "kind gen" of the saved keys of a cell, or "-" when it has none.
  std::string Saved(int cell) {
    const std::string name = CellName(cell);
    if (!Prefs().HasKey(GridView::IdKey(name))) return "-";
    return Prefs().GetString(GridView::IdKey(name)) + " " + std::to_string(Prefs().GetInt(GridView::GenKey(name)));
  }
  // Every saved cell as "position=kind gen", read from the store on disk in a folder.
  static std::set<std::string> SavedArmyIn(const std::string& folder) {
    PreferenceStore p(folder);
    std::set<std::string> out;
    for (int i = 0; i < 15; ++i)
      if (p.HasKey(GridView::IdKey(CellName(i))))
        out.insert(std::to_string(i) + "=" + p.GetString(GridView::IdKey(CellName(i))) + " " +
                   std::to_string(p.GetInt(GridView::GenKey(CellName(i)))));
    return out;
  }
  std::set<std::string> SavedArmy() {
    Frames(1);  // the frame's writes reach the disk at its end
    return SavedArmyIn(dir_);
  }
  std::string OnCell(int cell) {
    CommonView* u = UnitOn(cell);
    return u ? u->GetThisUnitData().unitID + " " + std::to_string(u->GetThisUnitData().unitCurrentGeneration) : "-";
  }

  // Places a unit of the player's army on a cell, as a purchase does, and lets it settle.
  CommonView* Place(int cell, const std::string& id, int gen) {
    CommonView* u = Player()->SpawnUnitInPlayerGrid(Cell(cell), id, gen, false);
    Frames(1);
    return u;
  }

  // Where the finger presses a unit, and where it holds a dragged unit above a ground point.
  static Vector2 PressPointOf(const CommonView& unit) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(unit.transform().position() + Vector3(0, 1.1f, 0));
    return {s.x, s.y};
  }
  static Vector2 HoldPointAbove(const Vector3& ground) { return InputHandler::HoldPointAbove(*Camera::main(), ground); }

  // A pointer drag as the headless runner makes it: a press, moves over the given time through the
  // points, a release, and time for the drop to finish.
  void Drag(std::initializer_list<Vector2> points, double seconds = 0.5) {
    std::vector<Vector2> path(points);
    Input::QueuePointer(PointerEvent::Down, path.front());
    Frames(1);
    const int frames = std::max(1, static_cast<int>(seconds / kFrame + 0.5));
    const int legs = static_cast<int>(path.size()) - 1;
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames) * static_cast<float>(legs);
      const int leg = std::min(static_cast<int>(t), legs - 1);
      const float f = t - static_cast<float>(leg);
      Input::QueuePointer(PointerEvent::Move, path[leg] + (path[leg + 1] - path[leg]) * f);
      Frames(1);
    }
    Input::QueuePointer(PointerEvent::Up, path.back());
    Frames(12);
  }
  // Drags the unit standing on cell `from` until it is held above the cell `to`, and drops it.
  void DragCell(int from, int to) {
    CommonView* u = UnitOn(from);
    ASSERT_NE(u, nullptr) << "no unit on " << CellName(from);
    Drag({PressPointOf(*u), HoldPointAbove(Cell(to)->transform().position())});
  }

  std::unique_ptr<TempDir> folder_;
  std::string dir_;
};

/*
 * Keeps the player's army list and adds units to it, from the default army on the first run and
 * from purchases later. New units go to the end of the list, and the menu's tutorial relies on
 * that order. A purchase finds a cell, pays, spawns the unit and only then advances the tutorial.
 */
#include "battle/player_controller.h"

#include "battle/controller.h"
#include "battle/grid_view.h"
#include "battle/input_handler.h"
#include "battle/level_controller.h"
#include "battle/level_view.h"
#include "battle/marge_controller.h"
#include "battle/menus/ui_menu.h"
#include "battle/unit_info.h"
#include "meta/score_labels.h"
#include "meta/store_manager.h"
#include "platform/core/log.h"
#include "platform/physics3d/collider.h"
#include "platform/core/player_prefs.h"
#include "platform/core/tween.h"

void PlayerController::Awake() { mainPlayerCommonView.clear(); }

void PlayerController::Start() {
  // The stored key marks that the starting army was already handed out; on later runs this method
  // adds no units to the list.
  if (!PlayerPrefs::HasKey(ABS_START)) {
    mainPlayerCommonView.clear();
    PlayerPrefs::SetInt(ABS_START, 1);
    for (const Ref<CommonView>& r : defaultMainPlayerList)
      if (CommonView* cv = r.get()) {
        cv->gameObject()->SetActive(true);
        mainPlayerCommonView.emplace_back(cv);
      }
  }
  InitializeLevelPlayer();
}

void PlayerController::InitializeLevelPlayer() {
  const LevelController* lc = Controller::Level();
  // Without a current level view the opponent list keeps what it held before.
  if (LevelView* lv = lc ? lc->currentLevelView.get() : nullptr) opponentPlayerCommonView = lv->opponentList;
}

CommonView* PlayerController::SpawnUnitInPlayerGrid(GridView* grid, const std::string& unitId, int genNum,
                                                    bool isPlayParticle) {
  if (!grid) return nullptr;
  const MargeController* mc = Controller::Marge();
  const margeGen* kind = mc ? mc->GetThisUnit(unitId) : nullptr;
  // Generations count from 0, so a kind with three of them accepts 0 to 2. A bad number is logged
  // and yields null before anything is created.
  if (!kind || genNum < 0 || genNum >= kind->generationCount()) {
    Debug::LogWarning("No unit " + unitId + " of generation " + std::to_string(genNum) + " for cell " +
                      grid->gameObject()->name());
    return nullptr;
  }
  // Only x and z come from the cell; the unit stands at height 0 whatever the cell's own height.
  const Vector3 cell = grid->transform().position();
  GameObject* go = kind->unityGenList[static_cast<size_t>(genNum)].Instantiate(
      {cell.x, 0, cell.z}, Quat::identity, mainPlayerHolder ? &mainPlayerHolder->transform() : nullptr);
  CommonView* cv = go ? go->GetComponent<CommonView>() : nullptr;
  if (!cv) {
    Debug::LogError("The template of " + unitId + " " + std::to_string(genNum) + " makes no unit");
    // A copy that is no unit is destroyed, otherwise it would stay in the scene without being in
    // the army list.
    if (go) Objects::Destroy(go);
    return nullptr;
  }
  mainPlayerCommonView.emplace_back(cv);
  if (isPlayParticle) {
    Transform& t = go->transform();
    // The full scale is read before shrinking because the tween needs it as its goal: a unit of
    // scale 1.5 starts at 0.9 and grows back to 1.5 in 0.6 s, overshooting a little on the way.
    const Vector3 full = t.localScale();
    t.SetLocalScale(full * 0.6f);
    if (ParticleSystem* p = grid->newSpawnParticle.get()) p->Play();
    if (AudioSource* s = grid->spawnSound.get()) s->Play();
    Tweens::DOScale(t, full, 0.6f).SetEase(Ease::OutBack, 8.0f);
  }
  return cv;
}

// Changes the army from being dragged to fighting: the body colliders go on and the touch
// colliders used for input go off, so units no longer react to the finger.
void PlayerController::EnableAllMainPlayersCollider() {
  for (const Ref<CommonView>& r : mainPlayerCommonView) {
    CommonView* cv = r.get();
    if (!cv) continue;
    if (Collider* body = cv->playerCollider.get()) body->SetEnabled(true);
    if (InputHandler* ih = cv->inputHandler.get())
      if (BoxCollider* touch = ih->inputCollider.get()) touch->SetEnabled(false);
  }
}

bool PlayerController::SpawnMainPlayer(const std::string& unitId) {
  const LevelController* lc = Controller::Level();
  const LevelView* lv = lc ? lc->currentLevelView.get() : nullptr;
  const MargeController* mc = Controller::Marge();
  const margeGen* kind = mc ? mc->GetThisUnit(unitId) : nullptr;
  // All conditions are checked before the copy is made, so false means that nothing was created.
  // The free cell is only a condition here; the copy is not placed on it.
  if (!lv || !lv->GetAnEmptyGrid() || !kind || kind->unityGenList.empty()) return false;
  kind->unityGenList.front().Instantiate(mainPlayerHolder ? &mainPlayerHolder->transform() : nullptr);
  return true;
}

void PlayerController::PurchaseThisUnit(UnitInfo* info) {
  const LevelController* lc = Controller::Level();
  LevelView* lv = lc ? lc->currentLevelView.get() : nullptr;
  GridView* cell = lv ? lv->GetAnEmptyGrid() : nullptr;
  // The cell is required before any coins are touched, so a full grid costs the player nothing.
  if (!info || !cell) return;
  const char* coins = StoreManager::DEFAULT_VIRTUAL_CURENCY;
  // With a balance of 1 and a price of 2 nothing is spent; the card receives the free cell
  // instead.
  if (StoreManager::GetBalance(coins) < info->price) {
    info->GetUnitFree(cell);
    return;
  }
  // A failed payment ends the purchase before the product is given or a unit appears.
  if (!StoreManager::Spend(coins, info->price)) return;
  StoreManager::GiveProduct(info->unitID, 1);
  UIGamePlayCurrency::UpdateCurrency(StoreManager::GetBalance(coins));
  UIMenu* menu = UIMenu::Instance.get();
  if (menu) menu->UpdateAllUnityPrice();
  // Read before DoNextStep runs, since that call stores a new step.
  const int step = PlayerPrefs::GetInt(LevelController::LEVEL_TUTORIAL_KEY);
  // Cells 1 and 13 are the menu's ARCHER_CELL and SWORD_CELL and have to stay equal to them.
  if (step == 2 || step == 4) {
    // The card lessons place the unit on their own cells; one that is taken would put two units on
    // one cell, so the free cell serves instead.
    GridView* lesson = lv->GridAt(step == 2 ? 1 : 13);
    // The unit must be in the army before DoNextStep runs, because that method looks it up by its
    // position.
    SpawnUnitInPlayerGrid(lesson && lesson->IsFree() ? lesson : cell, info->unitID, 0, true);
    if (menu) menu->DoNextStep(info);
    return;
  }
  SpawnUnitInPlayerGrid(cell, info->unitID, 0, true);
}

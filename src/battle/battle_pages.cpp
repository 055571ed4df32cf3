/*
 * Answers the battle's requests to its screens with the little a scene without menus needs.
 * Prices, labels and scene loads are handled directly, the reveal, game-over page and pop-up
 * become log lines, and DoNextStep and ReportScreen do nothing. ShowGamePlay is where the fight
 * begins, and it skips whichever controllers are absent.
 */
#include "battle/battle_pages.h"

#include "battle/camera_controller.h"
#include "battle/controller.h"
#include "battle/global_data.h"
#include "battle/level_controller.h"
#include "battle/player_controller.h"
#include "battle/unit_info.h"
#include "platform/core/log.h"

void BattlePages::Awake() {
  if (!Instance) Instance = this;
}

void BattlePages::Start() {
  if (Text* t = levelLabel.get())
    if (const LevelController* lc = Controller::Level()) t->text = "LEVEL " + std::to_string(lc->GetCurrentLevelNo());
}

void BattlePages::UpdateAllUnityPrice() {
  for (UnitInfo* card : Objects::FindObjectsOfType<UnitInfo>()) card->UpdatePrice();
}

void BattlePages::DoNextStep(UnitInfo*) {}

void BattlePages::ShowMergeUI(const std::string& unitId, int generation) {
  Debug::Log("Merge reveal: " + unitId + " generation " + std::to_string(generation));
}

void BattlePages::UpdateCurrency(int balance) {
  if (Text* t = coinLabel.get()) t->text = std::to_string(balance);
}

void BattlePages::ShowGamePlay() {
  // The flag is static and keeps its value across scene loads. It is cleared before the fight
  // starts, since AttackHandler halts its unit as long as it is set.
  GlobalData::isGameOver = false;
  GlobalData::isInGamePlay = true;
  if (LevelController* lc = Controller::Level()) lc->DoStartFight();
  if (CameraController* cc = Controller::CameraRig()) cc->SetPlaytimeCameraPos();
  if (PlayerController* pc = Controller::Player()) pc->EnableAllMainPlayersCollider();
}

void BattlePages::ShowGameOver() { Debug::Log("Game over page"); }

void BattlePages::OpenPopUp(const std::string& text, const std::string& button) {
  Debug::Log("Pop-up: " + text + " [" + button + "]");
}

void BattlePages::LoadScene(int buildIndex, bool) { SceneManager::LoadScene(buildIndex); }

void BattlePages::ReportScreen(const std::string& screenName) {}

#include "battle/game_controller.h"

#include "battle/battle_pages.h"
#include "battle/global_data.h"
#include "meta/sound_manager.h"
#include "meta/store_manager.h"
#include "platform/core/local_time.h"
#include "platform/storage/date_time.h"
#include "platform/core/input.h"
#include "platform/core/player_prefs.h"
#include "platform/core/time.h"

void GameController::Start() {
  DoReset();
  Input::SetMultiTouchEnabled(false);
}

void GameController::DoReset() {
  if (BattlePages* pages = BattlePages::Instance.get())
    pages->UpdateCurrency(StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY));
  GlobalData::isToMove = GlobalData::isToShowGameOverUI = GlobalData::isInPurchasePage = false;
  GlobalData::isScoredFirst = GlobalData::isToSwitch = GlobalData::isGameOver = GlobalData::isInGamePlay = false;
}

void GameController::DoPlay() {
  GlobalData::isGameOver = false;
  GlobalData::isToMove = true;
  GlobalData::isMovedFirst = false;
  if (BattlePages* pages = BattlePages::Instance.get()) pages->ShowGamePlay();
}

void GameController::DoGameOver() {
  GlobalData::isInGamePlay = GlobalData::isToMove = GlobalData::isMovedFirst = GlobalData::isToSwitch = false;
  GlobalData::isGameOver = true;
  if (SoundManager* sm = SoundManager::Instance.get()) sm->StopBG(sm->gameplayBG, 1.0f);
  StartCoroutine(GameOverRoutine());
  if (BattlePages* pages = BattlePages::Instance.get()) pages->ReportScreen("game_over_scene");
}

Routine GameController::GameOverRoutine() {
  if (BattlePages* pages = BattlePages::Instance.get()) pages->ShowGameOver();
  co_await NextFrame();
}

void GameController::DoRevive() {
  GlobalData::isInPause = false;
  Time::SetTimeScale(1.0f);
}

void GameController::DoReplay() {
  if (BattlePages* pages = BattlePages::Instance.get()) pages->LoadScene(0, true);
}

void GameController::SetLastAdvShowTime() { PlayerPrefs::SetString("lastAdvShowTime", LocalTime::Now().ToIso8601()); }

/*
 * Moves a battle between its states by setting the flags in GlobalData and showing the screen that
 * belongs to each. Other components read those flags on their own, so a state change reaches them
 * without a call. Start has to run DoReset first, because the flags outlive the scene.
 */
#include "battle/game_controller.h"

#include "battle/global_data.h"
#include "battle/menus/navigation.h"
#include "meta/analytics_service.h"
#include "meta/score_labels.h"
#include "meta/sound_manager.h"
#include "meta/store_manager.h"
#include "meta/ui.h"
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
  const int balance = StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
  UIPurchasePageCurrency::UpdateCurrency(balance);
  UIGamePlayCurrency::UpdateCurrency(balance);
  GlobalData::isToMove = GlobalData::isToShowGameOverUI = GlobalData::isInPurchasePage = false;
  // After DoReplay loads the scene again, isGameOver would still be true from the last fight, and
  // CommonView::FixedUpdate would hold every unit still.
  GlobalData::isScoredFirst = GlobalData::isToSwitch = GlobalData::isGameOver = GlobalData::isInGamePlay = false;
}

void GameController::DoPlay() {
  GlobalData::isGameOver = false;
  GlobalData::isToMove = true;
  GlobalData::isMovedFirst = false;
  if (UI* ui = UI::Instance.get()) ui->Show(ui->gamePlayPrefab, true, false);
}

void GameController::DoGameOver() {
  GlobalData::isInGamePlay = GlobalData::isToMove = GlobalData::isMovedFirst = GlobalData::isToSwitch = false;
  // From the next physics step this stops the units of both sides, except those falling out of the
  // arena.
  GlobalData::isGameOver = true;
  if (SoundManager* sm = SoundManager::Instance.get()) sm->StopBG(sm->gameplayBG, 1.0f);
  StartCoroutine(GameOverRoutine());
  AnalyticsService::Report(AnalyticsService::GAME_OVER_SCENE);
}

Routine GameController::GameOverRoutine() {
  if (UI* ui = UI::Instance.get()) {
    ui->Show(ui->gameOverPrefab, true, true);
    if (GameObject* nativeAds = ui->nativeAdCanvas.get()) nativeAds->SetActive(true);
  }
  // The co_await is what makes this function a coroutine; no work waits behind it.
  co_await NextFrame();
}

void GameController::DoRevive() {
  GlobalData::isInPause = false;
  Time::SetTimeScale(1.0f);
}

void GameController::DoReplay() {
  if (Navigation* nav = Navigation::Instance.get()) nav->LoadScene(0, true);
}

void GameController::SetLastAdvShowTime() { PlayerPrefs::SetString("lastAdvShowTime", LocalTime::Now().ToIso8601()); }

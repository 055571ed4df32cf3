/*
 * Opens the fight when the page starts: it sets the global flags, then has the level controller
 * start the fight, the camera take its play position and the player controller enable the units'
 * colliders. Later calls refresh the score label and slide the skip button in.
 */
#include "battle/menus/ui_game_play.h"

#include "battle/camera_controller.h"
#include "battle/controller.h"
#include "battle/global_data.h"
#include "battle/level_controller.h"
#include "battle/player_controller.h"
#include "meta/score_labels.h"
#include "meta/score_manager.h"
#include "meta/sound_manager.h"
#include "meta/ui_page.h"

void UIGamePlay::OnEnable() { Instance.Register(this); }

bool UIGamePlay::OnMessage(const std::string& message, const std::function<void(bool)>& isFinished) {
  return UIPage::AnswerAtOnce(message, isFinished);
}

void UIGamePlay::Start() {
  GlobalData::isGameOver = false;
  // Both flags are set before DoStartFight, so the code it runs already sees a fight in progress.
  GlobalData::isInGamePlay = true;
  if (LevelController* lc = Controller::Level()) lc->DoStartFight();
  if (CameraController* cc = Controller::CameraRig()) cc->SetPlaytimeCameraPos();
  if (PlayerController* pc = Controller::Player()) pc->EnableAllMainPlayersCollider();
}

void UIGamePlay::UpdateScore() {
  if (score) score->text = ScoreText(ScoreManager::score);
}

void UIGamePlay::ToggleSkipButton(bool isOn) {
  GameObject* skip = skipCustomerLaydownAnim.get();
  if (!skip) return;
  if (!isOn) {
    skip->SetActive(false);
    return;
  }
  // The button ignores taps until its 1.5 s slide ends. The callback holds its own copy of the
  // reference and tests it, as the button may be gone by then.
  if (skipCustomerLayDownAnimButton) skipCustomerLayDownAnimButton->interactable = false;
  skip->SetActive(true);
  Tweens::DOLocalMoveX(skip->transform(), 0, 1.5f).OnComplete([button = skipCustomerLayDownAnimButton] {
    if (button) button->interactable = true;
  });
}

void UIGamePlay::GoToGameOver() { SoundManager::Play("button"); }

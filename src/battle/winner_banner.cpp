#include "battle/winner_banner.h"

#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/global_data.h"
#include "battle/level_controller.h"
#include "battle/player_controller.h"

void WinnerBanner::Start() {
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void WinnerBanner::Update() {
  const LevelController* lc = Controller::Level();
  const PlayerController* pc = Controller::Player();
  // Decided, and still on the fight's screen: the game-over page clears isInGamePlay.
  const bool decided = lc && pc && lc->startFight && GlobalData::isGameOver && GlobalData::isInGamePlay;
  if (decided && !shown_) {
    // The level's own rule: an empty opponent army wins, even when both emptied at once.
    Show(CountLive(*pc->opponentPlayerCommonView) == 0);
  } else if (!decided && shown_) {
    shown_ = false;
    pop_.Kill();
    if (GameObject* p = panel.get()) p->SetActive(false);
  }
}

void WinnerBanner::Show(bool playerWon) {
  shown_ = true;
  playerWon_ = playerWon;
  if (Text* t = title.get()) {
    t->text = playerWon ? winTitle : loseTitle;
    t->color = playerWon ? winColor : loseColor;
  }
  if (Text* l = line.get()) l->text = playerWon ? winLine : loseLine;
  GameObject* p = panel.get();
  if (!p) return;
  p->SetActive(true);
  p->transform().SetLocalScale(Vector3(0.3f));
  pop_ = Tweens::DOScale(p->transform(), 1.0f, POP_TIME).SetEase(Ease::OutBack);
}

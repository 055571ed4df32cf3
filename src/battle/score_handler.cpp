/*
 * Drives a unit's health bar and its score pop-ups. UpdateHealthBar starts a tween on the fill and
 * raises fillMoves_; Update then recolours the bar while that flag stands and takes the yaw out of
 * the canvas whenever it has turned. ShowScore works apart from this, through a chain of tweens on
 * a free label.
 */
#include "battle/score_handler.h"

#include <algorithm>

#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/level_controller.h"
#include "platform/core/random.h"

void ScoreHandler::Start() {
  if (Image* frame = healthFrame.get()) frame->color = SideColor();
  TogglePlayerCanvas(false);
}

Color ScoreHandler::HealthColor(float share) const {
  share = std::clamp(share, 0.0f, 1.0f);
  // Each half of the range is stretched to 0..1: a share of 0.75 is midway between the half and
  // full colours, 0.25 midway between empty and half.
  return share >= 0.5f ? Color::Lerp(halfHealthColor, fullHealthColor, (share - 0.5f) * 2)
                       : Color::Lerp(emptyHealthColor, halfHealthColor, share * 2);
}

const Color& ScoreHandler::SideColor() const {
  const CommonView* unit = playerCommonView.get();
  // Without a unit the opponent's colour is the answer.
  return unit && unit->isThisMainPlayer ? mainPlayerHealthbarColor : opponentPlayerHealthbarColor;
}

void ScoreHandler::Update() {
  GameObject* canvas = playerCanvas.get();
  const CommonView* unit = playerCommonView.get();
  if (!canvas || !unit) return;
  if (unit->isDead) {
    if (canvas->activeSelf()) canvas->SetActive(false);
    return;
  }
  if (!canvas->activeSelf()) {
    const LevelController* lc = Controller::Level();
    if (!lc || !lc->startFight) return;
    canvas->SetActive(true);
    if (!canvas->activeSelf()) return;
  }
  // The fill moves only under its tween: the bar is looked at while that runs and once after.
  if (fillMoves_) {
    // paintedFill_ starts at -1, which no share of health equals, so the first look paints.
    if (Image* bar = healthBar.get(); bar && bar->fillAmount != paintedFill_) {
      bar->color = HealthColor(bar->fillAmount);
      paintedFill_ = bar->fillAmount;
    }
    // Asked after the painting, so the frame that finds the tween over has already shown its final
    // fill.
    fillMoves_ = fill_.IsActive();
  }
  Transform& t = canvas->transform();
  if (turnedAt_.HoldsForTurn(t)) return;  // nothing above it turned
  const Quaternion q = t.rotation();
  turnedAt_.Take();
  if (q == turnedFor_) return;  // the unit has not turned since
  const Transform* parent = t.parent();
  const Quaternion turn = parent ? parent->rotation() : Quat::identity;
  // A quaternion with x and z both 0 is a turn about the vertical alone; without its yaw nothing
  // is left of it.
  if (q.x == 0 && q.z == 0) {
    t.SetRotation(Quat::identity);  // a yaw alone: no pitch or roll to keep
  } else if (hasTilt_ && turn.x == 0 && turn.z == 0) {
    t.SetRotation(tilted_);  // the unit turned about the vertical only: the same pitch and roll as before
  } else {
    const Vector3 e = t.eulerAngles();
    if (e.y != 0) t.SetEulerAngles({e.x, 0, e.z});
    tilted_ = t.rotation();
    // The stored tilt is good for reuse only if the parent had no pitch or roll when it was taken;
    // otherwise the angles are worked out again at the next turn.
    hasTilt_ = turn.x == 0 && turn.z == 0;
  }
  turnedFor_ = t.rotation();
  // Stamped again because setting the rotation above is itself a change to the canvas.
  turnedAt_.Take();
}

void ScoreHandler::TogglePlayerCanvas(bool isOn) {
  if (GameObject* canvas = playerCanvas.get()) canvas->SetActive(isOn);
}

void ScoreHandler::UpdateHealthBar(float totalHp, float currentHp) {
  Image* bar = healthBar.get();
  if (!bar) return;
  // The earlier tween has to go first, or two would pull the same fill towards different values.
  fill_.Kill();
  fill_ = Tweens::DOFillAmount(*bar, totalHp > 0 ? currentHp / totalHp : 0.0f, FILL_TIME);
  fillMoves_ = true;
}

std::string ScoreHandler::ScoreText(int scoreN) {
  // Integer division drops the rest: 1999 shows as "$1K".
  return "$" + (scoreN >= 1000 ? std::to_string(scoreN / 1000) + "K" : std::to_string(scoreN));
}

void ScoreHandler::ShowScore(int scoreN) {
  Text* label = nullptr;
  for (const Ref<Text>& r : scoreTextList)
    if (Text* t = r.get(); t && !t->gameObject()->activeSelf()) {
      label = t;
      break;
    }
  if (!label || scorePosList.empty()) return;
  const CommonView* unit = playerCommonView.get();
  const GameObject* at = unit ? unit->attackPoint.get() : nullptr;
  const Vector3 home = at ? at->transform().position() : transform().position();
  const GameObject* to =
      scorePosList[static_cast<size_t>(Random::Range(0, static_cast<int>(scorePosList.size())))].get();
  const Vector3 away = to ? to->transform().position() : home;
  label->text = ScoreText(scoreN);
  Transform& lt = label->transform();
  lt.SetPosition(home);
  lt.SetLocalScale(Vector3(POP_SCALE));
  label->gameObject()->SetActive(true);
  Tweens::DOScale(lt, 1.0f, POP_OUT_TIME);
  // The way back starts once the way out is done. The label is home after 0.3 seconds but shrinks
  // for 0.6, and only then is it hidden and free, about 1.2 seconds after the start. home is
  // copied into the callback, so the label returns to where it began even if the unit has moved.
  Tweens::DOMove(lt, away, POP_OUT_TIME).SetEase(Ease::OutExpo).OnComplete([&lt, home] {
    Tweens::DOMove(lt, home, POP_BACK_TIME);
    Tweens::DOScale(lt, POP_SCALE, POP_OUT_TIME).OnComplete([&lt] { lt.gameObject()->SetActive(false); });
  });
}

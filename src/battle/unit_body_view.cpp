#include "battle/unit_body_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "battle/attack_handler.h"
#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/global_data.h"
#include "battle/level_controller.h"
#include "platform/core/time.h"
#include "platform/render/animator.h"
#include "platform/render/rendering.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// A bounce: 0 at the start and end of each period, 1 in its middle.
float Hop(float t, float period) { return std::fabs(std::sin(Mathf::PI * t / period)); }
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void UnitBodyView::TakeParts() {
  hasParts_ = true;
  for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) parts_.push_back({r, r->material.color});
}

void UnitBodyView::Update() {
  CommonView* u = unit.get();
  if (!u || hidden_) return;
  const float now = Time::time();
  if (!hasParts_)
    if (const LevelController* lc = Controller::Level(); lc && lc->startFight) TakeParts();

  if (lastHealth_ >= 0 && u->totalHealth < lastHealth_) hitAt_ = now;
  lastHealth_ = u->totalHealth;
  if (u->isDead && diedAt_ < 0) diedAt_ = now;
  const float flash = 1.0f - Clamp01((now - hitAt_) / FLASH_TIME);
  const float opacity = diedAt_ < 0 ? 1.0f : 1.0f - Clamp01((now - diedAt_ - FADE_AFTER) / FADE_TIME);
  if (flash != flash_ || opacity != opacity_) {
    flash_ = flash;
    opacity_ = opacity;
    Paint();
  }
  if (opacity_ <= 0) {
    for (Part& p : parts_)
      if (Renderer* r = p.renderer.get()) r->isVisible = false;
    hidden_ = true;
    return;
  }

  if (GameObject* m = model.get()) {
    const Pose pose = PoseNow(*u, now);
    if (!(pose == posed_)) {
      // Only the half that changed is set again (a turn costs a quaternion).
      if (!SameBits(pose.offset, posed_.offset)) m->transform().SetLocalPosition(pose.offset);
      if (!SameBits(pose.euler, posed_.euler)) m->transform().SetLocalEulerAngles(pose.euler);
      posed_ = pose;
    }
  }
}

UnitBodyView::Look UnitBodyView::LookOf(const Animator& a) {
  // One look at the state that plays (the flags' own order of precedence) rather than at each flag,
  // and only when another state plays.
  if (&a == lookedAt_ && a.currentState() == lookedState_) return look_;
  lookedAt_ = &a;
  lookedState_ = a.currentState();
  const std::string_view state = a.currentParameter();
  look_ = state == CommonView::runHash ? Look::Run
          : state == CommonView::fireHash || state == CommonView::fireHash2 || state == CommonView::fireHash3
              ? Look::Attack
          : state == CommonView::blockHash    ? Look::Block
          : state == CommonView::floatingHash ? Look::Float
                                              : Look::Still;
  return look_;
}

UnitBodyView::Pose UnitBodyView::PoseNow(const CommonView& u, float now) {
  Pose pose;
  if (diedAt_ >= 0) {
    const float p = Clamp01((now - diedAt_) / FALL_TIME);
    pose.euler.x = -84.0f * p * p;  // over onto its back, faster as it goes
    pose.offset.y = -0.05f * p;
    return pose;
  }
  // Survivors of a decided fight are the winners.
  if (GlobalData::isGameOver && Controller::Level() && Controller::Level()->startFight) {
    pose.offset.y = 0.45f * Hop(now, 0.42f);
    return pose;
  }
  const Animator* a = u.Anim();
  if (!a) return pose;
  const Look look = LookOf(*a);
  const float t = a->stateTime();
  if (look == Look::Run) {
    pose.offset.y = 0.13f * Hop(t, 0.27f);
    pose.euler.x = 8.0f;
    pose.euler.z = 4.0f * std::sin(Mathf::PI * t / 0.27f);
  } else if (look == Look::Attack) {
    // Draws back, then throws itself into the blow near the attack's end, and comes back up.
    const AttackHandler* ah = u.attackHandler.get();
    const float p = Clamp01(t / std::max(ah ? ah->animationDeltaTime : 1.0f, 0.05f));
    const float lean = p < 0.6f    ? -9.0f * p / 0.6f
                       : p < 0.85f ? -9.0f + 31.0f * (p - 0.6f) / 0.25f
                                   : 22.0f * (1 - p) / 0.15f;
    pose.euler.x = lean;
    pose.offset.z = 0.012f * lean;
  } else if (look == Look::Block) {
    pose.euler.x = -14.0f;
    pose.offset.z = -0.12f;
  } else if (look == Look::Float) {
    pose.euler.z = 7.0f * std::sin(2 * Mathf::PI * t / 1.1f);
  }
  return pose;
}

void UnitBodyView::Paint() {
  for (Part& p : parts_) {
    Renderer* r = p.renderer.get();
    if (!r) continue;
    Color c = Color::Lerp(p.color, flashColor, flash_ * FLASH_STRENGTH);
    c.a = p.color.a * opacity_;
    r->material.color = c;
  }
}

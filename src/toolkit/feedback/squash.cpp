/*
 * Turns an impact speed into a squash amount, draws it at once and lets a tween swing it back to
 * 0. Each size is worked out from the one kept in Awake, so repeated landings do not add up.
 */
#include "toolkit/feedback/squash.h"

#include <algorithm>

void Squash::Awake() {
  sprite_ = GetComponent<SpriteRenderer>();
  if (sprite_) rest_ = sprite_->sprite.size;
}

void Squash::Apply(float amount) {
  amount_ = amount;
  if (SpriteRenderer* s = sprite_.get()) s->sprite.size = {rest_.x * (1 + amount), rest_.y * (1 - amount)};
}

float Squash::Amount() const { return amount_; }

void Squash::Land(float impactSpeed) {
  // The threshold is 0.75; a landing at 2.5 gives half of MAX_SQUASH, 0.08, so 1.08 wide and 0.92
  // tall.
  if (!sprite_ || impactSpeed <= FULL_SPEED * 0.15f) return;
  const float amount = MAX_SQUASH * std::min(1.0f, impactSpeed / FULL_SPEED);
  tween_.Kill();
  Apply(amount);
  // Back through a little stretch (the elastic ease swings past 0) to rest.
  tween_ = DOTween::ToTarget(Id(), std::function<float()>([amount] { return amount; }),
                             std::function<void(float)>([this](float a) { Apply(a); }), 0.0f, TIME)
               .SetEase(Ease::OutElastic);
}

void Squash::OnDisable() {
  tween_.Kill();
  Apply(0);
}

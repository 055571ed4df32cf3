// A piece that lands squashes a little and springs back: its sprite is drawn wider and flatter for a
// moment. Only the drawing changes (the sprite's size), never the collider or the transform, so the
// physics and the board's checks are untouched.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/render/rendering.h"

class Squash : public Behaviour {
 public:
  static constexpr float MAX_SQUASH = 0.16f, TIME = 0.32f;
  static constexpr float FULL_SPEED = 5.0f;  // units per second of impact for the full squash

  // Squashes by a share of the size (at most MAX_SQUASH) for an impact at this speed; nothing for
  // slow touches.
  void Land(float impactSpeed);
  // The squash drawn now: 0 at rest, positive when wider than tall.
  float Amount() const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override { tween_.Kill(); }
  bool WantsUpdates() const override { return false; }

 private:
  void Apply(float amount);
  Ref<SpriteRenderer> sprite_;
  Vector2 rest_{0.0f};
  Tween tween_;
  float amount_ = 0;
};

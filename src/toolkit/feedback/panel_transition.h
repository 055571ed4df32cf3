// Panels and pages come and go with a short fade and zoom instead of popping up: showing a panel
// (activating it) plays it in, and SetShown(panel, false) plays it out and then deactivates it. The
// zoom is the transform's, so what the pointer hits moves with what is drawn; a panel on its way out
// takes no more taps and lets the pointer through. Its tweens run on unscaled time, so a paused game's
// panels come and go too.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/ui/interface_layer.h"

class PanelTransition : public Behaviour {
 public:
  static constexpr float IN_TIME = 0.22f, OUT_TIME = 0.15f;
  // The zoom a panel comes in from and goes out to, as a share of its own scale. A full-screen panel
  // comes from a little larger, so that its backdrop covers the screen all the while.
  float inScale = 1.06f;
  float outScale = 0.97f;

  // Shows or hides a panel, through its transition when it has one and at once otherwise.
  static void SetShown(GameObject* panel, bool shown);
  // Shown as the player sees it: active, and neither it nor a panel above it on its way out.
  static bool IsShown(const GameObject& object);
  bool isHiding() const { return hiding_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { tween_.Kill(); }
  bool WantsUpdates() const override { return false; }

 private:
  void PlayIn();
  void PlayOut();
  void Apply(float shown, float fromScale);  // shown: 0 (gone) to 1 (in place)
  void Settle();
  CanvasGroup* Group();
  Tween tween_;
  Vector3 restScale_{1.0f};
  bool hiding_ = false;
};

// A button's answer to the finger: it shrinks while it is pressed and springs back, a little past its
// size and then to it, when released. Only its drawing shrinks (RectTransform::drawScale), so a
// release at the button's very edge still clicks it. Sits beside the Button on its object.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/ui/interface_layer.h"

class PressFeedback : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  static constexpr float PRESSED_SCALE = 0.9f;
  static constexpr float PRESS_TIME = 0.07f, RELEASE_TIME = 0.35f;
  static constexpr float SPRING = 4.0f;  // the release's overshoot (back-out easing)

  // The scale the button is drawn at now.
  float DrawnScale() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  // A button hidden while pressed comes back at its size.
  void OnDisable() override;
  void OnDestroy() override { tween_.Kill(); }
  bool WantsUpdates() const override { return false; }

 private:
  void To(float scale, float time, Ease ease, float overshoot = DEFAULT_OVERSHOOT);
  Tween tween_;
  bool pressed_ = false;
};

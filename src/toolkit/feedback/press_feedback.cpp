/*
 * Drives a button's drawScale with one tween at a time, down on a press and back on the release.
 * pressed_ pairs the two, so a release is answered only if its press was.
 */
#include "toolkit/feedback/press_feedback.h"

float PressFeedback::DrawnScale() const {
  const auto* rt = GetComponent<RectTransform>();
  return rt ? rt->drawScale : 1.0f;
}

void PressFeedback::To(float scale, float time, Ease ease, float overshoot) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // The old tween must stop before another writes the same drawScale. The new one starts from the
  // scale drawn now, so a quick release does not jump.
  tween_.Kill();
  // Unscaled: a paused game's buttons answer too.
  tween_ = DOTween::ToTarget(rt->Id(), std::function<float()>([rt] { return rt->drawScale; }),
                             std::function<void(float)>([rt](float s) { rt->drawScale = s; }), scale, time)
               .SetEase(ease, overshoot)
               .SetUpdate(true);
}

void PressFeedback::OnPointerDown(PointerEventData&) {
  const Button* button = GetComponent<Button>();
  if (button && !button->IsInteractable()) return;
  pressed_ = true;
  To(PRESSED_SCALE, PRESS_TIME, Ease::OutQuad);
}

void PressFeedback::OnPointerUp(PointerEventData&) {
  // A press on a button that was not interactable never set pressed_, so nothing springs here.
  if (!pressed_) return;
  pressed_ = false;
  To(1.0f, RELEASE_TIME, Ease::OutBack, SPRING);
}

void PressFeedback::OnDisable() {
  tween_.Kill();
  pressed_ = false;
  if (auto* rt = GetComponent<RectTransform>()) rt->drawScale = 1.0f;
}

/*
 * Works out how graphics are coloured, passes clicks to button actions, and animates panels and
 * widget properties. A button's pointer handlers only record state; Tint turns that state into a
 * colour, and Graphic::DrawColor multiplies it in along with the alpha of the canvas groups. Press
 * and real pointer clicks both end in OnPointerClick, the one place here that runs onClick.
 */
#include "platform/ui/widgets.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

void UIEvent::Invoke() {
  // An action may change the list (a dialog rewiring its buttons); run the list as it was.
  const auto copy = listeners_;
  // After a failure is logged the loop goes on, so one failing action does not keep the later ones
  // from running.
  for (const auto& fn : copy) {
    // A click is an engine hook: an action that fails ends itself, not the game.
    try {
      fn();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("A click action failed: ") + e.what());
    } catch (...) {
      Debug::LogError("A click action failed");
    }
  }
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::DrawColor() const {
  Color c = color;
  // Only the graphic that GetComponent returns takes the tint; another graphic on the same object
  // keeps its own colour.
  if (const auto* b = GetComponent<Button>(); b && GetComponent<Graphic>() == this) {
    const Color t = b->Tint();
    c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
  }
  // A white picture on a disabled button with the default colours has alpha 0.5 here; under groups
  // that give 0.5 it is drawn at 0.25.
  c.a *= CanvasGroup::AlphaAt(*gameObject());
  return c;
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(*gameObject());
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  // Cleared first so that the result tells of this press only. OnPointerClick sets it again if the
  // click arrives and is accepted.
  clicked_ = false;
  if (EventSystem* es = EventSystem::current())
    es->Click(*gameObject());
  else {
    // Without an event system the click handler is called directly, with default event data and no
    // down or up.
    PointerEventData e;
    OnPointerClick(e);
  }
  return clicked_;
}

// The order is the priority: disabled wins over pressed, and pressed over hovered.
Color Button::Tint() const {
  if (!IsInteractable()) return colors.disabled;
  if (pressed_) return colors.pressed;
  return hovered_ ? colors.highlighted : colors.normal;
}

void Button::OnPointerDown(PointerEventData&) { pressed_ = true; }
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Button::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Button::OnPointerExit(PointerEventData&) { hovered_ = false; }
// A button hidden while held or hovered may get no up or exit, and would otherwise come back with
// the old tint.
void Button::OnDisable() { pressed_ = hovered_ = false; }

void Button::OnPointerClick(PointerEventData&) {
  // Checked again because a click from the event system need not come through Press.
  if (!IsInteractable()) return;
  // Set before the actions run, so Press reports the click even when an action switches the button
  // off.
  clicked_ = true;
  onClick.Invoke();
}

void ShowHideAnimation::Apply(float t) {
  transform().SetLocalScale(Vector3(std::max(t, 0.0f)));
  if (auto* group = GetComponent<CanvasGroup>()) group->alpha = Mathf::Clamp01(t);
}

void ShowHideAnimation::Restart() {
  // Stops a running hide first; otherwise two tweens would write the scale, and the hide's
  // completion would deactivate the panel just shown.
  tween_.Kill();
  showing_ = true;
  gameObject()->SetActive(true);
  Apply(0);
  tween_ = DOTween::ToTarget(Id(), std::function<float()>([] { return 0.0f; }),
                             std::function<void(float)>([this](float v) { Apply(v); }), 1.0f, duration);
  tween_.SetEase(showEase);
}

void ShowHideAnimation::PlayBackwards() {
  tween_.Kill();
  showing_ = false;
  // An inactive panel has nothing to animate, but showing_ is already false by then, so isShowing
  // is right either way.
  if (!gameObject()->activeSelf()) return;
  const float from = transform().localScale().x;
  tween_ = DOTween::ToTarget(Id(), std::function<float()>([from] { return from; }),
                             std::function<void(float)>([this](float v) { Apply(v); }), 0.0f, duration);
  // Deactivation waits for the end of the tween, so the panel stays active while it shrinks.
  tween_.SetEase(Ease::InQuad).OnComplete([this] { gameObject()->SetActive(false); });
}

namespace Tweens {
// These lambdas refer to the widget itself, not to a copy, so it must outlive the calls; its Id is
// passed along to tie the tween to it.
Tween DOFade(Image& i, float end, float d) {
  return DOTween::ToTarget(i.Id(), std::function<float()>([&i] { return i.color.a; }),
                           std::function<void(float)>([&i](float a) { i.color.a = a; }), end, d);
}
Tween DOFade(Text& t, float end, float d) {
  return DOTween::ToTarget(t.Id(), std::function<float()>([&t] { return t.color.a; }),
                           std::function<void(float)>([&t](float a) { t.color.a = a; }), end, d);
}
Tween DOFade(CanvasGroup& g, float end, float d) {
  return DOTween::ToTarget(g.Id(), std::function<float()>([&g] { return g.alpha; }),
                           std::function<void(float)>([&g](float a) { g.alpha = a; }), end, d);
}
Tween DOColor(Image& i, const Color& end, float d) {
  return DOTween::ToTarget(i.Id(), std::function<Color()>([&i] { return i.color; }),
                           std::function<void(Color)>([&i](Color c) { i.color = c; }), end, d);
}
Tween DOFillAmount(Image& i, float end, float d) {
  return DOTween::ToTarget(i.Id(), std::function<float()>([&i] { return i.fillAmount; }),
                           std::function<void(float)>([&i](float f) { i.fillAmount = Mathf::Clamp01(f); }), end, d);
}
}  // namespace Tweens

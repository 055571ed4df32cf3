/*
 * Carries out button clicks, the show and hide animation of panels, the pointer test against
 * screen rectangles, and the widget tweens. Rectangles enter the static list shown_ when enabled
 * and leave it when disabled, and EventSystem walks that list to decide whether a point is
 * blocked. The animation drives scale and alpha together through Apply, which its tweens call with
 * each new value.
 */
#include "platform/ui/ui.h"

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"

// A listener added during the run waits for the next Invoke, and one removed during the run is
// still called in this one.
void UIEvent::Invoke() {
  // An action may change the list (a dialog rewiring its buttons); run the list as it was.
  const auto copy = listeners_;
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

// All four edges count as inside, so a point on the border shared by two touching rectangles lies
// in both.
bool UIRect::Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

// The list holds plain pointers and owns nothing, so an entry must be taken out by OnDisable
// before its rectangle goes away.
void UIRect::OnEnable() { shown_.push_back(this); }
void UIRect::OnDisable() { std::erase(shown_, this); }

// True means that the actions were run, not that they succeeded, since Invoke catches what they
// throw.
bool Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  if (auto* group = gameObject()->GetComponentInParent<CanvasGroup>(); group && !group->interactable) return false;
  onClick.Invoke();
  return true;
}

// OutBack overshoots its end, so t can pass 1: at 1.1 the scale is 1.1 while the alpha stays 1.
// Below 0 both are held at 0, which keeps the panel from being mirrored.
void ShowHideAnimation::Apply(float t) {
  transform().SetLocalScale(Vector3(std::max(t, 0.0f)));
  if (auto* group = GetComponent<CanvasGroup>()) group->alpha = Mathf::Clamp01(t);
}

void ShowHideAnimation::Restart() {
  tween_.Kill();
  showing_ = true;
  gameObject()->SetActive(true);
  // Puts the panel at zero scale at once, so it does not stand at its previous size until the
  // tween first writes.
  Apply(0);
  tween_ = DOTween::ToTarget(Id(), std::function<float()>([] { return 0.0f; }),
                             std::function<void(float)>([this](float v) { Apply(v); }), 1.0f, duration);
  tween_.SetEase(showEase);
}

void ShowHideAnimation::PlayBackwards() {
  tween_.Kill();
  showing_ = false;
  if (!gameObject()->activeSelf()) return;
  // Starts from the present scale, so a panel caught at 0.6 while opening shrinks from 0.6 without
  // a jump.
  const float from = transform().localScale().x;
  tween_ = DOTween::ToTarget(Id(), std::function<float()>([from] { return from; }),
                             std::function<void(float)>([this](float v) { Apply(v); }), 0.0f, duration);
  tween_.SetEase(Ease::InQuad).OnComplete([this] { gameObject()->SetActive(false); });
}

bool EventSystem::IsPointOverUI(const Vector2& p) {
  for (UIRect* r : UIRect::Shown()) {
    if (!r->raycastTarget || !r->isActiveAndEnabled() || !r->Contains(p)) continue;
    // A group that lets the pointer through only rules out this rectangle; another one at the same
    // point can still block.
    if (auto* g = r->gameObject()->GetComponentInParent<CanvasGroup>(); g && !g->blocksRaycasts) continue;
    return true;
  }
  return false;
}

bool EventSystem::IsPointerOverGameObject() {
  const Vector3 m = Input::mousePosition();
  return IsPointOverUI({m.x, m.y});
}

namespace Tweens {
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
// The setter clamps, so an overshooting ease cannot take the fill outside 0 to 1. The fades above
// write their alpha as it comes.
Tween DOFillAmount(Image& i, float end, float d) {
  return DOTween::ToTarget(i.Id(), std::function<float()>([&i] { return i.fillAmount; }),
                           std::function<void(float)>([&i](float f) { i.fillAmount = Mathf::Clamp01(f); }), end, d);
}
}  // namespace Tweens

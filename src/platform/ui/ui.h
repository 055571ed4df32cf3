// Interface widgets as data: images, text labels, buttons, screen rectangles, canvas groups, and the
// show/hide animation of panels. A window draws this data; the headless backend only keeps it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/tween.h"

// A picture by name with its size in pixels.
struct Sprite {
  std::string name;
  Vector2 size{100.0f, 100.0f};
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const Sprite& o) const { return name == o.name; }
};

// A list of actions run in order when invoked (a button's click, an editor-bound event).
class UIEvent {
 public:
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke();
  size_t size() const { return listeners_.size(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

// Rectangle of a widget on the screen, in pixels from the bottom left; blocks the pointer when
// raycastTarget is set.
class UIRect : public Behaviour {
 public:
  float x = 0, y = 0, width = 0, height = 0;
  bool raycastTarget = true;
  bool Contains(const Vector2& screen) const;
  bool WantsUpdates() const override { return false; }
  // The pointer test runs every frame: it walks only the rectangles that are shown.
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<UIRect*>& Shown() { return shown_; }

 private:
  static inline std::vector<UIRect*> shown_;
};

class Image : public Behaviour {
 public:
  Sprite sprite;
  Color color = Color::White();
  float fillAmount = 1.0f;
  bool raycastTarget = true;
  bool WantsUpdates() const override { return false; }
};

// A text label (both label kinds of the screens use it).
class Text : public Behaviour {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 36;
  bool WantsUpdates() const override { return false; }
};

class Button : public Behaviour {
 public:
  UIEvent onClick;
  bool interactable = true;
  // A press by the player: runs the click actions when the button is interactable, enabled and shown.
  bool Press();
  bool WantsUpdates() const override { return false; }
};

// Alpha and input switch for a panel and everything under it.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool WantsUpdates() const override { return false; }
};

// The show/hide animation attached to a panel: played forward it shows the panel (scale and fade in),
// played backwards it takes it away and deactivates it at the end.
class ShowHideAnimation : public Behaviour {
 public:
  float duration = 0.3f;
  Ease showEase = Ease::OutBack;
  // Shows the panel and plays the animation from its start.
  void Restart();
  void PlayBackwards();
  bool isShowing() const { return showing_; }
  bool IsPlaying() const { return tween_.IsPlaying(); }
  void OnDestroy() override { tween_.Kill(); }
  bool WantsUpdates() const override { return false; }

 private:
  void Apply(float t);
  Tween tween_;
  bool showing_ = false;
};

// Pointer-over-interface test, as the input code of the game asks it.
class EventSystem {
 public:
  // True when the pointer is over a shown widget rectangle that blocks the pointer.
  static bool IsPointerOverGameObject();
  static bool IsPointOverUI(const Vector2& screen);
};

// UI tweens, tied to their widget.
namespace Tweens {
Tween DOFade(Image& image, float endAlpha, float duration);
Tween DOFade(Text& text, float endAlpha, float duration);
Tween DOFade(CanvasGroup& group, float endAlpha, float duration);
Tween DOColor(Image& image, const Color& end, float duration);
Tween DOFillAmount(Image& image, float end, float duration);
}  // namespace Tweens

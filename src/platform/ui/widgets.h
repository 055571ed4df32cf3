// The widgets the screens are made of: images (sprite, colour, fill), text labels, buttons with their
// click events, and the show/hide animation of panels. They are data for the renderer and targets
// for the event system; a widget's place is its RectTransform.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/core/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

class RectTransform;

// A picture by name with its size in pixels. The game draws its pictures itself: tint is the main
// colour of the picture (a fruit's kind), white for pictures that take their colour from what draws them.
struct Sprite {
  std::string name;
  Vector2 size{100.0f, 100.0f};
  Color tint = Color::White();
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

// Something drawn on a canvas. With raycastTarget it is what the pointer hits (and it blocks what
// lies under it).
class Graphic : public Behaviour {
 public:
  Graphic() { SetFacilityTags(ui_tags::GRAPHIC); }
  Color color = Color::White();
  // Whether the pointer hits it. A change reports to the pointer's hit test.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) {
    if (raycastTarget_ == on) return;
    raycastTarget_ = on;
    Transform::NoteInterfaceChange();
  }

  RectTransform* rectTransform() const;
  // The colour as drawn: the graphic's colour, tinted by its button's state, faded by its groups.
  Color DrawColor() const;
  bool WantsUpdates() const override { return false; }

 private:
  bool raycastTarget_ = true;
};

// Clips the widgets below it to its own rectangle, for drawing and for the pointer (a scroll view's
// viewport).
class RectMask2D : public Behaviour {
 public:
  RectMask2D() { SetFacilityTags(ui_tags::RECT_MASK); }
  bool WantsUpdates() const override { return false; }
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;  // of a filled image: the shown share, from the left, bottom or top (radial, clockwise)
};

enum class TextAnchor { MiddleLeft, MiddleCenter, MiddleRight, UpperCenter, LowerCenter };

// A text label (both label kinds of the screens use it). Labels let the pointer through unless asked.
class Text : public Graphic {
 public:
  Text() { SetRaycastTarget(false); }
  std::string text;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

// Tints of a button's picture by state, multiplied with the picture's own colour.
struct ColorBlock {
  Color normal = Color::White();
  Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  UIEvent onClick;
  bool interactable = true;
  ColorBlock colors;

  // True when a click would run: interactable, enabled, shown, and no group above turns input off.
  bool IsInteractable() const;
  // A click by path (the script's `press`, tests): the same down, up and click a pointer gives,
  // delivered to this button. False when the button took no click.
  bool Press();
  Color Tint() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnDisable() override;
  bool WantsUpdates() const override { return false; }

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  bool clicked_ = false;  // set by a click during Press()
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

class CanvasGroup;

// UI tweens, tied to their widget.
namespace Tweens {
Tween DOFade(Image& image, float endAlpha, float duration);
Tween DOFade(Text& text, float endAlpha, float duration);
Tween DOFade(CanvasGroup& group, float endAlpha, float duration);
Tween DOColor(Image& image, const Color& end, float duration);
Tween DOFillAmount(Image& image, float end, float duration);
}  // namespace Tweens

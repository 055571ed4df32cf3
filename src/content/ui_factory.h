// Small builders for the screens' widget trees, used by the scene descriptions.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

namespace content {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

// The interface's colours, so that screens built by different hands look like one game.
namespace Palette {
inline constexpr Color BUTTON{0.20f, 0.52f, 0.94f};      // a button's face unless it says otherwise
inline constexpr Color GO{0.22f, 0.72f, 0.33f};          // play, continue
inline constexpr Color WARM{0.98f, 0.60f, 0.16f};        // coins, the fruit mode
inline constexpr Color ALERT{0.88f, 0.28f, 0.30f};       // the battle mode, leaving
inline constexpr Color VIDEO{0.57f, 0.35f, 0.86f};       // a rewarded video
inline constexpr Color QUIET{0.55f, 0.58f, 0.66f};       // declining an offer
inline constexpr Color DIM{0.04f, 0.05f, 0.10f, 0.78f};  // behind a panel
inline constexpr Color INK{0.24f, 0.16f, 0.12f};         // dark text on a light ground
inline constexpr Color BAR_BACK{1.0f, 1.0f, 1.0f, 0.22f};
}  // namespace Palette

// A screen canvas that holds a screen's widgets, drawn and hit in its sorting order.
GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// A plain widget object with its rectangle in canvas pixels (origin bottom left). A widget that
// blocks the pointer gets a clear picture that takes what the pointer does over it.
GameObject* MakeWidget(const std::string& name, Transform* parent, Rect rect, bool blocksPointer = false);
// A fill amount below 1 makes a filled image (a bar that grows from the left).
Image* MakeImage(const std::string& name, Transform* parent, Rect rect, const std::string& sprite,
                 float fillAmount = 1.0f);
Text* MakeLabel(const std::string& name, Transform* parent, Rect rect, const std::string& text);
// A button with a child label "Text" and one click action; its face is Palette::BUTTON. It shrinks
// while pressed.
Button* MakeButton(const std::string& name, Transform* parent, Rect rect, const std::string& label,
                   std::function<void()> onClick);
// A picture of a colour that takes the pointer (a panel, a backdrop that blocks what is under it).
Image* MakePanel(const std::string& name, Transform* parent, Rect rect, const std::string& sprite, Color color);
// The root of a page template: a widget that fills its parent (laid out on a full 1080 x 1920 screen),
// fading in when shown.
void MakePageRoot(GameObject& root);
// Makes a panel fade and zoom in when shown, and out when SetShown hides it; returns the panel.
GameObject* WithTransition(GameObject* panel);
// Keeps a widget where it is but anchors it at its parent's centre, so that its local position 0 is
// the parent's centre (for panels that slide or zoom about the middle).
void AnchorAtCentre(GameObject& widget);
// Gives a button another face colour; returns the button.
Button* Face(Button* button, const Color& face);
// A panel that appears and goes away through its show/hide animation; starts hidden when asked.
GameObject* MakeAnimatedPanel(const std::string& name, Transform* parent, Rect rect, bool startHidden);

// Binds a click to an operation of a component, through a weak handle.
template <class T>
std::function<void()> Call(T* target, void (T::*op)()) {
  return [ref = Ref<T>(target), op] {
    if (T* t = ref.get()) (t->*op)();
  };
}
// The same with the arguments the button passes (a price, an amount, a switch).
template <class T, class... Args>
std::function<void()> Call(T* target, void (T::*op)(Args...), std::type_identity_t<Args>... args) {
  return [ref = Ref<T>(target), op, args...] {
    if (T* t = ref.get()) (t->*op)(args...);
  };
}
// Shows or hides an object on click (through its transition when it has one).
std::function<void()> SetShown(GameObject* target, bool shown);

}  // namespace content

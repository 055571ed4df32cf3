// Small builders for the screens' widget trees, used by the scene descriptions.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace content {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

// A screen canvas that holds a screen's widgets, drawn and hit in its sorting order.
GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// A plain widget object with its rectangle in canvas pixels (origin bottom left). A widget that
// blocks the pointer gets a clear picture that takes what the pointer does over it.
GameObject* MakeWidget(const std::string& name, Transform* parent, Rect rect, bool blocksPointer = false);
Image* MakeImage(const std::string& name, Transform* parent, Rect rect, const std::string& sprite,
                 float fillAmount = 1.0f);
Text* MakeLabel(const std::string& name, Transform* parent, Rect rect, const std::string& text);
// A button with a child label "Text" and one click action.
Button* MakeButton(const std::string& name, Transform* parent, Rect rect, const std::string& label,
                   std::function<void()> onClick);
// A picture of a colour that takes the pointer (a panel, a backdrop that blocks what is under it).
Image* MakePanel(const std::string& name, Transform* parent, Rect rect, const std::string& sprite, Color color);
// The root of a page template: a widget that fills its parent (laid out on a full 1080 x 1920 screen).
void MakePageRoot(GameObject& root);
// Keeps a widget where it is but anchors it at its parent's centre, so that its local position 0 is
// the parent's centre (for panels that slide or zoom about the middle).
void AnchorAtCentre(GameObject& widget);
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
// Shows or hides an object on click.
std::function<void()> SetShown(GameObject* target, bool shown);

}  // namespace content

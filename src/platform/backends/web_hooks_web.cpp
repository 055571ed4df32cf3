// What the page's tests may ask the running game (window.mergeGame in web/page.js): the script's
// print of an object path, and where a shown widget lies, so that a test presses buttons with real
// pointer events at the places a player would.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "platform/backends/headless.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* mg_describe(const char* path) {
  static std::string text;
  text = HeadlessRunner::Describe(path);
  return text.c_str();
}

// "x y w h p" of the widget's box in screen pixels (1080 x 1920, origin bottom left), or "" when the
// object is not shown or is no widget. p is 1 when a press at the box's centre would reach this
// widget now: nothing covers it, it has been on screen longer than the tap guard, and a button on it
// is interactable.
EMSCRIPTEN_KEEPALIVE const char* mg_where(const char* path) {
  static char text[96];
  text[0] = '\0';
  GameObject* go = GameObject::Find(path);
  const RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas) return text;
  const Rect2 r = rt->CanvasBounds();
  const Vector2 low = canvas->CanvasToScreen({r.x, r.y});
  const Vector2 high = canvas->CanvasToScreen({r.x + r.width, r.y + r.height});
  const EventSystem* events = EventSystem::current();
  const Button* button = go->GetComponent<Button>();
  const bool pressable =
      events && events->PressTargetAt((low + high) * 0.5f) == go && (!button || button->IsInteractable());
  std::snprintf(text, sizeof text, "%g %g %g %g %d", low.x, low.y, high.x - low.x, high.y - low.y, pressable ? 1 : 0);
  return text;
}
}

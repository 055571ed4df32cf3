// What the page's tests may ask the running game (window.mergeGame in web/pre.js): the script's
// print of an object path, and where a shown widget lies, so that a test presses buttons with real
// pointer events at the places a player would.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "platform/backends/headless.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* mg_describe(const char* path) {
  static std::string text;
  text = HeadlessRunner::Describe(path);
  return text.c_str();
}

// "x y w h" of the widget's box in screen pixels (1080 x 1920, origin bottom left), or "" when the
// object is not shown or is no widget.
EMSCRIPTEN_KEEPALIVE const char* mg_where(const char* path) {
  static char text[96];
  text[0] = '\0';
  const GameObject* go = GameObject::Find(path);
  const RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
  if (rt) {
    const Rect2 r = rt->CanvasBounds();
    std::snprintf(text, sizeof text, "%g %g %g %g", r.x, r.y, r.width, r.height);
  }
  return text;
}
}

// The browser's window: the SDL window on the page's canvas (WebGL2, which is OpenGL ES 3.0), plus
// what the page around it reports. The browser's back button (its history) is the back key, as
// Escape is; the page being hidden is the app losing focus (paused, and saved at once, for the
// browser may end a hidden page without a word); the page's network state is the device's
// reachability. While a script drives the game none of these are taken, as with every input.
#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/backends/sdl_window.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/render/frame_drawer.h"

namespace {
// What the page said since the last poll. The page's events arrive between two frames.
struct PageEvents {
  int backPresses = 0;
  int online = -1;  // -1: no change
  bool takeInput = false;
} g_page;

void Reachability(bool online) {
  Application::SetInternetReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                              : NetworkReachability::NotReachable);
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  // At once, not at the next frame: a hidden page gets no more animation frames.
  if (g_page.takeInput) Application::SetFocus(!e->hidden);
  return EM_FALSE;
}

// A history entry of the game's own stands between the page and the one before it: the back button
// takes it away (a back press) and it is put back, so the next press is the game's too.
EM_JS(void, mg_page_listen, (), {
  history.pushState({mergeGame : true}, "");
  window.addEventListener(
      'popstate', function() {
        history.pushState({mergeGame : true}, "");
        Module['_mg_page_back']();
      });
  window.addEventListener(
      'online', function() { Module['_mg_page_online'](1); });
  window.addEventListener(
      'offline', function() { Module['_mg_page_online'](0); });
});
EM_JS(int, mg_page_is_online, (), { return navigator.onLine ? 1 : 0; });
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void mg_page_back() { ++g_page.backPresses; }
EMSCRIPTEN_KEEPALIVE void mg_page_online(int online) { g_page.online = online; }
}

class WebWindow : public SdlWindow {
 public:
  static std::unique_ptr<SdlWindow> Open(WindowOptions o, std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (why) *why = std::string("no canvas: ") + SDL_GetError();
      return nullptr;
    }
    o.openGlEs = true;  // WebGL2 is all there is
    std::unique_ptr<WebWindow> w(new WebWindow());
    if (!w->Init(o, why)) return nullptr;
    mg_page_listen();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    return w;
  }

  ~WebWindow() override { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr); }

  void PollEvents(bool takeInput) override {
    if (takeInput && !g_page.takeInput) Reachability(mg_page_is_online());  // the page's state when play starts
    g_page.takeInput = takeInput;
    SdlWindow::PollEvents(takeInput);
    if (!takeInput) {
      g_page.backPresses = 0;
      g_page.online = -1;
      return;
    }
    for (; g_page.backPresses > 0; --g_page.backPresses) Input::QueueKey(KeyCode::Escape);
    if (g_page.online >= 0) Reachability(g_page.online == 1);
    g_page.online = -1;
  }

 private:
  WebWindow() = default;
};

// The canvas is always there to draw on.
bool DisplayNamed() { return true; }

std::unique_ptr<SdlWindow> OpenWindow(const WindowOptions& options, std::string* why) {
  return WebWindow::Open(options, why);
}

/*
 * Turns an SDL window, its GL context and a frame drawer into one frame backend. Open builds the
 * object and Init fills it in the order window, context, drawer; the destructor undoes that in
 * reverse. After that, PollEvents drains SDL's queue into the engine's input queue, and Present
 * draws a frame and swaps it in. Both paths rest on the same letterbox calculation: Present passes
 * it to the drawer, and ToScreen inverts it for pointer positions, so a press lands on what is
 * drawn under it.
 */
#include "platform/backends/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/render/frame_drawer.h"

namespace {
// The largest 9:16 rectangle centred in w x h.
Viewport Letterbox(int w, int h) {
  const int sw = Screen::width(), sh = Screen::height();
  Viewport vp;
  // Cross-multiplied form of w/h > sw/sh, so no fraction is lost in the comparison. A 1920 x 1080
  // area is too wide for a 1080 x 1920 screen: the height stays 1080, the width becomes 1080 *
  // 1080 / 1920 = 607, and x is (1920 - 607) / 2 = 656.
  if (static_cast<long>(w) * sh > static_cast<long>(h) * sw) {
    vp.height = h;
    vp.width = static_cast<int>(static_cast<long>(h) * sw / sh);
  } else {
    vp.width = w;
    vp.height = static_cast<int>(static_cast<long>(w) * sh / sw);
  }
  vp.x = (w - vp.width) / 2;
  vp.y = (h - vp.height) / 2;
  return vp;
}

// SDL keeps these attributes until they are set again and reads them when a context is created, so
// each try sets all three anew and nothing is left over from a failed one.
bool TryContext(SDL_Window* w, bool es, SDL_GLContext* out) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  *out = SDL_GL_CreateContext(w);
  return *out != nullptr;
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& o, std::string* why) {
  auto fail = [&](const std::string& what) {
    if (why) *why = what;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
  // Without a display SDL falls back to drawing offscreen: a window nobody sees, unless asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::strcmp(driver, "offscreen") == 0 && !(asked && std::strcmp(asked, "offscreen") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no display (DISPLAY and WAYLAND_DISPLAY are unset)");
  }
  // From here the object owns the video subsystem started above: when Init fails, its destructor
  // shuts it down, whereas the earlier exits have no object to do so.
  std::unique_ptr<SdlWindow> self(new SdlWindow());
  if (!self->Init(o, why)) return nullptr;
  return self;
}

bool SdlWindow::Init(const WindowOptions& o, std::string* why) {
  auto fail = [&](const std::string& what) {
    if (why) *why = what;
    return false;
  };
  // SDL picks the window's pixel format from these two, so they come before the window is created.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, 180, 320);
  SDL_GLContext ctx = nullptr;
  // Desktop GL first (unless ES is asked for); the same shaders build for ES 3.0 where that is all there is.
  bool es = o.openGlEs;
  if (!TryContext(window_, es, &ctx)) {
    es = !es;
    if (!TryContext(window_, es, &ctx)) return fail(std::string("no OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError());
  }
  context_ = ctx;
  SDL_GL_SetSwapInterval(1);  // vsync: one picture per display refresh
  drawer_ = std::make_unique<FrameDrawer>(es, o.fontPath);
  if (!drawer_->ok()) return fail("the shaders do not build");
  return true;
}

// Also runs on an object that Init left half built, hence the null checks.
SdlWindow::~SdlWindow() {
  drawer_.reset();  // its GL objects go while the context lives
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Viewport SdlWindow::viewport() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return Letterbox(w, h);
}

// Takes window points with y downwards and gives logical pixels with y upwards. In a 540 x 960
// window with a 1080 x 1920 drawable, (270, 240) becomes device pixel (540, 480), then the shares
// 0.5 and 0.75, then (540, 1440). Points on the bars are clamped to the nearest edge, and the max
// calls prevent a division by zero when a size is 0.
Vector2 SdlWindow::ToScreen(float x, float y) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  const Viewport vp = Letterbox(dw, dh);
  // Window points to device pixels (a high-density screen has more of them), then into the viewport.
  const float px = x * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
  const float py = y * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
  const float sx = (px - static_cast<float>(vp.x)) / static_cast<float>(std::max(vp.width, 1));
  // The viewport's y counts from the bottom, so its top edge lies dh - y - height below the top of
  // the drawable. This differs from y when the spare rows are odd: a 1080 x 1921 drawable has y =
  // 0 but a top edge at 1.
  const float sy = 1.0f - (py - static_cast<float>(dh - vp.y - vp.height)) / static_cast<float>(std::max(vp.height, 1));
  return {std::clamp(sx, 0.0f, 1.0f) * static_cast<float>(Screen::width()),
          std::clamp(sy, 0.0f, 1.0f) * static_cast<float>(Screen::height())};
}

void SdlWindow::Finger(unsigned type, long long finger, float x, float y) {
  // SDL gives a finger's place as a share of the window.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Vector2 at = ToScreen(x * static_cast<float>(ww), y * static_cast<float>(wh));
  // A negative finger_ means no finger is the pointer. A second finger going down matches neither
  // branch, so it cannot move or end the first one's press.
  if (type == SDL_FINGERDOWN && finger_ < 0) {
    finger_ = finger;
    Input::QueuePointer(PointerEvent::Down, at);
  } else if (finger == finger_) {
    Input::QueuePointer(type == SDL_FINGERUP ? PointerEvent::Up : PointerEvent::Move, at);
    if (type == SDL_FINGERUP) finger_ = -1;
  }
}

// The queue is emptied even when takeInput is false, so input made meanwhile is dropped and not
// delivered later. Closing the window works in either case.
void SdlWindow::PollEvents(bool takeInput) {
  SDL_Event e;
  auto mouse = [](Uint32 which) { return which != SDL_TOUCH_MOUSEID; };  // SDL's copy of a touch is not the mouse
  auto at = [](Sint32 v) { return static_cast<float>(v); };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: Application::Quit(); break;
      case SDL_MOUSEBUTTONDOWN:
        if (takeInput && mouse(e.button.which) && e.button.button == SDL_BUTTON_LEFT)
          Input::QueuePointer(PointerEvent::Down, ToScreen(at(e.button.x), at(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (takeInput && mouse(e.button.which) && e.button.button == SDL_BUTTON_LEFT)
          Input::QueuePointer(PointerEvent::Up, ToScreen(at(e.button.x), at(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (takeInput && mouse(e.motion.which))
          Input::QueuePointer(PointerEvent::Move, ToScreen(at(e.motion.x), at(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        if (takeInput) Finger(e.type, static_cast<long long>(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y);
        break;
      case SDL_KEYDOWN:
        if (!takeInput) break;
        // A held Escape counts as one back press, while Return and Backspace let key repeats
        // through, so holding Backspace keeps deleting.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
          Input::QueueKey(KeyCode::Escape);
        else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
          Input::QueueKey(KeyCode::Return);
        else if (e.key.keysym.sym == SDLK_BACKSPACE)
          Input::QueueKey(KeyCode::Backspace);
        break;
      case SDL_TEXTINPUT:
        if (takeInput) Input::QueueText(e.text.text);  // typed text for a focused input field
        break;
      case SDL_WINDOWEVENT:
        if (takeInput && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocus(false);
        if (takeInput && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocus(true);
        break;
      default: break;
    }
  }
}

// The counter starts at an arbitrary point, so only the difference between two calls means
// anything.
double SdlWindow::Seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The drawable size is read again for every frame, so a resize needs no event of its own. With
// vsync on, the swap may block until the display is ready.
void SdlWindow::Present(Engine& engine) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  drawer_->Draw(engine, Letterbox(w, h), w, h);
  SDL_GL_SwapWindow(window_);
}

bool SdlWindow::Screenshot(const std::string& path, std::string* error) { return drawer_->Screenshot(path, error); }

void SdlWindow::WaitForGpu() { glFinish(); }

int SdlWindow::lastDrawCalls() const { return drawer_->lastDrawCalls(); }

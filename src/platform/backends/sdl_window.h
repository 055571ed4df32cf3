// The desktop backend: an SDL2 window with an OpenGL context, portrait and letterboxed to 9:16 at
// any size. The mouse is the touch screen (its position mapped into the 1080 x 1920 logical screen,
// origin bottom left); on a touch screen the first finger down is the pointer until it lifts and
// other fingers are ignored. Escape is the back key, the window's focus is the app's, and closing
// the window quits. Each presented frame is drawn by the frame drawer.
#pragma once

#include <memory>
#include <string>

#include "platform/backends/frame_backend.h"
#include "platform/render/gl_renderer.h"

class FrameDrawer;
struct SDL_Window;

struct WindowOptions {
  int width = 540, height = 960;  // window size in screen points
  std::string title = "Merge Game";
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // Draw through OpenGL ES 3.0, as a phone does, instead of desktop OpenGL 3.3 first.
  bool openGlEs = false;
};

class SdlWindow : public FrameBackend {
 public:
  // The window, or nothing with the reason (no display, no GL 3.3 or ES 3.0 context).
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string* why);
  ~SdlWindow() override;

  void PollEvents(bool takeInput) override;
  double Seconds() const override;
  void Present(Engine& engine) override;
  bool Screenshot(const std::string& path, std::string* error) override;
  bool RealTime() const override { return true; }

  // Waits until the GL driver has drawn everything asked of it (for timing a frame).
  void WaitForGpu();
  // Draw calls of the last presented frame.
  int lastDrawCalls() const;
  // Where the logical screen lies in the window, in device pixels.
  Viewport viewport() const;

 protected:
  SdlWindow() = default;
  // Opens the window and its context into this object; false with the reason.
  bool Init(const WindowOptions& options, std::string* why);

 private:
  // A point in window coordinates as a point of the logical screen.
  Vector2 ToScreen(float x, float y) const;
  void Finger(unsigned type, long long finger, float x, float y);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<FrameDrawer> drawer_;
  long long finger_ = -1;  // the finger that is the pointer, while it is down
};

// The window of this build: the SDL window on a desktop; in the browser the page's canvas, with the
// page's back button, visibility and network state (web_window_web.cpp).
std::unique_ptr<SdlWindow> OpenWindow(const WindowOptions& options, std::string* why);

// True when the environment names a display (DISPLAY or WAYLAND_DISPLAY), or SDL is told to draw
// offscreen: then a window may open.
bool DisplayNamed();

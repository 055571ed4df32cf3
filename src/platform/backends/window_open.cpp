/*
 * Tells from environment variables whether a display is named, an empty value counting as unset,
 * and forwards window creation to SdlWindow.
 */
#include <cstdlib>
#include <cstring>

#include "platform/backends/sdl_window.h"

bool DisplayNamed() {
  auto set = [](const char* v) {
    const char* s = std::getenv(v);
    return s && *s;
  };
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || (driver && std::strcmp(driver, "offscreen") == 0);
}

std::unique_ptr<SdlWindow> OpenWindow(const WindowOptions& options, std::string* why) {
  return SdlWindow::Open(options, why);
}

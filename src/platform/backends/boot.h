// Starts the engine's services in one written order and, through the engine, stops them in reverse.
// Every engine the game, a test or a benchmark makes is booted here, so no service comes into being
// on first use with an order that depends on who asked first.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backends/frame_backend.h"
#include "platform/backends/sdl_window.h"
#include "platform/core/engine.h"

class AudioMixer;

// After the engine itself (clock, input, preference store): the background file writer (first, so
// that it stops last and writes what the others saved), the 3D and 2D physics worlds, the ad
// networks' stand-ins, the games service's and the Android bridge's stand-ins, named resources, the
// interface's event system.
void StartEngineServices(Engine& engine);

enum class BackendChoice {
  Auto,      // a window when a display exists, else headless
  Window,    // a window, or a failure to start
  Headless,  // no window, no sound
};

struct BootOptions {
  BackendChoice backend = BackendChoice::Auto;
  WindowOptions window;
  EngineOptions engine;
  // Starts the game's own services, after the engine's.
  std::function<void(Engine&)> services;
  // Registers the game's scenes, last of all.
  std::function<void(SceneRegistry&)> scenes;
};

// The whole program's start and end. Starts, in this order: the window and its GL context, the
// sound device, the engine, the engine's services (StartEngineServices, then the sound playback
// when there is a device), the game's services, the scenes; the destructor stops them in the reverse order. A missing
// display (Auto) or sound device is said in one line on stderr, and the game goes on without.
class GameBoot {
 public:
  explicit GameBoot(BootOptions options);
  ~GameBoot();
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  // False when a window was asked for and could not open; failure() says why. Nothing else started.
  bool started() const { return engine_ != nullptr; }
  const std::string& failure() const { return failure_; }

  Engine& engine() { return *engine_; }
  FrameBackend& backend() { return window_ ? static_cast<FrameBackend&>(*window_) : headless_; }
  bool windowed() const { return window_ != nullptr; }
  bool audible() const { return audio_ != nullptr; }

 private:
  HeadlessBackend headless_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<AudioMixer> audio_;
  std::unique_ptr<Engine> engine_;
  std::string failure_;
};

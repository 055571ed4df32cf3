/*
 * Builds the program's parts in order of dependency and takes them down the other way round. The
 * window is settled first because it decides which backend later parts use; sound is tried only
 * with a window. Then the engine gets its services, and the caller's callbacks run last, when
 * those services are in place.
 */
#include "platform/backends/boot.h"

#include <cstdio>
#include <memory>

#include "platform/ads/ad_simulation.h"
#include "platform/android/android_bridge.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_playback.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics3d/physics_world.h"
#include "platform/render/screen_capture.h"
#include "platform/social/games_service.h"
#include "platform/storage/file_writer.h"
#include "platform/ui/event_system.h"

void StartEngineServices(Engine& engine) {
  engine.AddService(std::make_unique<FileWriter>());
  engine.AddService(std::make_unique<PhysicsWorld3D>());
  engine.AddService(std::make_unique<Physics2DWorld>());
  InstallAdNetworkStandIns(engine);
  InstallGamesServiceStandIn(engine);
  InstallAndroidBridgeStandIn(engine);
  engine.AddService(std::make_unique<ResourceRegistry>());
  engine.AddService(std::make_unique<EventSystem>());
}

GameBoot::GameBoot(BootOptions o) {
  if (o.backend != BackendChoice::Headless) {
    std::string why;
    if (o.backend == BackendChoice::Window || DisplayNamed())
      window_ = OpenWindow(o.window, &why);
    else
      why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    // Only an explicit Window choice ends the start here. No engine exists then, so started() is
    // false and engine() must not be called; Auto goes on headless.
    if (!window_ && o.backend == BackendChoice::Window) {
      failure_ = "cannot open a window: " + why;
      return;
    }
    if (!window_) std::fprintf(stderr, "merge-game: %s; running headless\n", why.c_str());
  }
  if (window_) {
    std::string why;
    audio_ = AudioMixer::Open(&why);
    if (!audio_) std::fprintf(stderr, "merge-game: no sound device (%s); playing silent\n", why.c_str());
  }
  engine_ = std::make_unique<Engine>(o.engine);
  StartEngineServices(*engine_);
  if (audio_) engine_->AddService(std::make_unique<AudioPlayback>(*audio_));
  // The window is settled by now, so backend() keeps giving this same object for as long as the
  // engine may use the pointer.
  FrameBackend* frames = &backend();
  engine_->AddService(std::make_unique<ScreenCapture>(
      [frames](const std::string& path, std::string* error) { return frames->Screenshot(path, error); }));
  if (o.services) o.services(*engine_);
  if (o.scenes) o.scenes(engine_->registry());
}

GameBoot::~GameBoot() {
  // The engine takes its scenes and services down in reverse; then the devices under them go.
  engine_.reset();
  // The playback service was built on a reference to this mixer, so the engine has to be gone
  // first.
  audio_.reset();
  window_.reset();
}

#include "platform/backends/boot.h"

#include <memory>

#include "platform/ads/ad_simulation.h"
#include "platform/android/android_bridge.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics3d/physics_world.h"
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

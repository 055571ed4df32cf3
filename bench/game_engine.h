// The engine as the game runs it, for the benchmarks that play its scenes: no back end to wait for
// (the ad service starts from its built-in configuration at once), no store or game data left over
// from an earlier repetition, the engine services started and the game's scenes registered.
#pragma once

#include <cstdint>
#include <memory>

#include "content/scenes.h"
#include "meta/store_manager.h"
#include "platform/backends/boot.h"
#include "platform/core/engine.h"
#include "platform/storage/settings.h"
#include "shell/game_data_manager.h"

inline std::unique_ptr<Engine> MakeGameEngine(uint64_t seed) {
  AppSettings::SetFromCommandLine("LINK_BASE", "http://127.0.0.1:1/");  // nobody listens there
  StoreManager::ResetStatics();
  EngineOptions o;
  o.seed = seed;
  auto engine = std::make_unique<Engine>(o);
  StartEngineServices(*engine);
  content::StartGameServices(*engine);
  content::RegisterScenes(engine->registry());
  return engine;
}

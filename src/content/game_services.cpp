/*
 * Hands the engine a new game data manager as a service.
 */
#include "content/scenes.h"

#include <memory>

#include "platform/core/engine.h"
#include "shell/game_data_manager.h"

// Ownership passes to the engine; no pointer is kept here.
void content::StartGameServices(Engine& engine) { engine.AddService(std::make_unique<GameDataManager>()); }

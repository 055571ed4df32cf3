// What the three power-ups keep in the saved data: a charge counter and a tutorial flag each.
#pragma once

#include <cstdint>

#include "fruit_drop/merge_manager.h"
#include "shell/game_data.h"

namespace PowerUp {
// The saved charges of an armed value (not Cenceled).
int32_t& Charges(GameData& data, Operation op);
// Set once the power-up has acted for the first time, however it was paid.
bool& TutorialDone(GameData& data, Operation op);
const char* Name(Operation op);
}  // namespace PowerUp

// The game's local date and time: the engine's clock (injectable in tests and headless runs), or the
// system's when no engine runs.
#pragma once

#include "platform/storage/date_time.h"

namespace LocalTime {
DateTime Now();
}  // namespace LocalTime

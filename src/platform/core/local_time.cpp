/*
 * Prefers the engine's clock and falls back to the system's.
 */
#include "platform/core/local_time.h"

#include "platform/core/engine.h"

namespace LocalTime {
DateTime Now() { return Engine::Exists() ? Engine::Get().Now() : DateTime::SystemNow(); }
}  // namespace LocalTime

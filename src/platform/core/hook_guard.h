// The engine's hook boundary: a component hook that throws ends itself, never the frame or the game.
#pragma once

#include "platform/core/behaviour.h"

namespace hook_detail {
// Logs the exception being handled as the failure of the hook. Kept out of line, so that the guard
// around a hook stays small enough to sit inside the loops that call hooks by the thousand.
[[gnu::cold, gnu::noinline]] void ReportFailure(const Behaviour& b, const char* hook);
}  // namespace hook_detail

template <class F>
void RunHook(Behaviour& b, const char* hook, F&& f) {
  try {
    f();
  } catch (...) {
    hook_detail::ReportFailure(b, hook);
  }
}

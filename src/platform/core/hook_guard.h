// The engine's hook boundary: a component hook that throws ends itself, never the frame or the game.
#pragma once

#include <exception>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"

template <class F>
void RunHook(Behaviour& b, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(hook) + " of " + b.name() + " failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(hook) + " of " + b.name() + " failed");
  }
}

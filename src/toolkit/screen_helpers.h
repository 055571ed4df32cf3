// Small helpers the screens share.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/game_object.h"

// Shows or hides an object the screen may not have (an empty slot does nothing).
inline void ShowObject(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}

// A coin amount in whole thousands: 12345 -> "12K".
inline std::string InThousands(int64_t amount) { return std::to_string(amount / 1000) + "K"; }

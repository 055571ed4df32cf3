// Tells a quick swipe of the pointer (fast and long enough) and its direction to whoever listens.
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/static_event.h"

class SwipeGesture : public Behaviour {
 public:
  // direction ("right", "left", "up", "down"), the swipe's rotation and the player's turn.
  static inline StaticEvent<const std::string&, Vector3, Vector3> OnSwipe;

  Vector2 startPos{0.0f}, endPos{0.0f};
  float startTime = 0, endTime = 0;
  float minVelocity = 500;      // pixels per second
  float minSwipeDistance = 20;  // pixels
  Vector2 mXAxis{1, 0}, mYAxis{0, 1};
  float angleRange = 45;  // degrees either side of an axis

  void Update() override;
  // The swipe from startPos to endPos over the time between them: raises OnSwipe when it counts.
  void Evaluate();
};

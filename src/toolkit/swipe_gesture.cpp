/*
 * Turns a press and release of the pointer into a named direction. Update stores position and time
 * at both ends, and the release hands them to Evaluate, which filters by speed and length and then
 * by angle to the two axes.
 */
#include "toolkit/swipe_gesture.h"

#include <cmath>

#include "platform/core/input.h"
#include "platform/core/time.h"

void SwipeGesture::Update() {
  if (OnSwipe.size() == 0) return;  // nobody listens
  const Vector3 m = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    startPos = {m.x, m.y};
    startTime = Time::time();
  }
  if (Input::GetMouseButtonUp(0)) {
    endPos = {m.x, m.y};
    endTime = Time::time();
    Evaluate();
  }
}

void SwipeGesture::Evaluate() {
  const Vector2 v = endPos - startPos;
  const float length = Vec2::Magnitude(v);
  const float seconds = endTime - startTime;
  // Press and release at the same time would divide by zero; infinity passes the speed test and
  // leaves the decision to the length.
  const float velocity = seconds > 0 ? length / seconds : INFINITY;
  if (!(velocity > minVelocity) || !(length > minSwipeDistance)) return;
  const Vector2 d = length > 1e-5f ? v / length : Vector2(0.0f);
  auto angle = [&d](const Vector2& axis) {
    return std::acos(Mathf::Clamp(Vec2::Dot(d, axis), -1.0f, 1.0f)) * Mathf::Rad2Deg;
  };
  const float a = angle(mXAxis);
  // With the default range, a drag 30 degrees above the x axis is "right"; one at 150 degrees
  // gives 180 - 150 = 30 and is "left".
  if (a < angleRange) return OnSwipe.Invoke("right", {0, 0, -90}, {0, 0, -90});
  if (180 - a < angleRange) return OnSwipe.Invoke("left", {0, 0, 90}, {0, 0, 90});
  const float b = angle(mYAxis);
  if (b < angleRange) return OnSwipe.Invoke("up", {90, 0, 0}, {0, 0, 0});
  if (180 - b < angleRange) return OnSwipe.Invoke("down", {-90, 0, 0}, {0, 0, 180});
}

/*
 * Queues pointer, key and text events, and BeginFrame turns them into the state that is read
 * during one frame. Keys and text are applied at once, while a pointer event that would put a
 * press and a release into the same frame stays queued.
 */
#include "platform/core/input.h"

#include <algorithm>

bool Input::GetKeyDown(KeyCode key) {
  return std::find(s_.keysDown.begin(), s_.keysDown.end(), key) != s_.keysDown.end();
}

void Input::QueuePointer(PointerEvent e, const Vector2& screen) {
  s_.queue.push_back({false, e, screen, KeyCode::Escape});
}
void Input::QueueText(const std::string& text) {
  InputQueued q{false, PointerEvent::Move, {}, KeyCode::Escape};
  q.isText = true;
  q.text = text;
  s_.queue.push_back(std::move(q));
}

void Input::QueueKey(KeyCode key) { s_.queue.push_back({true, PointerEvent::Move, {}, key}); }

void Input::Reset() {
  // The multi-touch switch outlives a reset; held state, typed text and waiting events do not.
  const bool multiTouch = s_.multiTouch;
  s_ = InputState{};
  s_.multiTouch = multiTouch;
}

void Input::BeginFrame() {
  s_.pressedThisFrame = false;
  s_.releasedThisFrame = false;
  s_.keysDown.clear();
  s_.inputString.clear();
  // One press and one release at most per frame: a later event of the same kind waits a frame.
  std::vector<InputQueued> rest;
  for (const InputQueued& q : s_.queue) {
    if (q.isKey) {
      s_.keysDown.push_back(q.key);
      continue;
    }
    if (q.isText) {
      s_.inputString += q.text;
      continue;
    }
    // Once one pointer event waits, those after it wait too, which keeps their order. From Down,
    // Up, Down, Up the first frame takes the Down and keeps three, the second takes the Up and
    // keeps two.
    if (!rest.empty()) {
      rest.push_back(q);
      continue;
    }
    switch (q.pointer) {
      case PointerEvent::Down:
        if (s_.releasedThisFrame) {
          rest.push_back(q);
          break;
        }
        if (s_.held) break;  // already down: nothing to press
        s_.pointer = q.pos;
        s_.held = true;
        s_.pressedThisFrame = true;
        break;
      case PointerEvent::Move: s_.pointer = q.pos; break;
      case PointerEvent::Up:
        if (s_.pressedThisFrame) {
          rest.push_back(q);
          break;
        }
        if (!s_.held) break;  // not down: nothing to release
        s_.pointer = q.pos;
        s_.held = false;
        s_.releasedThisFrame = true;
        break;
    }
  }
  s_.queue = std::move(rest);
}

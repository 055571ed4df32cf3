// Pointer, keys and touch switches. The backend feeds events in; game code reads the state of the
// current frame. Screen coordinates are pixels with the origin at the bottom left.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

enum class KeyCode { Escape, Space, Return, Backspace, C };
enum class PointerEvent { Down, Move, Up };

struct InputQueued {
  bool isKey;
  PointerEvent pointer;
  Vector2 pos;
  KeyCode key;
  bool isText = false;
  std::string text{};
};

struct InputState {
  Vector2 pointer{0.0f};
  bool held = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  bool multiTouch = true;
  bool keyboardVisible = false;
  std::vector<KeyCode> keysDown;
  std::string inputString;  // text typed this frame
  std::vector<InputQueued> queue;
};

class Input {
 public:
  static Vector3 mousePosition() { return {s_.pointer.x, s_.pointer.y, 0.0f}; }
  static bool GetMouseButton(int button) { return button == 0 && s_.held; }
  static bool GetMouseButtonDown(int button) { return button == 0 && s_.pressedThisFrame; }
  static bool GetMouseButtonUp(int button) { return button == 0 && s_.releasedThisFrame; }
  static bool GetKeyDown(KeyCode key);
  // The text typed during this frame (for the focused input field).
  static const std::string& inputString() { return s_.inputString; }
  static int touchCount() { return s_.held ? 1 : 0; }
  static bool multiTouchEnabled() { return s_.multiTouch; }
  static void SetMultiTouchEnabled(bool on) { s_.multiTouch = on; }
  static bool touchScreenKeyboardVisible() { return s_.keyboardVisible; }

  // Backend side: events queued for the next frame.
  static void QueuePointer(PointerEvent e, const Vector2& screen);
  static void QueueKey(KeyCode key);
  static void QueueText(const std::string& text);
  static void SetTouchScreenKeyboardVisible(bool visible) { s_.keyboardVisible = visible; }
  static void Reset();

 private:
  friend class Engine;
  // Applies the queued events to this frame's state: one press and one release at most per frame.
  static void BeginFrame();
  static inline InputState s_{};
};

class Screen {
 public:
  static int width() { return s_width; }
  static int height() { return s_height; }
  static void SetResolution(int w, int h) {
    s_width = w;
    s_height = h;
  }

 private:
  static inline int s_width = 1080;
  static inline int s_height = 1920;
};

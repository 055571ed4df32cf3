// The text-entry widgets of the developer screens: an input field that takes typed text while it is
// focused, and a drop-down that opens a list of its options under itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"

class Text;

// A click focuses the field; typed text then goes into it (Backspace removes, Return ends the edit).
// A click anywhere else ends the edit.
class InputField : public Behaviour, public IPointerClickHandler {
 public:
  std::string text;
  Ref<Text> textComponent;
  Ref<Text> placeholder;  // shown while the field is empty
  std::vector<std::function<void(const std::string&)>> onValueChanged, onEndEdit;

  bool isFocused() const { return focused_ == this; }
  void ActivateInputField() { Focus(this); }
  void DeactivateInputField();
  void SetText(const std::string& value);

  void OnPointerClick(PointerEventData&) override { ActivateInputField(); }
  void Update() override;
  void OnDisable() override { DeactivateInputField(); }
  // The field that takes typed text now, if any.
  static InputField* focused() { return focused_.get(); }

 private:
  static void Focus(InputField* f);
  void Refresh();
  static inline Ref<InputField> focused_;
};

// Shows its chosen option; a click opens the list of options, a click on one chooses it.
class Dropdown : public Behaviour, public IPointerClickHandler {
 public:
  std::vector<std::string> options;
  Ref<Text> captionText;
  std::vector<std::function<void(int)>> onValueChanged;

  int value() const { return value_; }
  // Chooses an option (clamped to the list) and tells the listeners when it changed.
  void SetValue(int v);
  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }

  void OnPointerClick(PointerEventData&) override;
  void Start() override { RefreshCaption(); }
  void OnDisable() override { Hide(); }
  bool WantsUpdates() const override { return false; }

 private:
  void RefreshCaption();
  int value_ = 0;
  Ref<GameObject> list_;
};

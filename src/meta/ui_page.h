// The mark the page manager puts on every page it shows. It tells the page's components when the
// page starts ("OnUIEnable") and when it is asked to go ("OnUIDisabling", with the answer to call).
#pragma once

#include <functional>

#include "platform/core/engine.h"

class UIPage : public Behaviour {
 public:
  using Answer = std::function<void(bool)>;

  static constexpr const char* ON_UI_ENABLE = "OnUIEnable";
  static constexpr const char* ON_UI_DISABLING = "OnUIDisabling";

  void Start() override { gameObject()->SendMessage(ON_UI_ENABLE); }
  bool WantsUpdates() const override { return false; }

  // Asks the page's components to get ready to go; one of them calls isFinished(true) when they are.
  void Hide(const Answer& isFinished) { gameObject()->SendMessage(ON_UI_DISABLING, isFinished); }

  // For a page's main component: answers "OnUIDisabling" at once. True when the message was that one.
  static bool AnswerAtOnce(const std::string& message, const Answer& isFinished) {
    if (message != ON_UI_DISABLING) return false;
    if (isFinished) isFinished(true);
    return true;
  }
};

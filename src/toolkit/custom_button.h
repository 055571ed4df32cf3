// Shows "firing" while pressed and "not firing" once let go.
#pragma once

#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

class CustomButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool pointerDown = false;
  float pointerDownTimer = 0;  // kept for the scene; nothing reads it
  Ref<Text> text;
  UIEvent onClickAndHold;  // kept for the scene; nothing raises it
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  bool WantsUpdates() const override { return false; }
};

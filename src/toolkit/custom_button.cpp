/*
 * Keeps the pressed state in pointerDown and mirrors it in the label when there is one.
 */
#include "toolkit/custom_button.h"

void CustomButton::OnPointerDown(PointerEventData&) {
  if (Text* t = text.get()) t->text = "firing";
  pointerDown = true;
}

void CustomButton::OnPointerUp(PointerEventData&) {
  if (Text* t = text.get()) t->text = "not firing";
  pointerDown = false;
}

/*
 * Times one notice: Show restarts the clock, and Update adds a third of the frame time until the
 * share is full.
 */
#include "meta/ui_message.h"

#include "platform/core/time.h"

void UIMessage::Show(GameObject* g) {
  if (!g) return;
  g->SetActive(true);
  currentMessageOb = g;
  isShowing = true;
  dt = 0;
}

void UIMessage::Update() {
  if (!isShowing) return;
  if (dt < 1) {
    dt += Time::deltaTime() / 3.0f;
    return;
  }
  if (GameObject* g = currentMessageOb.get()) g->SetActive(false);
  isShowing = false;
}

// Shows an object for about three seconds (a short notice over the screen).
#pragma once

#include "platform/core/engine.h"

class UIMessage : public Behaviour {
 public:
  Ref<GameObject> emptyCartWarning;  // not read
  float dt = 0;                      // share of the three seconds gone by
  bool isShowing = false;
  Ref<GameObject> currentMessageOb;

  void Show(GameObject* g);
  // Hides the object on the first frame on which dt has reached 1.
  void Update() override;
};

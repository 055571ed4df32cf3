// The panel that explains a power-up the first time it is used from a charge: an instruction, a
// picture and an OK button that arms the power-up.
#pragma once

#include <functional>

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class TutorialPanel : public Behaviour {
 public:
  Ref<Text> tutorialPanelInstruction;
  Ref<Image> tutorialPanelImage;
  Ref<Button> OKBtn;

  // OK runs fun from now on; the action of an earlier call is dropped, so only the power-up whose
  // tutorial shows last is armed.
  void ObButtonFun(std::function<void()> fun);
  bool WantsUpdates() const override { return false; }
};

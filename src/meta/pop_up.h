// The generic pop-up of the battle scene: a text with a submit and a cancel button (either may be
// left out) over a dimmed backdrop, for questions, warnings and notices. A button closes it and then
// runs the action its caller gave. It also holds a revive box that opens and closes without animation.
//
// The pop-up counts as open from the end of the first opening step (0.2 s after Open) until the
// closing animation ends. The component must sit outside its canvas: closing switches the canvas off.
#pragma once

#include <functional>
#include <string>

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class PopUp : public Behaviour {
 public:
  using Action = std::function<void(bool)>;

  // The first one created; it starts with its canvas hidden.
  static inline SceneSingleton<PopUp> Instance;

  Ref<GameObject> canvas;
  Ref<Image> panel;  // the dimming backdrop
  Ref<GameObject> popUpBox;
  Ref<GameObject> revivePopUp;
  Ref<Image> reviveSliceImage;
  Ref<GameObject> submit;
  Ref<GameObject> cancel;
  Ref<Text> submitTextValue;
  Ref<Text> cancelTextValue;
  Ref<Text> details;
  bool isOpen = false;
  bool cancelAnimation = false;  // opened without animation
  Action isSubmitClicked;
  Action isCancelClicked;

  void Awake() override;
  bool WantsUpdates() const override { return false; }

  // Shows details with a submit button labelled submitTextValue and a cancel button labelled
  // cancelTextValue (an empty label leaves its button out). title is not shown. Opening while open
  // opens again.
  void Open(const std::string& title, const std::string& details, const std::string& submitTextValue,
            const std::string& cancelTextValue, bool cancelAnimation, Action isSubmitClicked, Action isCancelClicked);
  // A notice with one button that only closes it.
  void OpenNotice(const std::string& details, const std::string& buttonText);
  void OpenRevivePopUp(Action isSubmitClicked, Action isCancelClicked);
  // The buttons: close, then run their action with true (an instant pop-up runs the submit first).
  void Submit();
  void Cancel();
  // Closes, then runs isClicked(true) when given; the revive box closes at once.
  void Close(Action isClicked);
  bool IsOpen() const { return isOpen; }
  void FadePanel(float alpha);

 private:
  Routine Opening();
  Routine Closing(Action isClicked);
};

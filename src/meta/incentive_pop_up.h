// The reward notice of the battle scene ("50 COINS!" with "OK"), which can present a character
// instead of the text, and a second box, the coin pop-up, that offers ways to get coins. Its button
// and its close buttons close the box and then run the action of the last Open with true; the
// reward itself is paid before the notice opens. The letter C opens the coin box too.
//
// The component must sit outside its canvas: closing switches the canvas off.
#pragma once

#include <functional>
#include <string>

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class IncentivePopUp : public Behaviour {
 public:
  using Action = std::function<void(bool)>;

  // The first one created; it starts with its canvas hidden.
  static inline SceneSingleton<IncentivePopUp> Instance;

  Ref<GameObject> canvas;
  Ref<Image> panel;
  Ref<GameObject> popUpBox;      // the reward box
  Ref<GameObject> coinPopUpBox;  // the coin-offer box
  Ref<Text> buttonTextValue;
  Ref<GameObject> characterHolder;  // shown instead of the text when a character is presented
  Ref<GameObject> watchAd;          // not read
  Ref<Text> details;
  Ref<GameObject> showedCharacter;  // destroyed when the box closes
  Ref<Image> characterImage;
  bool isOpen = false;
  bool cancelAnimation = false;
  Action isSubmitClicked;

  void Awake() override;
  void Update() override;

  void Open(const std::string& details, const std::string& buttonTextValue, bool isToActiveCharacterHolder,
            Action isButtonClicked);
  void OpenCoinPopUp();
  void ActiveCharacterHolder();
  // The reward box's button.
  void ButtonAction();
  void Close(Action isClicked);
  // The close buttons of both boxes: they also run the stored action.
  void Cancel(bool isCoinPopUp);
  bool IsOpen() const { return isOpen; }
  void FadePanel(float alpha);

 private:
  Routine Opening(Ref<GameObject> box);
  Routine Closing(Ref<GameObject> box, Action isClicked);
};

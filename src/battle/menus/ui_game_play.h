// The battle display: its start begins the fight (the camera moves to its fight position and the army
// takes up fighting mode); it shows the score and a skip button that slides in.
#pragma once

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class UIGamePlay : public Behaviour {
 public:
  static inline SceneSingleton<UIGamePlay> Instance;

  Ref<Text> score;
  Ref<GameObject> skipCustomerLaydownAnim;
  Ref<Button> skipCustomerLayDownAnimButton;

  void OnEnable() override;
  void Start() override;
  bool OnMessage(const std::string& message, const std::function<void(bool)>& isFinished) override;
  bool WantsUpdates() const override { return false; }

  void UpdateScore();
  // true: the skip button slides to x 0 over 1.5 s and becomes usable when it arrives; false hides it.
  void ToggleSkipButton(bool isOn);
  void GoToGameOver();
  void OnExit() {}
};

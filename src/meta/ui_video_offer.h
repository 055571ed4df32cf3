// A rewarded-video offer with an 8 s countdown: the fill shows the time left, the skip button shows
// after 3.2 s, and the offer closes itself when the time is up. Watching stops the countdown for good.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class UIVideoOffer : public Behaviour {
 public:
  static constexpr float COUNTDOWN_SECONDS = 8.0f;
  static constexpr float SKIP_FROM_SHARE = 0.6f;  // of the countdown left

  float deltaTime = 1;  // the share of the countdown left
  Ref<Image> fillImage;
  Ref<GameObject> skipButton;
  UIEvent onVideoStarted, onVideoFinished;
  UIEvent onVideoNotFinished;  // never raised: a video closed early changes nothing
  UIEvent onClosed;
  bool isRunning = true;

  void OnEnable() override;
  void Update() override;
  // The watch button: shows the rewarded video of the first placement; the reward raises onVideoFinished.
  void Click();
  // The close button.
  void Close();
};

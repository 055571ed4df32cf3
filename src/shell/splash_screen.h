// The boot splash: fills its bar, shows the menu banner, opens the menu scene and asks for an
// app-open ad.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class SplashScreen : public Behaviour {
 public:
  std::string nextSceneName = "MainMenu";
  float startingDelay = 2.0f;
  Ref<Image> fillbar;

  void Start() override;
  bool WantsUpdates() const override { return false; }

 private:
  Routine Run();
};

// The second splash: ends an expired 24-hour ad removal, fills its bar and opens its next scene.
class Splash : public Behaviour {
 public:
  std::string nextSceneName;
  Ref<Image> fillImg;

  void Start() override;
  bool WantsUpdates() const override { return false; }
  // Ends the 24-hour ad removal when it began 24 hours or more before now; a removal the player
  // bought for good stays. The stored ad switch of the removal is made to agree with the game data.
  static void EndExpiredAdRemoval();

 private:
  Routine Run();
};

// An interstitial every couple of minutes of play, announced by a three-second radial countdown on
// a small panel, so that it never takes the player by surprise.
#pragma once

#include "platform/core/engine.h"

class Image;
class Text;

class TimelyInterstitial : public Behaviour {
 public:
  Ref<GameObject> interstitialPanel;
  Ref<Image> radialFill;
  Ref<Text> timerText;
  float minRangeInSeconds = 100;
  float maxRangeInSeconds = 120;

  void Start() override;
  bool WantsUpdates() const override { return false; }

 private:
  // One cycle: a random wait in real time, then either a new cycle (no interstitial ready) or the
  // countdown and the interstitial.
  Routine Cycle();
};

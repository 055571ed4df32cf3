// The bonus spinner of the game-over page: a needle swings over sectors of coin multipliers and the
// label shows the level's coins times the multiplier under it. Claiming freezes the needle and, after
// a rewarded video, pays the frozen bonus; closing its notice starts the next level. The claim button
// stays usable, and each rewarded claim pays again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/animator.h"
#include "platform/ui/interface_layer.h"

class UiSpinner : public Behaviour {
 public:
  Ref<GameObject> indicator;                    // the needle
  Ref<GameObject> coinUI;                       // not read
  float rotationSpeed = 0, rotationAmount = 0;  // not read
  int32_t bonusCoinCalculation = 0;
  bool clicked = false;
  int32_t coinMulti = 1;  // the multiplier under the needle, written by the spinner's animation
  Ref<Text> bonusCoin;
  Ref<Animator> anim;
  int32_t tmpCal = 0;

  void Update() override;
  void ClaimButton();

  // The level's coins times the multiplier, saturated at the 32-bit limits.
  int32_t Bonus() const;
  // The label's form (thousands from 10000 on) and the claim's.
  static std::string BonusText(int32_t bonus);
};

// The spinner's animation: while its animator runs with the flag "spin", the needle swings to and fro
// over the sectors and writes the multiplier of the sector under it into the spinner.
class SpinnerNeedle : public Behaviour {
 public:
  Ref<UiSpinner> spinner;
  std::vector<int32_t> multipliers{1};  // sectors from left to right
  float sweepDegrees = 75;              // the needle swings from -sweep to +sweep
  float period = 1.6f;                  // seconds for one swing there and back

  void Update() override;
  // The sector under a needle angle.
  size_t SectorAt(float degrees) const;

 private:
  float phase_ = 0;
};

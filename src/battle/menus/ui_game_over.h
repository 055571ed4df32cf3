// The game-over page: pays the level's coins, adds the level-complete bonus on some levels, asks for
// one interstitial, shows the bonus spinner when coins were earned, and leads to the next level.
//
// Coins of level L (the number just played) with C the level's coin counter:
//   L = 1: 40 won, 14 lost; L = 2: 40; later levels: C. The counter becomes the coins paid.
//   A won level L is a bonus level when L = 2 or L is a multiple of d, with N the next level number
//   and d = 5 for N < 5, 3 for N up to 11, 2 above: the counter becomes C x 10 and C x 9 more coins
//   are paid (so the bonus falls on levels 2, 6, 9 and every even level from 12).
// Amounts saturate at the 32-bit limits. From level 3, a counter above 1000 shows in thousands.
// A lost level says what to do next (the tutorial's first fight is lost on purpose).
#pragma once

#include <cstdint>

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class UIGameOver : public Behaviour {
 public:
  static constexpr int32_t FIRST_LEVEL_WON = 40, FIRST_LEVEL_LOST = 14, SECOND_LEVEL = 40;
  static constexpr int32_t BONUS_FACTOR = 10;
  static constexpr int32_t VIDEO_COINS = 500;
  static constexpr const char* TUTORIAL_RETRY_TIP = "Tap Retry, then buy a second archer";
  static constexpr const char* RETRY_TIP = "Buy and merge units, then try again";

  static inline SceneSingleton<UIGameOver> Instance;

  float WaitSeconds = 0.5f;                               // not read
  Ref<GameObject> watchAd, freeGift, unlockItem, fbLike;  // offer boxes
  Ref<GameObject> nextButton, retryButton;
  Ref<Text> score;  // the coins won
  Ref<Text> level;
  Ref<GameObject> levelComplete, levelFailed, coinPanel;
  Ref<Text> failedTip;  // shown with levelFailed
  Ref<Text> levelCurrency;
  Ref<GameObject> glowImage, spinner, levelCompleteBonus;
  bool isAdShowAlreadyShowdInGameOver = false;  // not read

  void Awake() override;
  void Start() override;
  bool OnMessage(const std::string& message, const std::function<void(bool)>& isFinished) override;
  bool WantsUpdates() const override { return false; }

  void ShowGameOverMenu();
  // A rewarded video of the game-play placement for 500 coins.
  void GiveCoin();
  void GoNextLevel();
  void ResetAdservice() {}

  // The bonus rule for a won level L followed by level number N.
  static bool IsBonusLevel(int32_t L, int32_t N);
  static int32_t Saturated(int64_t amount);

 private:
  Routine Reveal();
};

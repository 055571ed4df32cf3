// A unit's damage intake and its life in the arena. A hit applies the attacker side's bonus (the
// player's units hit 10 % harder), the shield block, the bomb man's knock-back and fling, lowers the
// health, shows it on the health bar, kills the unit at zero, and for hits on opponents earns the
// level's coins (the killing hit earns none). A unit that leaves the arena falls out of it and dies.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"

class CommonView;

class HealthHandler : public Behaviour {
 public:
  static constexpr float PLAYER_BONUS = 0.1f;
  static constexpr float BLOCK_CHANCE_FROM = 0.93f;  // a shield blocks when the draw is at least this
  static constexpr float KNOCK_BACK_TIME = 0.5f;
  static constexpr float FLING_HEIGHT = 10.0f, FLING_TIME = 1.0f;
  static constexpr float OUT_OF_ARENA_DAMAGE = 1000.0f;

  Ref<CommonView> playerCommonView;

  // Takes the unit's full health.
  void Start() override;
  // A living unit outside the arena falls out of it and dies.
  void Update() override;
  // The damage intake: reduceBy is the weapon's damage, attackBy the attacking unit.
  void ReduceHealth(float reduceBy, CommonView* attackBy);
  float fullHealth() const { return tmpHealth; }
  int32_t lastHitCoins() const { return coinCal; }
  // The coins of one hit on an opponent at a level number: 2 below level 3, otherwise the damage chart's
  // entry for the level (its last from level 19) times the attacker's generation + 1, halved for an
  // archer.
  static int32_t CoinsOfHit(int32_t levelNo, const std::vector<int32_t>& baseDamageChart, const CommonView& attacker);

 private:
  void TakeFullHealth();
  void Fling(CommonView& victim, const CommonView& attacker);
  void KnockBack(CommonView& victim, const CommonView& attacker);
  void ShowHealth();

  float tmpHealth = 0;       // the full health
  TransformStamp insideAt_;  // when the unit was last seen inside the arena
  int32_t coinCal = 0;
  bool isBackMoveDone = true;
  float backForce = 0;
};

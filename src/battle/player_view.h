// A unit's targeting: the list of living enemies it may attack, nearest first.
#pragma once

#include "platform/core/engine.h"

class CommonView;

class PlayerView : public Behaviour {
 public:
  Ref<CommonView> playerCommonView;
  float tmpDist = -1;  // the best distance during a rebuild; -1 when idle

  // Rebuilds the unit's target list from the enemy army (the opponents for a player unit, the player's
  // army for an opponent): index 0 holds the nearest living enemy (on equal distance the one earlier in
  // the army), the other living enemies follow.
  // A new nearest enemy goes into the fight's trace.
  void UpdateOpponentList();
  bool WantsUpdates() const override { return false; }

 private:
  Ref<CommonView> traced_;  // the target last written into the trace
};

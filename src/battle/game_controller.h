// The game states of a battle visit: reset at the start, play, game over, revive and replay.
#pragma once

#include "platform/core/engine.h"

class GameController : public Behaviour {
 public:
  // DoReset, then single-finger input.
  void Start() override;
  bool WantsUpdates() const override { return false; }

  void DoReset();
  void DoPlay();
  void DoGameOver();
  void DoPause() {}
  void DoRevive();
  void DoReplay();
  void SetLastAdvShowTime();

 private:
  Routine GameOverRoutine();
};

// The merge-battle mode's game-state flags. They live for the whole process (scene loads keep them)
// and are all false at its start.
#pragma once

struct GlobalData {
  static inline bool isInGamePlay = false;  // a fight is on screen
  static inline bool isGameOver = false;    // the fight is decided; units stop acting
  static inline bool isInPause = false;
  // Written by the game states; nothing decides by them.
  static inline bool isToMove = false;
  static inline bool isMovedFirst = false;
  static inline bool isToSwitch = false;
  static inline bool isScoredFirst = false;
  static inline bool isToShowGameOverUI = false;
  static inline bool isInPurchasePage = false;

  // Back to the state of a fresh process (tests).
  static void Reset() {
    isInGamePlay = isGameOver = isInPause = false;
    isToMove = isMovedFirst = isToSwitch = isScoredFirst = isToShowGameOverUI = isInPurchasePage = false;
  }
};

// The score keeper: the current score (class-wide, kept across scenes in a run) and the best score,
// stored as an integer under "best_score_key". The battle pays in coins; the score operations are
// offered for buttons and animation events.
#pragma once

#include <functional>

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class ScoreManager : public Behaviour {
 public:
  static constexpr const char* BEST_SCORE_KEY = "best_score_key";

  static inline SceneSingleton<ScoreManager> Instance;
  static inline double score = 0;
  static inline int currentRuby = 0;
  static inline bool isCelebrated = false;
  static inline bool isShownInGameCelebration = false;

  Ref<GameObject> celebration;
  Ref<GameObject> rubyParent;  // hidden while the gift box is open
  Ref<Text> UIGamePlayRuby;
  Ref<GameObject> circle;

  void Awake() override { Instance.Register(this); }
  bool WantsUpdates() const override { return false; }

  static void ResetScore() { score = 0; }
  // Adds 10 (whatever s says) while the battle display's score label is on screen, and shows it there.
  static void IncreaseScore(double s);
  // A score above the stored best is stored (as an integer); one above 5 is also celebrated.
  static void SetBestScore(const std::function<void(bool)>& isToCelebrate);
  static int GetBestScore();
  // Plays the celebration clip and keeps isCelebrated set; the routine lasts 4 s.
  Routine BestScoreCelebration();
  void StopCelebration() {}
  void ShowBestScoreCelebration() {}
  void HideBestScoreCelebration() {}
  void SetScoreToGameOverUI() {}
};

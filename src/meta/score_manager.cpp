#include "meta/score_manager.h"

#include "meta/score_labels.h"
#include "meta/sound_manager.h"
#include "platform/core/player_prefs.h"

void ScoreManager::IncreaseScore(double) {
  if (!UIGamePlayScore::Instance) return;
  score += 10;
  UIGamePlayScore::UpdateCurrentScore(score);
}

void ScoreManager::SetBestScore(const std::function<void(bool)>& isToCelebrate) {
  if (score <= GetBestScore()) return;
  PlayerPrefs::SetInt(BEST_SCORE_KEY, static_cast<int>(score));
  if (score > 5 && isToCelebrate) isToCelebrate(true);
}

int ScoreManager::GetBestScore() { return PlayerPrefs::GetInt(BEST_SCORE_KEY); }

Routine ScoreManager::BestScoreCelebration() {
  isCelebrated = true;
  SoundManager::Play("celebrate");
  co_await WaitForSeconds(4.0f);
}

/*
 * Keeps the running score in a static and the best one in PlayerPrefs. SetBestScore compares the
 * two and hands a new best to SocialService before storing it.
 */
#include "meta/score_manager.h"

#include <algorithm>
#include <limits>

#include "meta/score_labels.h"
#include "meta/sound_manager.h"
#include "platform/core/player_prefs.h"
#include "meta/social_service.h"

void ScoreManager::IncreaseScore(double) {
  if (!UIGamePlayScore::Instance) return;
  score += 10;
  UIGamePlayScore::UpdateCurrentScore(score);
}

void ScoreManager::SetBestScore(const std::function<void(bool)>& isToCelebrate) {
  // A tie returns here as well: with 40 stored, another 40 is neither reported nor stored, while
  // 50 goes on.
  if (score <= GetBestScore()) return;
  SocialService::SetScore(static_cast<long long>(score));
  // Stored as an integer: a score past the int range is stored as its limit.
  PlayerPrefs::SetInt(BEST_SCORE_KEY, static_cast<int>(std::min<double>(score, std::numeric_limits<int>::max())));
  if (score > 5 && isToCelebrate) isToCelebrate(true);
}

int ScoreManager::GetBestScore() { return PlayerPrefs::GetInt(BEST_SCORE_KEY); }

Routine ScoreManager::BestScoreCelebration() {
  isCelebrated = true;
  SoundManager::Play("celebrate");
  co_await WaitForSeconds(4.0f);
}

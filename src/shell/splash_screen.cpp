/*
 * Runs the two splash screens, each a coroutine started from Start that fills a bar, waits and
 * loads the next scene. The second one first settles the 24-hour ad removal, comparing the game
 * data with the stored ad switch.
 */
#include "shell/splash_screen.h"

#include "ad_mediation/fennock_ads.h"
#include "platform/core/local_time.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "shell/game_data_manager.h"

using FennockStudio::FennockAds;
using FennockStudio::PlacementName;

void SplashScreen::Start() { StartCoroutine(Run()); }

Routine SplashScreen::Run() {
  Time::SetTimeScale(1.0f);
  Application::SetTargetFrameRate(60);
  if (fillbar) Tweens::DOFillAmount(*fillbar, 1.0f, startingDelay).SetEase(Ease::Linear);
  co_await WaitForSeconds(startingDelay);
  FennockAds::Instance()->ShowBanner(PlacementName::MainMenu);
  co_await WaitForSeconds(1.0f);
  SceneManager::LoadScene(nextSceneName);
  bool hasExtraScene2 = false;
  for (const auto& p : FennockAds::Instance()->placements)
    if (p.name == PlacementName::ExtraScene2) hasExtraScene2 = true;
  // The app-open ad is asked for only when no placement is named ExtraScene2.
  if (!hasExtraScene2) FennockAds::Instance()->ShowAppOpenAd();
}

void Splash::Start() { StartCoroutine(Run()); }

void Splash::EndExpiredAdRemoval() {
  GameDataManager& m = GameDataManager::Instance();
  GameData& gd = m.gameData;
  // Exactly 24 hours counts as over: a start 23.5 hours ago is still running, one 24.0 hours ago
  // is not.
  const bool running = gd.removeAds24Hrs && LocalTime::Now().HoursSince(gd.removeAds24HrsTimeStart) < 24.0;
  // The record decides. A purchase writes it first and the ad switch after it, and the end of a
  // removal the other way round, so a kill between the two leaves a switch that the record corrects.
  if (running != FennockAds::Stored24HrsRemoval()) {
    // A removal that simply ran out matches neither warning, because its record flag is still set
    // here.
    if (running)
      Debug::LogWarning("The 24-hour ad removal of the game data had no ad switch; it is switched on again");
    else if (!gd.removeAds24Hrs)
      Debug::LogWarning("The 24-hour ad switch had no removal in the game data; it is switched off");
    FennockAds::Store24HrsRemoval(running);
  }
  if (gd.removeAds24Hrs && !running) {
    gd.removeAds24Hrs = false;
    m.SaveProgress();
  }
}

Routine Splash::Run() {
  Application::SetTargetFrameRate(60);
  EndExpiredAdRemoval();
  if (fillImg) Tweens::DOFillAmount(*fillImg, 1.0f, 6.0f).SetEase(Ease::Linear);
  // Together with the next wait this makes 6 seconds, the time the bar takes to fill.
  co_await WaitForSeconds(5.0f);
  co_await WaitForSeconds(1.0f);
  SceneManager::LoadScene(nextSceneName);
}

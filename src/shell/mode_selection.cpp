#include "shell/mode_selection.h"

#include "ad_mediation/fennock_ads.h"
#include "platform/core/application.h"
#include "platform/core/time.h"

using FennockStudio::FennockAds;
using FennockStudio::PlacementName;

void LoadingOverlay::Begin() {
  Time::SetTimeScale(1.0f);
  if (loadingScreen) loadingScreen->SetActive(true);
  FennockAds::Instance()->ShowMREC(PlacementName::MainMenu);
  if (!loadingBarFg) return;
  Image* bar = loadingBarFg.get();
  Ref<Text> label = loadingPercentageText;
  Tweens::DOFillAmount(*bar, 1.0f, 5.0f).SetEase(Ease::Linear).OnUpdate([bar = Ref<Image>(bar), label] {
    if (bar && label) label->text = std::to_string(static_cast<int>(bar->fillAmount * 100.0f)) + "%";
  });
}

void ModeSelection::Awake() { FennockAds::Instance()->DestroyMREC(PlacementName::MainMenu); }

void ModeSelection::Play2DMergeGame() { StartCoroutine(LoadMode(FRUIT_DROP_SCENE)); }
void ModeSelection::Play3DMergeGame() { StartCoroutine(LoadMode(BATTLE_SCENE)); }

Routine ModeSelection::LoadMode(std::string sceneName) {
  overlay.Begin();
  co_await WaitForSeconds(3.0f);
  FennockAds::Instance()->ShowInterstitial(PlacementName::LevelSelection);
  co_await WaitForSeconds(0.5f);
  // The fruit board takes the loading screen's medium rectangle away itself; the battle has nothing
  // that would, and the rectangle would cover its grid for the whole visit.
  if (sceneName == BATTLE_SCENE) FennockAds::Instance()->DestroyMREC(PlacementName::MainMenu);
  SceneManager::LoadScene(sceneName);
}

void MainMenu::Awake() {
  FennockAds::Instance()->DestroyMREC(PlacementName::MainMenu);
  FennockAds::Instance()->LoadRewardedVideo();
}

void MainMenu::Play() { StartCoroutine(LoadMenu()); }

Routine MainMenu::LoadMenu() {
  overlay.Begin();
  co_await WaitForSeconds(3.0f);
  SceneManager::LoadSceneAsync(nextSceneName);
}

void MainMenu::RemoveAd() { FennockAds::Instance()->HideAllAds(); }
void MainMenu::MoreGames() { Application::OpenURL(moreGamesLink); }
void MainMenu::Rateus() { Application::OpenURL(RATE_US_LINK); }

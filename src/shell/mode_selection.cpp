#include "shell/mode_selection.h"

#include "ad_mediation/fennock_ads.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "shell/toaster.h"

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

void ModeSelection::Update() {
  // A full-screen ad has the foreground: the back key is its.
  if (Input::GetKeyDown(KeyCode::Escape) && !Engine::Get().ScreenCovered()) Back();
}

void ModeSelection::Back() {
  // A scene is on its way (a mode, or the menu's Play): nothing to ask.
  if (GameObject* loading = overlay.loadingScreen.get(); loading && loading->activeSelf()) return;
  Toaster* toaster = Toaster::Instance.get();
  if (!toaster) {
    Debug::LogWarning("No toaster to ask whether to leave");
    return;
  }
  if (toaster->IsDialogShown()) {
    toaster->CloseDialog();
    return;
  }
  Debug::Log("Back: leave the game?");
  toaster->ShowDialog(LEAVE_TITLE, LEAVE_TEXT, LEAVE_YES, true, LEAVE_NO, true, true, [] { Application::Quit(); });
}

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
void MainMenu::MoreGames() { OpenLink(moreGamesLink); }
void MainMenu::Rateus() { OpenLink(RATE_US_LINK); }

void MainMenu::OpenLink(const std::string& url) {
  if (Application::OpenURL(url)) return;
  Debug::Log("No browser for " + url);
  Toaster::Show(ToastType::WARNING, NO_BROWSER_TEXT, 2.0f);
}

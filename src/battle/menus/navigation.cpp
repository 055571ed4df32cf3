/*
 * Answers the Escape key and loads scenes, either at once or through a coroutine that fades in a
 * cover and fills a bar first. Start fades the cover out again when autoHideLoadingPanel is set;
 * otherwise EndLoad has to be called. isLoading goes up when a load is accepted and comes down at
 * the end of EndOfLoading.
 */
#include "battle/menus/navigation.h"

#include "battle/controller.h"
#include "battle/game_controller.h"
#include "battle/global_data.h"
#include "meta/incentive_pop_up.h"
#include "meta/messages.h"
#include "meta/pop_up.h"
#include "meta/ui.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "toolkit/actions.h"

void Navigation::Awake() { Instance.Register(this); }

void Navigation::Start() {
  if (autoHideLoadingPanel) EndLoad();
}

void Navigation::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Back();
}

void Navigation::Back() {
  if (PopUp* p = PopUp::Instance.get(); p && p->IsOpen()) {
    if (GlobalData::isInPause) {
      GlobalData::isInPause = false;
      Time::SetTimeScale(1.0f);
    }
    p->Close({});
    return;
  }
  if (IncentivePopUp* p = IncentivePopUp::Instance.get(); p && p->IsOpen()) {
    p->Close([](bool) {});
    return;
  }
  const UI* ui = UI::Instance.get();
  // The purchase page is recognised by object name alone, so its instance must keep the prefab's
  // name for this rule to match.
  if (ui && ui->currentActivePage && ui->currentActivePage->name() == ui->purchasePrefab.name()) {
    LoadScene(0, true);
    return;
  }
  // Pop-ups were dealt with above, so Back on an open one during a fight closes it and does not
  // ask for a pause.
  if (GlobalData::isInGamePlay) {
    if (GameController* gc = Controller::Game()) gc->DoPause();
    return;
  }
  if (PopUp* p = PopUp::Instance.get())
    p->Open("", Messages::are_you_sure_you_want_to_exit, Messages::yes, Messages::no, false,
            [](bool) { Application::Quit(); }, {});
}

void Navigation::LoadScene(int level, bool isToAnimate) {
  if (isLoading) return;
  // Raised before the paths split, so a second tap during the fade cannot start another load.
  isLoading = true;
  Debug::Log("Loading scene " + std::to_string(level));
  if (!isToAnimate) {
    SceneManager::LoadScene(level);
    return;
  }
  StartCoroutine(AnimatedLoad(level));
}

Routine Navigation::AnimatedLoad(int level) {
  // The cover is made transparent before its canvas is switched on; otherwise it could flash at
  // its old opacity.
  if (Image* cover = loadingScreen.get()) cover->color.a = 0;
  if (canvas) canvas->SetActive(true);
  if (Image* bar = loadingBarFg.get()) Tweens::DOFillAmount(*bar, 0.0f, 0.01f).SetEase(Ease::Linear);
  co_await Actions::FadeTo(loadingScreen.get(), 1.0f, loadingTime);
  if (Image* bar = loadingBarFg.get()) Tweens::DOFillAmount(*bar, 1.0f, 3.0f).SetEase(Ease::Linear);
  co_await WaitForSeconds(2.0f);
  SceneManager::LoadScene(level);
}

void Navigation::EndLoad() { StartCoroutine(EndOfLoading()); }

Routine Navigation::EndOfLoading() {
  co_await Actions::FadeTo(loadingScreen.get(), 0.0f, loadingTime);
  // Switched off only after the fade, which would not be seen on an inactive canvas.
  if (canvas) canvas->SetActive(false);
  isLoading = false;
}

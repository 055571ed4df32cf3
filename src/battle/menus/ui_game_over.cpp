/*
 * Settles a finished level. Start switches the global flags from fight to game over and hides the
 * result widgets; Reveal then shows the result after 0.3 s and the next button 1.7 s later.
 * ShowGameOverMenu takes the level number, the result and the coin counter from LevelController,
 * pays the coins through StoreManager and writes the total back to the counter. It pays on every
 * call, so it must run once per finished level.
 */
#include "battle/menus/ui_game_over.h"

#include <limits>

#include "ad_mediation/fennock_ads.h"
#include "battle/controller.h"
#include "battle/global_data.h"
#include "battle/level_controller.h"
#include "battle/menus/navigation.h"
#include "meta/incentive_pop_up.h"
#include "meta/messages.h"
#include "meta/pop_up.h"
#include "meta/score_labels.h"
#include "meta/store_manager.h"
#include "meta/ui_page.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/scene.h"
#include "toolkit/screen_helpers.h"
#include "meta/score_manager.h"

using FennockStudio::FennockAds;
using FennockStudio::PlacementName;

namespace {
constexpr const char* COINS = StoreManager::DEFAULT_VIRTUAL_CURENCY;
}

int32_t UIGameOver::Saturated(int64_t amount) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool UIGameOver::IsBonusLevel(int32_t L, int32_t N) {
  // The divisor depends on N, not L. Winning level 5 gives N = 6 and d = 3, and 5 % 3 = 2 means no
  // bonus; winning level 6 gives N = 7, the same d and no remainder, so the bonus is paid.
  const int32_t d = N < 5 ? 5 : N <= 11 ? 3 : 2;
  return L == 2 || L % d == 0;
}

void UIGameOver::Awake() { Instance.Register(this); }

bool UIGameOver::OnMessage(const std::string& message, const std::function<void(bool)>& isFinished) {
  return UIPage::AnswerAtOnce(message, isFinished);
}

void UIGameOver::Start() {
  GlobalData::isInGamePlay = false;
  for (const Ref<GameObject>& g : {spinner, levelCompleteBonus, coinPanel, glowImage}) ShowObject(g, false);
  GlobalData::isGameOver = true;
  // This is the balance before the level's coins, which ShowGameOverMenu pays later.
  const int balance = StoreManager::GetBalance(COINS);
  UIGamePlayCurrency::UpdateCurrency(balance);
  UIPurchasePageCurrency::UpdateCurrency(balance);
  for (const Ref<GameObject>& g : {nextButton, levelComplete, levelFailed}) ShowObject(g, false);
  StartCoroutine(Reveal());
}

Routine UIGameOver::Reveal() {
  co_await WaitForSeconds(0.3f);
  ShowGameOverMenu();
  co_await WaitForSeconds(1.7f);
  ShowObject(nextButton, true);
}

void UIGameOver::ShowGameOverMenu() {
  LevelController* lc = Controller::Level();
  if (!lc) return;
  ShowObject(coinPanel, true);
  GlobalData::isToShowGameOverUI = true;
  const int32_t L = lc->lastLevelIndexWas;
  const bool success = lc->isSuccess;
  // C is a reference, so assigning it changes the controller's own counter. A is a copy that keeps
  // the base payment when C is later multiplied.
  int32_t& C = lc->currentLevelCoinCounter;
  int32_t A = C;
  if (L == 1)
    C = A = success ? FIRST_LEVEL_WON : FIRST_LEVEL_LOST;
  else if (L == 2)
    C = A = SECOND_LEVEL;
  if (score) score->text = "+" + (L >= 3 && C > 1000 ? InThousands(C) : std::to_string(A));
  if (level) level->text = "LEVEL " + std::to_string(L);
  StoreManager::GiveProduct(COINS, A);
  ScoreManager::SetBestScore({});
  Debug::Log("Level " + std::to_string(L) + (success ? " won" : " lost") + ": +" + std::to_string(A) + " coins");

  if (success) {
    ShowObject(levelComplete, true);
    if (C > 0) ShowObject(spinner, true);
    ShowObject(glowImage, true);
    // A win without a bonus asks for its interstitial here and returns. A bonus win and a loss
    // both reach the call at the end, so each result asks exactly once.
    if (!IsBonusLevel(L, lc->GetCurrentLevelNo())) {
      FennockAds::Instance()->ShowInterstitial(PlacementName::Gameplay);
      return;
    }
    ShowObject(levelCompleteBonus, true);
    // Multiplied in 64 bits and then clamped: 300,000,000 coins would give 3,000,000,000, which is
    // above the int32_t maximum of 2,147,483,647.
    const int32_t B = Saturated(static_cast<int64_t>(C) * BONUS_FACTOR);
    if (score) score->text = "+" + (L != 2 && B > 1000 ? InThousands(B) : std::to_string(B));
    // The base amount is already paid, so only the other nine parts are due. On level 2 that is 40
    // before and 360 now, matching the "+400" on the label.
    StoreManager::GiveProduct(COINS, Saturated(static_cast<int64_t>(C) * (BONUS_FACTOR - 1)));
    Debug::Log("Level complete bonus: " + std::to_string(B) + " coins in all");
    // Comes last because both amounts above are worked out from the base value in C.
    C = B;
  } else {
    ShowObject(levelFailed, true);
    // The first fight of the tutorial is lost with the starting army alone; its next lesson buys another.
    const bool firstFight = PlayerPrefs::GetInt(LevelController::LEVEL_TUTORIAL_KEY) == 2;
    if (failedTip) failedTip->text = firstFight ? TUTORIAL_RETRY_TIP : RETRY_TIP;
    if (C > 0) ShowObject(spinner, true);
    ShowObject(glowImage, false);
  }
  FennockAds::Instance()->ShowInterstitial(PlacementName::Gameplay);
}

void UIGameOver::GiveCoin() {
  FennockAds* ads = FennockAds::Instance();
  // Checked first so that the player gets a notice when no video is ready; the coins are paid only
  // from the video's callback.
  if (!ads->IsRewardedVideoLoaded(PlacementName::Gameplay)) {
    if (PopUp* p = PopUp::Instance.get()) p->OpenNotice(Messages::ad_not_available, Messages::ad_not_available_button);
    return;
  }
  ads->ShowRewardedVideo(PlacementName::Gameplay, [] {
    StoreManager::GiveProduct(COINS, VIDEO_COINS);
    if (IncentivePopUp* p = IncentivePopUp::Instance.get())
      p->Open(std::to_string(VIDEO_COINS) + " COINS!", Messages::ok, false, [](bool) {});
  });
}

void UIGameOver::GoNextLevel() {
  FennockAds::Instance()->ShowMREC(PlacementName::MainMenu);
  // Loads the active scene again. Which level it then builds is decided by LevelController's
  // index, not by this call.
  if (Navigation* nav = Navigation::Instance.get()) nav->LoadScene(SceneManager::GetActiveScene().buildIndex(), true);
}

/*
 * Turns button presses into calls on the battle's controllers, pages and services, which are
 * looked up at the moment of the press. Scene loads go through Navigation, and coin gifts through
 * GrantWithNotice, which pays and then announces the amount. Rewards tied to a video are given in
 * the video's callback and not in the handler itself.
 */
#include "battle/menus/ui_button.h"

#include "ad_mediation/fennock_ads.h"
#include "battle/controller.h"
#include "battle/game_controller.h"
#include "battle/global_data.h"
#include "battle/menus/incentive_service.h"
#include "battle/menus/navigation.h"
#include "battle/menus/ui_game_over.h"
#include "battle/menus/ui_menu.h"
#include "battle/player_controller.h"
#include "meta/incentive_pop_up.h"
#include "meta/messages.h"
#include "meta/sound_manager.h"
#include "meta/store_manager.h"
#include "meta/ui.h"
#include "meta/ui_purchase.h"
#include "meta/ui_sound.h"
#include "platform/core/application.h"
#include "platform/storage/settings.h"
#include "toolkit/screen_helpers.h"
#include "meta/social_service.h"

using FennockStudio::FennockAds;

namespace {
void Click() { SoundManager::Play("button"); }
// Pays before looking for the pop-up, so the coins arrive even when there is no notice to show.
void GrantWithNotice(int coins) {
  StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY, coins);
  if (IncentivePopUp* p = IncentivePopUp::Instance.get())
    p->Open(UIButton::CoinsNotice(coins), Messages::ok, false, [](bool) {});
}
// Navigation drops the request while another load runs, so repeated taps are harmless.
void LoadAnimated(int buildIndex) {
  if (Navigation* nav = Navigation::Instance.get()) nav->LoadScene(buildIndex, true);
}
}  // namespace

void UIButton::AddUnit(UnitInfo* unitInfo) {
  if (PlayerController* pc = Controller::Player()) pc->PurchaseThisUnit(unitInfo);
}

void UIButton::Achievements() {
  Click();
  SocialService::ShowAchievement();
}
void UIButton::Leaderboard() {
  Click();
  SocialService::ShowLeaderBoard();
}
void UIButton::Share() {
  Click();
  if (SocialService* s = SocialService::Instance.get()) s->Share(true);
}

// Takes the same path as the Escape key, so both follow one set of rules.
void UIButton::Back() {
  if (Navigation* nav = Navigation::Instance.get()) nav->Back();
}

void UIButton::CloseSettingsButton() {
  if (UIMenu* m = UIMenu::Instance.get()) m->CloseSettingsButton();
}

void UIButton::DeactiveButton(GameObject* g) {
  if (g) g->SetActive(false);
}

void UIButton::DisableButton(Button* b) {
  if (b) b->gameObject()->SetActive(false);
}

void UIButton::Home() { LoadAnimated(1); }

void UIButton::Like() {
  Click();
  Application::OpenURL(AppSettings::Get(SOCIAL_PAGE_SETTING, "https://www.facebook.com/fennockstudio"));
}

void UIButton::More() { Click(); }
void UIButton::Rank() { Click(); }
void UIButton::Rate() { Click(); }
void UIButton::OpenFreeGiftPanel() { Click(); }
void UIButton::OpenCharacterGiftPanel() { Click(); }
void UIButton::PlayButtonSound() { Click(); }

void UIButton::NextLevel() {
  if (UIGameOver* page = UIGameOver::Instance.get()) page->GoNextLevel();
}

void UIButton::Play() {
  // UIGamePlay::Start raises the first flag and UIGameOver::Start the second, so these two cover a
  // fight and its result page. The purchase page blocks play for as long as its instance is
  // registered.
  if (GlobalData::isInGamePlay || GlobalData::isGameOver || UIPurchase::Instance) return;
  if (GameController* gc = Controller::Game()) gc->DoPlay();
}

void UIButton::PurchaseCoin(int coins) {
  // The size becomes the end of the product id, 5000 giving "coin_pack_5000", so other amounts are
  // stopped before they form an unknown id.
  if (coins == 1000 || coins == 5000 || coins == 10000)
    StoreManager::Buy("com.tarvosi.skarnveld.coin_pack_" + std::to_string(coins));
}

void UIButton::Purchase() {
  // Raised before Show, so code that runs while the page is being built already sees it.
  GlobalData::isInPurchasePage = true;
  if (UI* ui = UI::Instance.get()) ui->Show(ui->purchasePrefab, true, true);
}

void UIButton::PurchasePopUp() {
  if (IncentivePopUp* p = IncentivePopUp::Instance.get()) p->OpenCoinPopUp();
}

void UIButton::RemoveAd() { StoreManager::BuyRemoveAd(); }

void UIButton::RestorePurchase() {
  Click();
  StoreManager::Restore();
}

void UIButton::Revive() {
  if (GameController* gc = Controller::Game()) gc->DoRevive();
}

void UIButton::Replay() {
  if (GameController* gc = Controller::Game()) gc->DoReplay();
}

void UIButton::Skip() {
  // Leads to the same DoRevive as the Revive button, but only from the video's callback. The
  // lambda captures nothing and looks the controller up when it runs, because the controller may
  // be gone by then.
  FennockAds::Instance()->ShowRewardedVideo(0, [] {
    if (GameController* gc = Controller::Game()) gc->DoRevive();
  });
}

void UIButton::Settings() {
  if (UIMenu* m = UIMenu::Instance.get()) m->OpenSettingsButton();
  Click();
}

void UIButton::ShowHome() {
  if (UIMenu* m = UIMenu::Instance.get()) m->ShowHome();
}

void UIButton::ToggleSound() {
  if (SoundManager* sm = SoundManager::Instance.get())
    sm->ToggleSound([](bool isSoundOn) {
      UISound::UpdateSoundIcon(isSoundOn);
      Click();
    });
}

void UIButton::WatchAd() {
  Click();
  // The box is hidden before the video is requested, so the same offer cannot be tapped twice. The
  // coins depend on the callback alone.
  if (UIGameOver* page = UIGameOver::Instance.get()) ShowObject(page->watchAd, false);
  FennockAds::Instance()->ShowRewardedVideo(0, [] { GrantWithNotice(REWARD_COINS); });
}

void UIButton::GiveCoin() { GrantWithNotice(REWARD_COINS); }

void UIButton::FreeGift() {
  GrantWithNotice(FREE_GIFT_COINS);
  // Renewing the stamp restarts the wait: a gift taken at 10:00 is due again from 16:00. The flag
  // set next makes IsToShowFirstTimeOffer answer false from now on.
  IncentiveService::SaveCurrentTime(IncentiveService::DAILY_OFFER_TIME);
  IncentiveService::SetFlagToFirstTimeOffer();
  SoundManager::Play("unlock");
  if (UIGameOver* page = UIGameOver::Instance.get()) ShowObject(page->freeGift, false);
}

void UIButton::CardCollectionButton() { OpenCardBox(true); }

void UIButton::OpenCardBox(bool isThisArchar) {
  if (UI* ui = UI::Instance.get()) ui->OpenCardBox(isThisArchar);
}

void UIButton::MergePannelGetItButton() {
  if (UI* ui = UI::Instance.get()) ui->HideMergePannel();
}

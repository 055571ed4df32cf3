/*
 * Prices a unit card, picks its face and grants the unit of a rewarded video. UpdatePrice turns
 * the kind's store balance and price step into price, then compares that with the coins to set the
 * button, sprites and text. GetUnitFree is the video path: it hands GrantRewardedUnit to the ad as
 * a callback, which touches no card member because it runs later.
 */
#include "battle/unit_info.h"

#include <algorithm>
#include <limits>

#include "ad_mediation/fennock_ads.h"
#include "battle/controller.h"
#include "battle/grid_view.h"
#include "battle/level_controller.h"
#include "battle/level_view.h"
#include "battle/marge_controller.h"
#include "battle/menus/ui_menu.h"
#include "battle/player_controller.h"
#include "meta/messages.h"
#include "meta/pop_up.h"
#include "meta/store_manager.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"

// Division drops the remainder: 10000 stays "10000", while 10001 and 10999 both show as "10K".
std::string UnitInfo::ShortPrice(int32_t p) { return p > 10000 ? std::to_string(p / 1000) + "K" : std::to_string(p); }

void UnitInfo::InitializeUnit() {
  if (StoreManager::IsPurchased(unitID)) {
    gameObject()->SetActive(true);
    UpdatePrice();
  } else {
    gameObject()->SetActive(false);
  }
}

int32_t UnitInfo::GetBasePrice() const {
  const LevelController* lc = Controller::Level();
  return lc ? LevelController::ChartEntry(lc->unitBasePriceChart, lc->GetCurrentLevelNo()) : -1;
}

void UnitInfo::UpdatePrice() {
  const LevelController* lc = Controller::Level();
  const MargeController* mc = Controller::Marge();
  const int32_t n = lc ? lc->GetCurrentLevelNo() : 0;
  // A balance of 0, 1 or 2 gives m = 1; a balance of 4 with a step of 500 gives 3 × 500 = 1500.
  const int32_t m = std::max(StoreManager::GetBalance(unitID) - 1, 1);
  const int32_t step = mc ? mc->GetUnitPriceIncrementDelta(unitID) : -1;
  const int32_t base = GetBasePrice();
  // The base price serves only as a check that the chart has an entry; its value does not enter
  // the price. On failure price keeps its former value, and the coin comparison below still runs
  // with it.
  if (base == -1 || step == -1) {
    Debug::LogError("got NO ITEM " + std::to_string(step) + "  " + std::to_string(base) + " id " + unitID);
  } else {
    // The product is formed in 64 bits and capped at the int32_t maximum, so a large counter
    // cannot wrap it to a negative price.
    const int64_t p = static_cast<int64_t>(m) * step;
    price = static_cast<int32_t>(std::min<int64_t>(p, std::numeric_limits<int32_t>::max()));
    Debug::Log("dataAbout Unit " + unitID + " purchase time " + std::to_string(m));
    if (priceText) priceText->text = ShortPrice(price);
  }
  const int32_t coins = StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
  const bool late = n >= FREE_FROM_LEVEL;
  if (coins < price) {
    if (!late) {
      if (itemButton) itemButton->interactable = false;
    } else {
      if (buttonBg) buttonBg->sprite = adsSprite;
      if (typeLogo) typeLogo->sprite = adIcon;
      if (priceText) priceText->text = "FREE";
    }
  } else {
    if (itemButton) itemButton->interactable = true;
    if (late) {
      if (buttonBg) buttonBg->sprite = buySprite;
      if (typeLogo) typeLogo->sprite = coinIcon;
      if (priceText) priceText->text = ShortPrice(price);
    }
  }
}

void UnitInfo::CheckForTutorial() {
  if (PlayerPrefs::GetInt(LevelController::LEVEL_TUTORIAL_KEY) == 2 && unitID == "archar") {
    // UpdatePrice writes both price and text, so this override holds only until its next
    // successful run.
    price = 2;
    if (priceText) priceText->text = "2";
  }
}

void UnitInfo::GetUnitFree(GridView* gridV) {
  FennockStudio::FennockAds* ads = FennockStudio::FennockAds::Instance();
  if (ads && ads->IsRewardedVideoLoaded(REWARDED_PLACEMENT_INDEX)) {
    // Captures copies of the id and the cell reference rather than this, so the callback does not
    // need the card to exist when the video ends.
    ads->ShowRewardedVideo(REWARDED_PLACEMENT_INDEX,
                           [id = unitID, cell = Ref<GridView>(gridV)] { GrantRewardedUnit(id, cell); });
    return;
  }
  if (PopUp* popUp = PopUp::Instance.get())
    popUp->OpenNotice(Messages::ad_not_available, Messages::ad_not_available_button);
}

// The reward comes after the video, when the scene may have changed under it: the chosen cell may be
// gone (a reloaded level) or taken meanwhile. Then the unit goes to the first free cell of the level
// now shown; with none, nothing is granted.
void UnitInfo::GrantRewardedUnit(const std::string& unitId, const Ref<GridView>& cell) {
  GridView* target = cell.get();
  if (!target || !target->IsFree() || target->IsDestroying()) {
    const LevelController* lc = Controller::Level();
    const LevelView* lv = lc ? lc->currentLevelView.get() : nullptr;
    target = lv ? lv->GetAnEmptyGrid() : nullptr;
  }
  PlayerController* pc = Controller::Player();
  // Checked before GiveProduct, so that nothing is booked in the store without a cell to place the
  // unit in.
  if (!target || !pc) {
    Debug::LogWarning("The rewarded " + unitId + " has no free cell; nothing is granted");
    return;
  }
  StoreManager::GiveProduct(unitId, 1);
  pc->SpawnUnitInPlayerGrid(target, unitId, 0, true);
  if (UIMenu* menu = UIMenu::Instance.get()) menu->UpdateAllUnityPrice();
}

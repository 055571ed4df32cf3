/*
 * Runs the purchase page's two carousels and reacts when an item cannot be paid for. Start
 * refreshes both currency displays, moves each carousel to its stored selection and then hooks
 * OnSelect. An item that snaps into place goes through OnCarouselSelect to the PurchaseManager if
 * it is owned. The manager's OnSelectItem event reaches this page while it is enabled and leads to
 * NotEnoughVC when the currency falls short.
 */
#include "meta/ui_purchase.h"

#include "meta/analytics_service.h"
#include "meta/incentive_pop_up.h"
#include "meta/purchase_manager.h"
#include "meta/score_labels.h"
#include "meta/sound_manager.h"
#include "meta/store_manager.h"
#include "meta/ui_page.h"
#include "platform/core/player_prefs.h"

void UIPurchase::Awake() { Instance.Register(this); }

void UIPurchase::Start() {
  const int balance = StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
  UIGamePlayCurrency::UpdateCurrency(balance);
  UIPurchasePageCurrency::UpdateCurrency(balance);
  for (const Ref<ScrollSnapLayoutGroup>& group : {playerGroup, stickGroup}) {
    ScrollSnapLayoutGroup* g = group.get();
    if (!g) continue;
    ScrollToSelection(*g);
    g->gameObject()->SetActive(true);
    // The callback is kept by the carousel, which may outlast this page, so it holds a Ref and not
    // a bare this.
    g->OnSelect = [self = Ref<UIPurchase>(this)](GameObject* item) {
      if (UIPurchase* p = self.get()) p->OnCarouselSelect(item);
    };
  }
}

void UIPurchase::ScrollToSelection(ScrollSnapLayoutGroup& group) {
  const ItemInfo* first = nullptr;
  for (const Ref<GameObject>& item : group.items)
    if ((first = item ? item->GetComponent<ItemInfo>() : nullptr)) break;
  if (!first) return;
  // The first item found supplies the key for its whole group; the stored value is compared with
  // object names, not with item ids.
  const std::string selected = PlayerPrefs::GetString(first->key);
  for (const Ref<GameObject>& item : group.items)
    if (item && item->name() == selected) {
      group.MoveTo(item.get());
      return;
    }
}

void UIPurchase::OnCarouselSelect(GameObject* item) {
  ItemInfo* info = item ? item->GetComponent<ItemInfo>() : nullptr;
  if (info && StoreManager::IsPurchased(info->ItemId()))
    if (PurchaseManager* pm = PurchaseManager::Instance.get()) pm->Select(info, true);
}

void UIPurchase::OnEnable() {
  AnalyticsService::Report(AnalyticsService::PURCHASE_SCENE);
  // The handler captures this, so OnDisable must drop it with the token kept here.
  selectToken_ = PurchaseManager::OnSelectItem.Subscribe(
      [this](ItemInfo* info, bool notEnough) { OnSelectItem(info, notEnough); }, Id());
}

void UIPurchase::OnDisable() {
  PurchaseManager::OnSelectItem.Unsubscribe(selectToken_);
  selectToken_ = 0;
}

void UIPurchase::OnDestroy() {
  for (const Ref<ScrollSnapLayoutGroup>& group : {playerGroup, stickGroup})
    if (group) group->OnSelect = nullptr;
}

bool UIPurchase::OnMessage(const std::string& message, const std::function<void(bool)>& isFinished) {
  return UIPage::AnswerAtOnce(message, isFinished);
}

void UIPurchase::OnSelectItem(ItemInfo*, bool notEnoughCurrency) {
  if (notEnoughCurrency) NotEnoughVC();
}

void UIPurchase::NotEnoughVC() {
  if (IncentivePopUp* p = IncentivePopUp::Instance.get()) p->OpenCoinPopUp();
  // Two shakes at once would both drive the same x, so the running one is stopped first.
  if (notEnoughCurrencySequence.IsPlaying()) notEnoughCurrencySequence.Kill();
  if (GameObject* root = coinRoot.get()) {
    Transform& t = root->transform();
    // The shake takes 0.3 s and ends at local x 0, which must therefore be the display's resting
    // place.
    notEnoughCurrencySequence = DOTween::NewSequence();
    notEnoughCurrencySequence.Append(Tweens::DOLocalMoveX(t, -9, 0.1f))
        .Append(Tweens::DOLocalMoveX(t, 9, 0.1f))
        .Append(Tweens::DOLocalMoveX(t, 0, 0.1f));
  }
  SoundManager::Play("notEnoughVC");
}

/*
 * Joins three stores of state: StoreManager holds ownership and balance, PlayerPrefs holds the
 * selected id under each category key, and the scene holds the lock overlays. Select ties them
 * together by checking ownership, perhaps buying, then updating overlay and preference before it
 * raises OnSelectItem. Purchase events only refresh the coin labels. Subscriptions last from
 * OnEnable to OnDisable.
 */
#include "meta/purchase_manager.h"

#include "meta/score_labels.h"
#include "meta/sound_manager.h"
#include "meta/store_manager.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/random.h"

void PurchaseManager::Awake() { Instance.Register(this); }

void PurchaseManager::OnEnable() {
  readyToken_ = StoreManager::OnStoreInitialized.Subscribe([this] { OnStoreInitialized(); }, Id());
  // No platform store ever reports being ready here, and a balance changed by a purchase would stay
  // stale on the coin labels: the purchase handler listens from the start.
  ListenToPurchases();
}

void PurchaseManager::ListenToPurchases() {
  // Dropping the previous subscription first keeps a single one, although both OnEnable and
  // OnStoreInitialized call this; otherwise each purchase would be handled twice.
  StoreManager::OnPurchaseComplete.Unsubscribe(purchaseToken_);
  purchaseToken_ = StoreManager::OnPurchaseComplete.Subscribe(
      [this](const std::string& id, bool success) { OnPurchaseComplete(id, success); }, Id());
}

void PurchaseManager::OnDisable() {
  StoreManager::OnStoreInitialized.Unsubscribe(readyToken_);
  StoreManager::OnPurchaseComplete.Unsubscribe(purchaseToken_);
  readyToken_ = purchaseToken_ = 0;
}

void PurchaseManager::Start() {
  if (!StoreManager::IsPurchased("char0")) StoreManager::GiveProduct("char0", 1);
  // The default stick is otherwise granted only when a platform store reports being ready, which
  // none does here: without it the free stick stayed locked for a player under 100 coins.
  if (!StoreManager::IsPurchased("stick0")) StoreManager::GiveProduct("stick0", 1);
}

void PurchaseManager::OnStoreInitialized() {
  ListenToPurchases();
  if (!StoreManager::IsPurchased("char0")) StoreManager::GiveProduct("char0", 1);
  if (!StoreManager::IsPurchased("stick0")) StoreManager::GiveProduct("stick0", 1);
  Debug::Log("OnStoreInitialized");
}

// The id and the result are ignored: the balance is read afresh, so the labels are right after a
// failed purchase too.
void PurchaseManager::OnPurchaseComplete(const std::string&, bool) {
  const int balance = StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
  UIGamePlayCurrency::UpdateCurrency(balance);
  UIPurchasePageCurrency::UpdateCurrency(balance);
}

void PurchaseManager::Lock(ItemInfo* info) {
  if (info && info->locker) info->locker->SetActive(true);
}

void PurchaseManager::Unlock(ItemInfo* info) {
  if (info && info->locker) info->locker->SetActive(false);
}

// An owned item is selected at once. An unowned one is bought only from 100 coins up, and the
// event's second argument is true when it could not be had. With 120 coins and a price of 150, the
// threshold is passed, but if Buy leaves the item unowned the call ends with OnSelectItem(info,
// true).
void PurchaseManager::Select(ItemInfo* info, bool ignoreBuying) {
  if (!info) return;
  const std::string id = info->ItemId();
  if (StoreManager::IsPurchased(id)) {
    Unlock(info);
    SetLastSelectedItem(info);
    OnSelectItem.Invoke(info, false);
    return;
  }
  // Leaves without raising the event, so listeners hear nothing of an unowned item in this mode.
  if (ignoreBuying) return;
  if (StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY) >= SELECT_BUY_THRESHOLD) {
    // Ownership is read right after this call, so only a purchase that takes effect before Buy
    // returns counts here.
    StoreManager::Buy(id);
    // The threshold is not the item's price: only an item the purchase really made ours is unlocked.
    if (StoreManager::IsPurchased(id)) {
      Unlock(info);
      SetLastSelectedItem(info);
      if (SoundManager* sm = SoundManager::Instance.get()) sm->PlaySound(sm->celebrate, 0, 0, 1, 1);
      OnSelectItem.Invoke(info, false);
      return;
    }
  }
  OnSelectItem.Invoke(info, true);
}

// Null entries and objects without an ItemInfo are skipped, so a mixed list may be passed.
void PurchaseManager::CheckLockUnlock(const std::vector<GameObject*>& items) {
  for (GameObject* obj : items) {
    ItemInfo* info = obj ? obj->GetComponent<ItemInfo>() : nullptr;
    if (!info) continue;
    if (StoreManager::IsPurchased(info->ItemId()))
      Unlock(info);
    else
      Lock(info);
  }
}

void PurchaseManager::SetLastSelectedItem(ItemInfo* info) {
  if (!info) return;
  // Saved under the item's own key, so a selection replaces the earlier one of its category and
  // leaves other categories alone.
  PlayerPrefs::SetString(info->key, info->ItemId());
  Debug::Log(info->key + " item name " + info->ItemId());
}

// Unlike GetCurrentItemId, this does not store the default it falls back to.
std::string PurchaseManager::GetLastSelectedItem(const std::string& key, const std::string& defaultItem) {
  const std::string stored = PlayerPrefs::GetString(key);
  return stored.empty() ? defaultItem : stored;
}

ItemInfo* PurchaseManager::GetLastSelectedItem(const std::vector<ItemInfo*>& infos, const std::string& key) {
  if (infos.empty()) return nullptr;
  const std::string stored = PlayerPrefs::GetString(key);
  for (ItemInfo* info : infos)
    if (info && info->ItemId() == stored) return info;
  // Also reached when nothing is stored or the stored item is not in the list; the preference
  // itself is not changed.
  return infos.front();
}

std::string PurchaseManager::GetCurrentItemId(const std::string& key, const std::string& defaultItem) {
  const std::string stored = PlayerPrefs::GetString(key);
  Debug::Log("ITEM ID " + stored);
  if (!stored.empty()) return stored;
  // Storing the default makes later reads of this key find it, also through the methods that only
  // read.
  PlayerPrefs::SetString(key, defaultItem);
  return defaultItem;
}

Template PurchaseManager::GetCurrentItemInfo(const std::string& path, const std::string& key,
                                             const std::string& defaultItem) {
  const std::string stored = PlayerPrefs::GetString(key);
  Debug::Log("ITEM ID " + stored);
  const std::string id = stored.empty() ? defaultItem : stored;
  Debug::Log(id);
  // The two parts are joined as they are, so path must bring its own separator: "items/" and
  // "stick0" give "items/stick0".
  return Resources::LoadTemplate(path + id);
}

Template PurchaseManager::GetItemInfo(const std::string& path, const std::string& itemId, const std::string&) {
  return Resources::LoadTemplate(path + itemId);
}

std::optional<Texture2D> PurchaseManager::GetTextureFromResource(const std::string& path, const std::string&,
                                                                 const std::string& itemId) {
  return Resources::LoadTexture(path + itemId);
}

// Compares the balance with the threshold, not with any price, so true does not promise that
// UnlockRandomCharacter will succeed.
bool PurchaseManager::IsCharacterAvailable() {
  if (StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY) < SELECT_BUY_THRESHOLD) return false;
  StoreManager* store = StoreManager::instance.get();
  if (!store) return false;
  for (const NonConsumableProduct& p : store->nonConsumableProducts)
    if (!StoreManager::IsPurchased(p.id)) return true;
  return false;
}

Template PurchaseManager::UnlockRandomCharacter(const std::string& path, const std::string&) {
  // The list is a member kept between calls; clearing it drops ids that have been bought since the
  // last draw.
  notPurchasedItemList.clear();
  if (StoreManager* store = StoreManager::instance.get())
    for (const NonConsumableProduct& p : store->nonConsumableProducts)
      if (!StoreManager::IsPurchased(p.id)) notPurchasedItemList.push_back(p.id);
  if (notPurchasedItemList.empty()) {
    Debug::LogWarning("No item left to unlock");
    return {};
  }
  // The empty case has returned above, so there is an index to draw; with three ids it must be 0,
  // 1 or 2.
  const std::string id =
      notPurchasedItemList[static_cast<size_t>(Random::Range(0, static_cast<int>(notPurchasedItemList.size())))];
  StoreManager::Buy(id);
  Debug::Log(id);
  // The coin threshold is not the price: an item the purchase did not make ours is not handed out.
  if (!StoreManager::IsPurchased(id)) return {};
  return Resources::LoadTemplate(path + id);
}

void PurchaseManager::RestorePurchase() { StoreManager::Restore(); }

void PurchaseManager::RemoveAd() { StoreManager::BuyRemoveAd(); }

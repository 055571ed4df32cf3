// Collectible items bought with the battle coins: selecting or buying an item, its lock overlay, the
// selected item of each category, loading item templates and textures by resource path, and the
// random unlock.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/scene_singleton.h"
#include "meta/item_info.h"
#include "platform/core/static_event.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"

class PurchaseManager : public Behaviour {
 public:
  static constexpr const char* last_player_saved = "last_player_saved_";
  // The coins an unowned item needs before Select tries to buy it.
  static constexpr int SELECT_BUY_THRESHOLD = 100;

  // The first one created; a later one does not replace it while it lives.
  static inline SceneSingleton<PurchaseManager> Instance;
  // (item, notEnoughCurrency).
  static inline StaticEvent<ItemInfo*, bool> OnSelectItem;

  std::vector<std::string> notPurchasedItemList;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  bool WantsUpdates() const override { return false; }

  // Selects an owned item; buys and selects an unowned one when coins allow and ignoreBuying is false.
  void Select(ItemInfo* info, bool ignoreBuying);
  // Locks every listed item that is not owned and unlocks the others.
  void CheckLockUnlock(const std::vector<GameObject*>& items);
  void SetLastSelectedItem(ItemInfo* info);
  std::string GetLastSelectedItem(const std::string& key, const std::string& defaultItem);
  // The item whose name is stored under key; the first item when none matches (nullptr when empty).
  ItemInfo* GetLastSelectedItem(const std::vector<ItemInfo*>& infos, const std::string& key);
  // The id stored under key; stores and returns defaultItem when nothing is stored.
  std::string GetCurrentItemId(const std::string& key, const std::string& defaultItem);
  // The item template at path + (the id stored under key, or defaultItem).
  Template GetCurrentItemInfo(const std::string& path, const std::string& key, const std::string& defaultItem);
  // The item template at path + itemId; an invalid template when missing or not a template.
  Template GetItemInfo(const std::string& path, const std::string& itemId, const std::string& key);
  std::optional<Texture2D> GetTextureFromResource(const std::string& path, const std::string& key,
                                                  const std::string& itemId);
  // True when coins reach the threshold and some catalogue product is not owned.
  bool IsCharacterAvailable();
  // Buys a random unowned catalogue product and returns its template at path + id; an invalid
  // template when nothing is left to unlock or the coins do not pay the drawn product's price.
  Template UnlockRandomCharacter(const std::string& path, const std::string& key);
  void RestorePurchase();
  void RemoveAd();

 private:
  void Lock(ItemInfo* info);
  void Unlock(ItemInfo* info);
  void OnStoreInitialized();
  void ListenToPurchases();
  void OnPurchaseComplete(const std::string& id, bool success);
  int readyToken_ = 0;
  int purchaseToken_ = 0;
};

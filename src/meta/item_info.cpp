/*
 * Shows or hides an item's lock overlay by asking the store about ownership, and passes a tap on
 * to the purchase manager.
 */
#include "meta/item_info.h"

#include "meta/purchase_manager.h"
#include "meta/store_manager.h"
#include "platform/core/log.h"

void ItemInfo::Start() {
  if (locker) locker->SetActive(!StoreManager::IsPurchased(ItemId()));
}

void ItemInfo::Select() {
  if (PurchaseManager* pm = PurchaseManager::Instance.get()) {
    pm->Select(this, false);
    return;
  }
  Debug::LogWarning("No purchase manager to select " + ItemId());
}

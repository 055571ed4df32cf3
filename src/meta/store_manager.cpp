/*
 * Buys catalogue products with coins and keeps the counters in PlayerPrefs, where balance and
 * ownership have the same form: an integer under an id. Buy looks up the product, pays and reports
 * the outcome. Spend goes through GiveProduct with a negative amount, so handlers of
 * OnPurchaseComplete hear of spending too.
 */
#include "meta/store_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "meta/loader_service.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"

void StoreManager::Awake() { instance.Register(this); }

// The result points into nonConsumableProducts, so it holds only until that vector changes. Of
// duplicate ids the first VIRTUAL one wins.
const NonConsumableProduct* StoreManager::FindVirtualProduct(const std::string& id) const {
  for (const NonConsumableProduct& p : nonConsumableProducts)
    if (p.id == id && p.currencyType == CurrencyType::VIRTUAL) return &p;
  return nullptr;
}

void StoreManager::Buy(const std::string& id) {
  if (LoaderService* l = LoaderService::Instance.get()) l->Show();
  StoreManager* store = instance.get();
  const NonConsumableProduct* product = store ? store->FindVirtualProduct(id) : nullptr;
  if (!product) {
    if (!store) Debug::LogWarning("No store to buy " + id);
    if (LoaderService* l = LoaderService::Instance.get()) l->Hide();
    return;
  }
  // Copied: a purchase handler may change the catalogue.
  const NonConsumableProduct p = *product;
  bool success = false;
  if (IsPurchased(p.id)) {
    // Owned things are not sold twice: the player keeps the coins and the purchase reads as done.
    success = true;
  } else {
    const int balance = GetBalance(p.virtualCurrencyID);
    if (balance >= p.price) {
      PlayerPrefs::SetInt(p.id, 1);
      PlayerPrefs::SetInt(p.virtualCurrencyID, balance - p.price);
      success = true;
    }
  }
  // Hidden before the event is raised, so that handlers run after the loader was told to close.
  if (LoaderService* l = LoaderService::Instance.get()) l->Hide();
  // Also raised with success false, when the balance is below the price.
  OnPurchaseComplete.Invoke(p.id, success);
}

void StoreManager::GiveProduct(const std::string& id, int amount) {
  // Added in 64 bits so the sum cannot wrap before the clamp: 2147483647 plus 1 stays 2147483647.
  const int64_t sum = static_cast<int64_t>(GetBalance(id)) + amount;
  const int64_t clamped =
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  PlayerPrefs::SetInt(id, static_cast<int>(clamped));
  OnPurchaseComplete.Invoke(id, true);
}

bool StoreManager::Spend(const std::string& id, int amount) {
  // A negative amount would add to the counter through the negation below.
  if (amount < 0 || GetBalance(id) < amount) return false;
  GiveProduct(id, -amount);
  return true;
}

int StoreManager::GetBalance(const std::string& id) { return PlayerPrefs::GetInt(id, 0); }

bool StoreManager::IsPurchased(const std::string& id) { return GetBalance(id) > 0; }

std::string StoreManager::RemoveAdProductId() { return Application::identifier() + DEFAULT_REMOVE_AD; }

void StoreManager::BuyRemoveAd() { Buy(RemoveAdProductId()); }

bool StoreManager::IsPurchasedRemoveAd() { return IsPurchased(RemoveAdProductId()); }

void StoreManager::Restore() { Debug::Log("RestorePurchases FAIL. Not initialized."); }

void StoreManager::ResetStatics() {
  OnPurchaseComplete.Clear();
  OnStoreInitialized.Clear();
}

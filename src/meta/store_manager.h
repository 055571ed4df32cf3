// The battle mode's coin store: the coin balance and every owned counter live in the preference
// store, and non-consumable products of the catalogue are bought with coins. There is no real-money
// purchasing; the operations that would speak to a platform purchase service do nothing.
//
// Counters: the integer under a product id, unit-type id or item name; above 0 means owned, and for
// unit types it counts how many were obtained. The coin balance is the counter "VIRTUAL_CURRENCY".
// All operations are class-wide and work without a store in the scene, except Buy, which needs the
// catalogue of the registered store.
#pragma once

#include <string>
#include <vector>

#include "platform/core/scene_singleton.h"
#include "platform/core/static_event.h"
#include "meta/store_products.h"
#include "platform/core/engine.h"

class StoreManager : public Behaviour {
 public:
  static constexpr const char* DEFAULT_VIRTUAL_CURENCY = "VIRTUAL_CURRENCY";
  static constexpr const char* DEFAULT_REMOVE_AD = ".removead";

  // The first store created; a later one does not replace it while it lives.
  static inline SceneSingleton<StoreManager> instance;
  // (product id, success): raised by Buy when a product was found, and by GiveProduct.
  static inline StaticEvent<const std::string&, bool> OnPurchaseComplete;
  static inline StaticEvent<> OnStoreInitialized;

  std::vector<VirtualCurrency> currencies;
  std::vector<ConsumableProduct> consumableProducts;
  std::vector<NonConsumableProduct> nonConsumableProducts;
  std::vector<SubscriptionProduct> subscriptionProducts;
  bool isRemoveAd = false;

  void Awake() override;
  bool WantsUpdates() const override { return false; }

  // Buys the catalogue's virtual-currency product `id` (exact, case-sensitive match) when its
  // currency's balance is at least the price, paying exactly the price; see the source for the rules.
  static void Buy(const std::string& id);
  // Adds amount (may be negative; no clamp at 0) to the counter id, then raises OnPurchaseComplete(id,
  // true). The sum saturates at the limits of a 32-bit counter instead of wrapping.
  static void GiveProduct(const std::string& id, int amount);
  // Pays amount from the counter id when it holds at least amount (paying all of it is allowed);
  // false, and nothing changes, otherwise or when amount is negative.
  static bool Spend(const std::string& id, int amount);
  static int GetBalance(const std::string& id);
  static bool IsPurchased(const std::string& id);
  // The remove-ads product: the application's package identifier followed by ".removead".
  static std::string RemoveAdProductId();
  static void BuyRemoveAd();
  static bool IsPurchasedRemoveAd();
  static void Restore();

  void InitializePurchasing() {}

  // Clears the class-wide events (tests and a fresh boot).
  static void ResetStatics();

 private:
  bool IsInitialized() const { return false; }
  void BuyProductID(const std::string& productId) {}
  void WaitforToFinishInitialization(const std::string& productId) { waitProductIdToBuy = productId; }
  const NonConsumableProduct* FindVirtualProduct(const std::string& id) const;

  std::string waitProductIdToBuy;
};

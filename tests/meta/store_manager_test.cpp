/*
 * Verifies StoreManager's static purchase calls, which look products up in the registered store's
 * catalogue and keep coins and ownership as PlayerPrefs counters. A purchase checks the balance,
 * moves the counters, hides the busy indicator and then raises OnPurchaseComplete. The fixture
 * listens to that event and notes each outcome together with the indicator's state at that moment.
 * Tests use this to tell a refused purchase, which reports false, from a product that cannot be
 * sold, which raises nothing.
 */
#include <unistd.h>

#include <filesystem>

#include "meta/loader_service.h"
#include "platform/core/application.h"
#include "meta_fixture.h"
#include "platform/core/player_prefs.h"

class StoreTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    store = MakeStore({{"char1", 100}, {"stick1", 250}});
    // The REAL currency type makes this product unsellable here, however many coins there are.
    store->nonConsumableProducts.push_back({"realOnly", CurrencyType::REAL, 10, COINS});
    auto* busy = GameObject::Create("Loader")->AddComponent<LoaderService>();
    busy->loader = GameObject::Create("Spinner");
    busy->Hide();
    StoreManager::OnPurchaseComplete.Subscribe([this](const std::string& id, bool ok) {
      events.push_back({id, ok});
      loaderShownAtEvent = LoaderService::Instance && LoaderService::Instance->loader->activeSelf();
    });
  }
  struct Event {
    std::string id;
    bool success;
    bool operator==(const Event&) const = default;
  };
  StoreManager* store = nullptr;
  std::vector<Event> events;
  // Starts as true so that a row in which no event arrives fails the check as well.
  bool loaderShownAtEvent = true;
};

TEST_F(StoreTest, AFreshInstallOwnsNothingAndHasNoCoins) {
  EXPECT_EQ(StoreManager::GetBalance(COINS), 0);
  EXPECT_FALSE(StoreManager::IsPurchased("char1"));
  EXPECT_FALSE(StoreManager::IsPurchasedRemoveAd());
}

TEST_F(StoreTest, BuyPaysThePriceOnlyWhenTheBalanceReachesIt) {
  struct Case {
    int balance;
    std::string id;
    bool success;
    int balanceAfter;
    int counterAfter;
  } cases[] = {
      {100, "char1", true, 0, 1},   // the exact price is enough
      {99, "char1", false, 99, 0},  // one short
      {1000, "stick1", true, 750, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + " with " + std::to_string(c.balance));
    // Clears the counters of the row before; char1 is bought in the first row and must be unowned
    // again in the second.
    PlayerPrefs::DeleteAll();
    events.clear();
    PlayerPrefs::SetInt(COINS, c.balance);
    StoreManager::Buy(c.id);
    EXPECT_EQ(StoreManager::GetBalance(COINS), c.balanceAfter);
    EXPECT_EQ(StoreManager::GetBalance(c.id), c.counterAfter);
    EXPECT_EQ(events, (std::vector<Event>{{c.id, c.success}}));
    EXPECT_FALSE(loaderShownAtEvent);  // the busy indicator is gone before listeners hear the outcome
  }
}

TEST_F(StoreTest, ProductsTheCatalogueCannotSellChangeNothingAndRaiseNoEvent) {
  PlayerPrefs::SetInt(COINS, 5000);
  // Among these are an id outside the catalogue, the product priced in real currency, and a known
  // id in the wrong case, since ids are matched case-sensitively.
  for (const char* id : {"com.tarvosi.skarnveld.coin_pack_1000", "realOnly", "CHAR1", ""}) {
    SCOPED_TRACE(id);
    // Shown first so that the check below proves Buy hides it even when it returns without an
    // event.
    LoaderService::Instance->Show();
    StoreManager::Buy(id);
    EXPECT_FALSE(LoaderService::Instance->loader->activeSelf());
    EXPECT_EQ(StoreManager::GetBalance(id), 0);
  }
  EXPECT_EQ(StoreManager::GetBalance(COINS), 5000);
  EXPECT_TRUE(events.empty());
}

TEST_F(StoreTest, AnOwnedProductIsNotChargedTwice) {
  PlayerPrefs::SetInt(COINS, 300);
  StoreManager::Buy("char1");
  // The repeat is reported as a success but leaves coins at 300 - 100 = 200 and the counter at 1.
  StoreManager::Buy("char1");
  EXPECT_EQ(StoreManager::GetBalance(COINS), 200);
  EXPECT_EQ(StoreManager::GetBalance("char1"), 1);
  EXPECT_EQ(events, (std::vector<Event>{{"char1", true}, {"char1", true}}));
}

TEST_F(StoreTest, GiveProductAddsWithoutClampingAndSaturatesInsteadOfWrapping) {
  PlayerPrefs::SetInt(COINS, 20);
  StoreManager::GiveProduct(COINS, -30);
  EXPECT_EQ(StoreManager::GetBalance(COINS), -10);
  StoreManager::GiveProduct("archar", 1);
  StoreManager::GiveProduct("archar", 1);
  EXPECT_EQ(StoreManager::GetBalance("archar"), 2);
  EXPECT_EQ(events, (std::vector<Event>{{COINS, true}, {"archar", true}, {"archar", true}}));

  PlayerPrefs::SetInt(COINS, 2'000'000'000);
  // The sum of 4,000,000,000 does not fit a 32-bit int, so the balance stops at its maximum.
  StoreManager::GiveProduct(COINS, 2'000'000'000);
  EXPECT_EQ(StoreManager::GetBalance(COINS), 2'147'483'647);
}

TEST_F(StoreTest, SpendAllowsTheExactAmountAndRefusesMore) {
  PlayerPrefs::SetInt(COINS, 128);
  EXPECT_FALSE(StoreManager::Spend(COINS, 129));
  // Subtracting a negative amount would add coins, so it is refused like an overdraft.
  EXPECT_FALSE(StoreManager::Spend(COINS, -5));
  EXPECT_EQ(StoreManager::GetBalance(COINS), 128);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(StoreManager::Spend(COINS, 128));
  EXPECT_EQ(StoreManager::GetBalance(COINS), 0);
  EXPECT_EQ(events, (std::vector<Event>{{COINS, true}}));
}

TEST_F(StoreTest, RemoveAdIsTheBundleIdentifierProductAndRestoreOnlyLogs) {
  const std::string removeAd = Application::identifier() + ".removead";
  EXPECT_EQ(StoreManager::RemoveAdProductId(), removeAd);
  store->nonConsumableProducts.push_back({removeAd, CurrencyType::VIRTUAL, 500, COINS});
  PlayerPrefs::SetInt(COINS, 500);
  StoreManager::BuyRemoveAd();
  EXPECT_TRUE(StoreManager::IsPurchasedRemoveAd());
  EXPECT_EQ(StoreManager::GetBalance(COINS), 0);

  StoreManager::Restore();
  EXPECT_TRUE(log.Contains("RestorePurchases FAIL. Not initialized."));
  // The single event comes from the purchase; Restore raises none.
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(StoreTest, TheFirstStoreStaysRegisteredUntilItIsDestroyed) {
  auto* second = MakeStore({{"other", 1}});
  EXPECT_EQ(StoreManager::instance.get(), store);
  PlayerPrefs::SetInt(COINS, 10);
  // With 10 coins and a price of 1 this would succeed if the second store had replaced the first.
  StoreManager::Buy("other");  // the first store's catalogue decides
  EXPECT_EQ(StoreManager::GetBalance(COINS), 10);

  Objects::Destroy(store->gameObject());
  Frames(1);
  EXPECT_FALSE(StoreManager::instance);
  StoreManager::Buy("char1");  // no store: nothing is bought
  EXPECT_EQ(StoreManager::GetBalance(COINS), 10);
  // Once the first store is gone the place is free, and the next one created registers itself.
  auto* third = MakeStore({});
  EXPECT_EQ(StoreManager::instance.get(), third);
  (void)second;
}

TEST_F(StoreTest, BalancesAndCountersOutliveTheProcess) {
  // The process id keeps test runs at the same time out of each other's folder.
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("meta_store_" + std::to_string(getpid()))).string();
  MakeEngine(dir);
  StoreManager::GiveProduct(COINS, 340);
  StoreManager::GiveProduct("sword", 2);
  Frames(1);
  // A new engine on the same folder stands for a restart, so the values below can only come from
  // what was saved there.
  MakeEngine(dir);
  EXPECT_EQ(StoreManager::GetBalance(COINS), 340);
  EXPECT_EQ(StoreManager::GetBalance("sword"), 2);
  // The engine must be gone before the folder it keeps its data in is deleted.
  engine.reset();
  std::filesystem::remove_all(dir);
}

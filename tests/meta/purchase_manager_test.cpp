/*
 * Exercises PurchaseManager against a small StoreManager catalogue, with balances, ownership and
 * the selected item all held as PlayerPrefs entries. The fixture builds the store and sound
 * manager first, then the purchase manager, and runs one frame so that its start is over before a
 * test body begins. Tests prepare a state by writing PlayerPrefs directly, call the manager, then
 * read the outcome from StoreManager, the item's locker object and the recorded OnSelectItem
 * events. Ownership is a counter stored under the product's id, so a test can grant or revoke an
 * item without buying it.
 */
#include "meta/item_info.h"
#include "meta/loader_service.h"
#include "meta_fixture.h"
#include "platform/core/resources.h"
#include "platform/core/player_prefs.h"

class PurchaseTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    // This list has no stick0, so the stick granted at start does not depend on a catalogue entry.
    // char2 costs 150, above the 100-coin threshold of the manager, which lets tests tell a failed
    // threshold from a failed price.
    store = MakeStore({{"char0", 0}, {"char1", 100}, {"char2", 150}, {"stick1", 100}});
    sound = MakeSoundManager();
    manager = GameObject::Create("PurchaseManager")->AddComponent<PurchaseManager>();
    // Subscribed before the first frame, so a selection raised during the manager's start would
    // show up in the list as well. A null item is recorded under an empty id instead of being
    // dereferenced.
    PurchaseManager::OnSelectItem.Subscribe([this](ItemInfo* info, bool notEnough) {
      selections.push_back({info ? info->ItemId() : "", notEnough});
    });
    // The start grants of char0 and stick0 happen in this frame; tests that treat char0 as owned
    // rely on it.
    Frames(1);
  }
  // The object's name serves as the item id, so the name must equal the catalogue id. Key and
  // locker are set before a frame runs; callers then run one so the item can show or hide its
  // lock.
  ItemInfo* MakeItem(const std::string& id, const std::string& key = "SELECTED_CHAR") {
    GameObject* obj = GameObject::Create(id);
    auto* info = obj->AddComponent<ItemInfo>();
    info->key = key;
    info->locker = GameObject::Create("Locker", &obj->transform());
    return info;
  }
  struct Selection {
    std::string id;
    bool notEnough;
    bool operator==(const Selection&) const = default;
  };
  StoreManager* store = nullptr;
  SoundManager* sound = nullptr;
  PurchaseManager* manager = nullptr;
  std::vector<Selection> selections;
};

TEST_F(PurchaseTest, AFreshInstallOwnsTheFreeCharacterAndStickOnceTheManagerStarts) {
  // No platform store reports being ready here, so the start grants both free items.
  EXPECT_EQ(StoreManager::GetBalance(COINS), 0);
  EXPECT_EQ(StoreManager::GetBalance("char0"), 1);
  EXPECT_EQ(StoreManager::GetBalance("stick0"), 1);
  // A second start does not grant them again.
  GameObject::Create("Again")->AddComponent<PurchaseManager>();
  // Grants add to the counter, so an unguarded second start would leave both balances at 2.
  Frames(1);
  EXPECT_EQ(StoreManager::GetBalance("char0"), 1);
  EXPECT_EQ(StoreManager::GetBalance("stick0"), 1);
}

TEST_F(PurchaseTest, AnItemShowsItsLockExactlyWhileItIsNotOwned) {
  ItemInfo* owned = MakeItem("char0");
  ItemInfo* unowned = MakeItem("char1");
  Frames(1);
  EXPECT_FALSE(owned->locker->activeSelf());
  EXPECT_TRUE(unowned->locker->activeSelf());

  // Both items have already settled their locks, so these direct writes go unnoticed until
  // CheckLockUnlock runs. The -1 pins down that a negative counter means not owned.
  PlayerPrefs::SetInt("char1", 1);
  PlayerPrefs::SetInt("char0", -1);
  // The trailing null checks that empty entries in the list are skipped.
  manager->CheckLockUnlock({owned->gameObject(), unowned->gameObject(), nullptr});
  EXPECT_TRUE(owned->locker->activeSelf());
  EXPECT_FALSE(unowned->locker->activeSelf());
}

TEST_F(PurchaseTest, SelectingAnOwnedItemStoresItUnderItsKey) {
  ItemInfo* item = MakeItem("char0");
  Frames(1);
  item->Select();
  EXPECT_FALSE(item->locker->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetString("SELECTED_CHAR"), "char0");
  EXPECT_TRUE(log.Contains("SELECTED_CHAR item name char0"));
  EXPECT_EQ(selections, (std::vector<Selection>{{"char0", false}}));
  // The celebration sound belongs to a purchase; picking something already owned stays silent.
  EXPECT_TRUE(sound->played().empty());
}

TEST_F(PurchaseTest, SelectingAnUnownedItemBuysItWhenTheCoinsPayForIt) {
  // Each row gives the starting coins and the expected result. In the notInCatalogue row the event
  // carries notEnough although 500 coins are there, so the flag reports that the purchase failed,
  // not strictly that coins were short.
  struct Case {
    const char* id;
    int coins;
    bool ignoreBuying;
    bool bought;
    int coinsAfter;
    std::vector<Selection> events;
  } cases[] = {
      {"char1", 100, false, true, 0, {{"char1", false}}},
      {"char1", 99, false, false, 99, {{"char1", true}}},    // below the fixed threshold
      {"char2", 100, false, false, 100, {{"char2", true}}},  // threshold met, price 150 not
      {"char1", 500, true, false, 500, {}},                  // selection without buying: nothing
      {"notInCatalogue", 500, false, false, 500, {{"notInCatalogue", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " with " + std::to_string(c.coins));
    // This also wipes the grants made at start, and the manager does not start again, so each row
    // begins with nothing owned. The coins must be written after it.
    PlayerPrefs::DeleteAll();
    selections.clear();
    PlayerPrefs::SetInt(COINS, c.coins);
    ItemInfo* item = MakeItem(c.id);
    Frames(1);
    // The sound manager lives through all the rows and its record keeps growing, so each row is
    // judged by the difference.
    const size_t soundsBefore = sound->played().size();
    manager->Select(item, c.ignoreBuying);
    EXPECT_EQ(StoreManager::IsPurchased(c.id), c.bought);
    EXPECT_EQ(StoreManager::GetBalance(COINS), c.coinsAfter);
    EXPECT_EQ(item->locker->activeSelf(), !c.bought);
    EXPECT_EQ(PlayerPrefs::GetString("SELECTED_CHAR"), c.bought ? c.id : "");
    EXPECT_EQ(selections, c.events);
    EXPECT_EQ(sound->played().size() - soundsBefore, c.bought ? 1u : 0u);
    if (c.bought) {
      EXPECT_EQ(sound->played().back(), "celebrate");
    }
  }
}

TEST_F(PurchaseTest, TheSelectedItemOfACategoryFallsBackToADefault) {
  ItemInfo* a = MakeItem("stick0", "SELECTED_STICK");
  ItemInfo* b = MakeItem("stick1", "SELECTED_STICK");
  // Order matters here: the first element is the fallback when the stored id matches none.
  const std::vector<ItemInfo*> ab{a, b};
  EXPECT_EQ(manager->GetLastSelectedItem(ab, "SELECTED_STICK"), a);
  EXPECT_EQ(manager->GetLastSelectedItem("SELECTED_STICK", "stick0"), "stick0");
  EXPECT_EQ(manager->GetLastSelectedItem(std::vector<ItemInfo*>{}, "SELECTED_STICK"), nullptr);

  EXPECT_EQ(manager->GetCurrentItemId("SELECTED_STICK", "stick0"), "stick0");
  EXPECT_EQ(PlayerPrefs::GetString("SELECTED_STICK"), "stick0");  // the default is stored

  PlayerPrefs::SetString("SELECTED_STICK", "stick1");
  EXPECT_EQ(manager->GetLastSelectedItem(ab, "SELECTED_STICK"), b);
  EXPECT_EQ(manager->GetLastSelectedItem("SELECTED_STICK", "stick0"), "stick1");
  EXPECT_EQ(manager->GetCurrentItemId("SELECTED_STICK", "stick0"), "stick1");
  EXPECT_TRUE(log.Contains("ITEM ID stick1"));
  // A stored id that no listed item carries is treated like no selection, so the first item comes
  // back.
  PlayerPrefs::SetString("SELECTED_STICK", "gone");
  EXPECT_EQ(manager->GetLastSelectedItem(ab, "SELECTED_STICK"), a);
}

TEST_F(PurchaseTest, ItemTemplatesAndTexturesLoadByResourcePath) {
  // The path is the folder joined directly to the id, so the folder argument must bring its own
  // slash.
  Resources::Register("Characters/char1", Template("char1", [](GameObject& root) { root.AddComponent<ItemInfo>(); }));
  Resources::Register("Icons/char1", Texture2D{"char1_icon", {64, 64}});

  Template t = manager->GetItemInfo("Characters/", "char1", "ignored");
  ASSERT_TRUE(t);
  EXPECT_EQ(t.name(), "char1");
  EXPECT_FALSE(manager->GetItemInfo("Characters/", "char9", ""));
  EXPECT_FALSE(manager->GetItemInfo("Icons/", "char1", ""));  // a texture is not a template

  // The id is taken from the third argument here, while GetItemInfo takes it from the second.
  auto tex = manager->GetTextureFromResource("Icons/", "ignored", "char1");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->name, "char1_icon");
  EXPECT_FALSE(manager->GetTextureFromResource("Characters/", "", "char1"));

  EXPECT_FALSE(manager->GetCurrentItemInfo("Characters/", "SELECTED_CHAR", "char0"));  // default, unregistered
  PlayerPrefs::SetString("SELECTED_CHAR", "char1");
  EXPECT_TRUE(manager->GetCurrentItemInfo("Characters/", "SELECTED_CHAR", "char0"));
}

TEST_F(PurchaseTest, ACharacterIsAvailableWhenCoinsSufficeAndSomethingIsUnowned) {
  EXPECT_FALSE(manager->IsCharacterAvailable());  // no coins
  PlayerPrefs::SetInt(COINS, 100);
  EXPECT_TRUE(manager->IsCharacterAvailable());
  // With char0 from the start grant, this makes the whole catalogue owned, so 100 coins alone no
  // longer suffice.
  for (const char* id : {"char1", "char2", "stick1"}) PlayerPrefs::SetInt(id, 1);
  EXPECT_FALSE(manager->IsCharacterAvailable());  // char0 was granted at start
  store->nonConsumableProducts.clear();
  EXPECT_FALSE(manager->IsCharacterAvailable());
}

TEST_F(PurchaseTest, TheRandomUnlockBuysOneUnownedProduct) {
  Resources::Register("Characters/char1", Template("char1", [](GameObject&) {}));
  Resources::Register("Characters/char2", Template("char2", [](GameObject&) {}));
  Resources::Register("Characters/stick1", Template("stick1", [](GameObject&) {}));
  PlayerPrefs::SetInt(COINS, 1000);
  Template t = manager->UnlockRandomCharacter("Characters/", "");
  ASSERT_TRUE(t);
  // The candidates are listed in catalogue order before the purchase and keep the bought id
  // afterwards. char0 is missing because it is already owned.
  EXPECT_EQ(manager->notPurchasedItemList, (std::vector<std::string>{"char1", "char2", "stick1"}));
  // The pick is random, so only the returned name tells what was bought; the balance ends at 900
  // or 850.
  EXPECT_TRUE(StoreManager::IsPurchased(t.name()));
  EXPECT_LT(StoreManager::GetBalance(COINS), 1000);

  // Coins above the threshold but below every price: nothing is bought and nothing handed out.
  PlayerPrefs::SetInt(COINS, 120);
  for (const char* id : {"char1", "stick1"}) PlayerPrefs::SetInt(id, 1);
  // The random pick above may have been char2, so it is reset. As the only candidate left it makes
  // this round predictable: 120 coins pass the threshold of 100 but not the price of 150.
  PlayerPrefs::SetInt("char2", 0);
  EXPECT_FALSE(manager->UnlockRandomCharacter("Characters/", ""));
  EXPECT_EQ(manager->notPurchasedItemList, (std::vector<std::string>{"char2"}));
  EXPECT_FALSE(StoreManager::IsPurchased("char2"));
  EXPECT_EQ(StoreManager::GetBalance(COINS), 120);

  // With everything owned there is nothing to pick: no template, nothing bought.
  for (const char* id : {"char1", "char2", "stick1"}) PlayerPrefs::SetInt(id, 1);
  const int coins = StoreManager::GetBalance(COINS);
  EXPECT_FALSE(manager->UnlockRandomCharacter("Characters/", ""));
  EXPECT_TRUE(manager->notPurchasedItemList.empty());
  EXPECT_EQ(StoreManager::GetBalance(COINS), coins);
}

TEST_F(PurchaseTest, TheStoreReadinessHandlerGrantsTheStarterItemsWhileTheManagerLives) {
  // The items are already owned from the start, so the handler runs, as its log line proves, yet
  // the counters stay at 1.
  StoreManager::OnStoreInitialized.Invoke();
  EXPECT_EQ(StoreManager::GetBalance("char0"), 1);
  EXPECT_EQ(StoreManager::GetBalance("stick0"), 1);
  EXPECT_EQ(log.Count("OnStoreInitialized"), 1);

  // Destruction takes effect with the next frame. After that the event must no longer reach the
  // manager, so the log count stays at 1.
  Objects::Destroy(manager->gameObject());
  Frames(1);
  StoreManager::OnStoreInitialized.Invoke();
  StoreManager::GiveProduct(COINS, 5);
  EXPECT_EQ(log.Count("OnStoreInitialized"), 1);
}

TEST_F(PurchaseTest, RemoveAdAndRestoreGoThroughTheStore) {
  // Added to the live catalogue because the fixture's list lacks it; the price equals the 50 coins
  // given below.
  store->nonConsumableProducts.push_back({StoreManager::RemoveAdProductId(), CurrencyType::VIRTUAL, 50, COINS});
  PlayerPrefs::SetInt(COINS, 50);
  manager->RemoveAd();
  EXPECT_TRUE(StoreManager::IsPurchasedRemoveAd());
  manager->RestorePurchase();
  EXPECT_TRUE(log.Contains("RestorePurchases FAIL. Not initialized."));
}

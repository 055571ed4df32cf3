// The skin shop and the coin store of the fruit-drop screen.
#include <climits>
#include <functional>

#include "fruit_board_fixture.h"
#include "fruit_drop/skins_shop.h"
#include "fruit_drop/store.h"
#include "platform/core/local_time.h"
#include "platform/core/player_prefs.h"
#include "shell/toaster.h"
#include "toolkit/feedback/coin_counter.h"

// Drives the skin shop and the coin store by pressing buttons found by object path, then compares
// up to three views of the result: the live Data(), the file as Saved() reads it back, and the
// labels and buttons on screen. A test that needs a special balance sets it in Data() before
// LoadBoard, and the pages are opened only after that. Priced offers pass through the confirmation
// dialog on ToasterCanvas, while packs bought with coins unlock on the press itself. Table tests
// call Restart for each case that must begin from a fresh game.
class ShopTest : public FruitBoardTest {
 protected:
  // A failed ASSERT here leaves only this helper, not the test that called it, so the later checks
  // of that test still run and may fail as a consequence.
  void OpenSkins() {
    ASSERT_TRUE(Press("Canvas/GamePlayPanel/Skins"));
    Frames(1);
  }
  void OpenStore() {
    ASSERT_TRUE(Press("Canvas/GamePlayPanel/Store"));
    Frames(1);
  }
  // A priced offer: its button, then Buy on the purchase confirmation.
  bool Buy(const std::string& offer) {
    // False means that either the offer or the Buy button could not be pressed; the frame between
    // them lets the dialog come up first.
    if (!Press(offer)) return false;
    Frames(1);
    return Press(kBuy);
  }
  static constexpr const char* kBuy = "ToasterCanvas/Dialog/PositiveButton";
  static constexpr const char* kCancel = "ToasterCanvas/Dialog/NegativeButton";
  // Takes the first Text at or below the path, so it serves a plain label as well as a button with
  // a caption. The path must exist, as the result of Find is used unchecked.
  std::string Label(const std::string& path) { return GameObject::Find(path)->GetComponentInChildren<Text>()->text; }
  SkinsShop& skins() { return *GameObject::Find("Canvas/SkinsShop")->GetComponent<SkinsShop>(); }
  // Reads the file anew on each call and returns a copy, so a value kept in a variable does not
  // follow later saves. There must already be a readable save, since the result is dereferenced at
  // once.
  GameData Saved() { return *GameDataFileHandler::LocalReadGameData(); }
  // The face is "Locked" or "Unlocked", the two buttons of a pack of which one is shown: Pack(1,
  // "Locked") gives Canvas/SkinsShop/Pack1/Locked.
  static std::string Pack(int i, const char* face) { return "Canvas/SkinsShop/Pack" + std::to_string(i) + "/" + face; }
};

// The number of saved packs decides, not their ids: three saved packs give way to the scene's
// four, and four saved packs stay although their ids are unknown to the scene.
TEST_F(ShopTest, SavedPacksOfTheScenesNumberWinOtherwiseTheScenesPacksAreSaved) {
  using Packs = std::optional<std::vector<SkinPackSaveableData>>;
  const std::vector<SkinPackSaveableData> scene{{0, false}, {1, true}, {2, true}, {3, true}};  // skins.json
  // Ids 10 to 13 and another lock pattern differ from the scene's, so the outcome tells which list
  // was used.
  const std::vector<SkinPackSaveableData> four{{10, false}, {11, false}, {12, true}, {13, false}};
  struct Case {
    const char* what;
    Packs saved;
    std::vector<SkinPackSaveableData> expected;
  } cases[] = {
      {"nothing saved", std::nullopt, scene},
      {"three saved for four packs", std::vector<SkinPackSaveableData>{{7, false}, {8, false}, {9, false}}, scene},
      {"four saved", four, four},
  };
  for (const Case& c : cases) {
    Restart();
    Data().skinPackData = c.saved;
    // The case must be on disk before LoadBoard, which is followed by the page that picks between
    // the two lists.
    GameDataManager::Instance().SaveProgress();
    LoadBoard();
    OpenSkins();
    // A missing list becomes an empty one, so it fails the size check below instead of being
    // dereferenced.
    const std::vector<SkinPackSaveableData> file = Saved().skinPackData.value_or(std::vector<SkinPackSaveableData>{});
    // Fatal, because the loop indexes the file's list by the expected size.
    ASSERT_EQ(file.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(file[i].skinId, c.expected[i].skinId) << c.what << ", pack " << i;
      EXPECT_EQ(file[i].isLocked, c.expected[i].isLocked) << c.what << ", pack " << i;
      // The component and the two buttons must agree with the file, or the page would show one
      // state and save another.
      EXPECT_EQ(skins().skinPacks[i].skinPackId, c.expected[i].skinId) << c.what << ", pack " << i;
      EXPECT_EQ(Shown(Pack(static_cast<int>(i), "Locked")), c.expected[i].isLocked) << c.what << ", pack " << i;
      EXPECT_EQ(Shown(Pack(static_cast<int>(i), "Unlocked")), !c.expected[i].isLocked) << c.what << ", pack " << i;
    }
  }
}

TEST_F(ShopTest, AnUnlockedPackOnceSelectedGivesTheBoardItsFruits) {
  // A balance equal to the price is enough: 300 - 300 leaves 0.
  Data().coins = 300;  // the price of pack 1
  LoadBoard();
  OpenSkins();
  EXPECT_EQ(GameObject::Find(Pack(1, "Locked"))->GetComponentInChildren<Text>()->text, "300");
  ASSERT_TRUE(Press(Pack(1, "Locked")));
  EXPECT_EQ(Data().coins, 0);
  EXPECT_FALSE(Saved().skinPackData->at(1).isLocked);
  EXPECT_EQ(Saved().coins, 0);
  EXPECT_TRUE(Shown(Pack(1, "Unlocked")));
  EXPECT_FALSE(Shown(Pack(1, "Locked")));
  EXPECT_EQ(Data().selectedSkinIndex, 0) << "unlocking does not select";

  ASSERT_TRUE(Press(Pack(1, "Unlocked")));
  EXPECT_EQ(Saved().selectedSkinIndex, 1);
  ASSERT_TRUE(Press("Canvas/SkinsShop/Close"));
  // This fruit was made before the selection, so the new skin shows only from the next spawn,
  // after the drop below.
  EXPECT_EQ(Held()->gameObject()->name(), "Cherry(Clone)") << "the fruit already held stays";
  RunFor(0.2);
  DropAt(ScreenX(0.0f));
  RunFor(0.2);
  EXPECT_EQ(Held()->gameObject()->name(), "Gumdrop(Clone)");
  // Spawned directly, without waiting for a real merge, to show that fruits placed on the board
  // take the selected skin as the held one does.
  Fruit* merged = board().SpawnFruit(2, {0, 0, 0});
  EXPECT_EQ(merged->gameObject()->name(), "Lollipop(Clone)");
  EXPECT_EQ(merged->fruitSprite->sprite.name, "candy_lollipop");
  EXPECT_EQ(merged->fruitSprite->sprite.tint, merged->fruitColor) << "drawn in its kind's colour";
}

TEST_F(ShopTest, APackTooDearShowsTheToastAndTheStoreAndNothingChanges) {
  // One coin short, the nearest balance that must still be refused.
  Data().coins = 599;  // pack 2 costs 600
  LoadBoard();
  OpenSkins();
  ASSERT_TRUE(Press(Pack(2, "Locked")));
  Frames(1);
  EXPECT_EQ(Toaster::Instance->toastText->text, "You don't have enough coins yet!");
  EXPECT_EQ(Toaster::Instance->toastIcon->sprite, Toaster::Instance->errorIcon);
  EXPECT_TRUE(Shown("Canvas/Store"));
  EXPECT_EQ(Data().coins, 599);
  EXPECT_TRUE(skins().skinPacks[2].isLocked);
  EXPECT_TRUE(Saved().skinPackData->at(2).isLocked);

  // A pack index outside the list unlocks nothing; selection does not look at locks.
  for (int index : {4, -1}) {
    // With four packs the valid indices are 0 to 3, so 4 is the first one past the end and -1 the
    // first one before the start.
    skins().UnlockSkin(index);
    EXPECT_TRUE(log.Contains("There is no skin pack " + std::to_string(index) + " to unlock"));
  }
  EXPECT_EQ(Data().coins, 599);
  skins().SelectSkinPack(2);
  EXPECT_EQ(Saved().selectedSkinIndex, 2);
}

// A new game holds 50 coins and one charge of each power-up, and the expected numbers include
// them: the value bundle ends at 50 + 500 = 550 coins and 1 + 5 = 6 charges. Plain coin offers
// leave the charges at 1.
TEST_F(ShopTest, BundlesGrantTheirChargesAndCoins) {
  struct Case {
    const char* button;
    int coins, charges;
  } cases[] = {
      {"Canvas/Store/ValueBundle", 550, 6},   {"Canvas/Store/DeluxeBundle", 2050, 11},
      {"Canvas/Store/SuperBundle", 5050, 11}, {"Canvas/Store/Coins500", 550, 1},
      {"Canvas/Store/Coins5000", 5050, 1},
  };
  for (const Case& c : cases) {
    Restart();
    LoadBoard();
    OpenStore();
    ASSERT_TRUE(Buy(c.button)) << c.button;
    // Read before any time passes: the grant is saved at once, while the labels are still counting
    // up.
    const GameData saved = Saved();
    EXPECT_EQ(saved.coins, c.coins) << c.button;
    EXPECT_EQ(saved.destroyFruit, c.charges) << c.button;
    EXPECT_EQ(saved.destroySmallFruit, c.charges) << c.button;
    EXPECT_EQ(saved.upgradeFruit, c.charges) << c.button;
    // The counters count the coins up as they fly in, and end on the balance.
    RunFor(CoinCounter::FLIGHT_TIME + CoinCounter::COUNT_TIME + 0.1);
    EXPECT_EQ(GameObject::Find("Canvas/Store/Coins")->GetComponent<Text>()->text, std::to_string(c.coins)) << c.button;
    EXPECT_EQ(GameObject::Find("Canvas/GamePlayPanel/Coins")->GetComponent<Text>()->text, std::to_string(c.coins));
    EXPECT_EQ(GameObject::Find("Canvas/GamePlayPanel/UpdateFruit/Count")->GetComponent<Text>()->text,
              std::to_string(c.charges));
  }
}

// Starting 100 below the limit, the super bundle's 5000 coins would overflow, so the counter must
// stop at INT32_MAX; the 500 bought next find it full and leave it there.
TEST_F(ShopTest, GrantsStopAtTheEndsOfTheirCounters) {
  Data().coins = INT32_MAX - 100;
  Data().destroyFruit = INT32_MAX - 3;
  LoadBoard();
  OpenStore();
  ASSERT_TRUE(Buy("Canvas/Store/SuperBundle"));
  ASSERT_TRUE(Buy("Canvas/Store/Coins500"));
  const GameData saved = Saved();
  EXPECT_EQ(saved.coins, INT32_MAX);
  EXPECT_EQ(saved.destroyFruit, INT32_MAX);
  // Each counter is limited on its own: this one has room and gets the full 1 + 10.
  EXPECT_EQ(saved.upgradeFruit, 11);
}

TEST_F(ShopTest, TheTwentyFourHourRemovalKeepsTheLatestStart) {
  LoadBoard();
  OpenStore();
  ASSERT_TRUE(Buy("Canvas/Store/RemoveAds24Hrs"));
  // Moves the clock on, so that the first and the second purchase have different start times.
  RunFor(90.0);
  ASSERT_TRUE(Buy("Canvas/Store/RemoveAds24Hrs"));
  const GameData saved = Saved();
  EXPECT_TRUE(saved.removeAds24Hrs);
  EXPECT_EQ(saved.removeAds24HrsTimeStart.UtcTicks(), LocalTime::Now().UtcTicks());
  // Shows that the clock really moved, without which the check above would prove nothing. 90 s are
  // 0.025 h, and the tolerance of 0.001 h is 3.6 s, room for the frames run besides.
  EXPECT_NEAR(LocalTime::Now().HoursSince(now), 90.0 / 3600.0, 1e-3);
}

TEST_F(ShopTest, EveryOfferShowsItsPriceAndGivesNothingUntilTheConfirmationsBuy) {
  LoadBoard();
  OpenStore();
  const struct {
    const char* offer;
    const char* price;
    const char* asks;
  } offers[] = {
      {"Coins500", "$0.99", "500 coins for $0.99"},
      {"Coins1500", "$2.49", "1500 coins for $2.49"},
      {"Coins5000", "$5.99", "5000 coins for $5.99"},
      {"ValueBundle", "$1.99", "The value bundle for $1.99"},
      {"DeluxeBundle", "$4.99", "The deluxe bundle for $4.99"},
      {"SuperBundle", "$9.99", "The super bundle for $9.99"},
      {"RemoveAds24Hrs", "$0.99", "A day without ads for $0.99"},
  };
  Toaster& toaster = *Toaster::Instance;
  for (const auto& o : offers) {
    const std::string button = std::string("Canvas/Store/") + o.offer;
    EXPECT_EQ(Label(button + "/Price"), o.price) << o.offer;
    ASSERT_TRUE(Press(button)) << o.offer;
    EXPECT_TRUE(toaster.IsDialogShown()) << o.offer;
    EXPECT_EQ(toaster.dialogDescription->text, o.asks);
    ASSERT_TRUE(Press(kCancel));
    // Gives the cancelled dialog time to go before the next offer asks its own question.
    RunFor(0.5);
  }
  // Read once after all the offers, so a grant from any cancelled question would show here.
  const GameData saved = Saved();
  EXPECT_EQ(saved.coins, 50) << "nothing was bought";
  EXPECT_EQ(saved.upgradeFruit, 1);
  EXPECT_FALSE(saved.removeAds24Hrs);
  EXPECT_TRUE(log.Contains("Purchase cancelled: The super bundle for $9.99"));

  // The mini shop sells the same coin bundles the same way; the balance shows on every page.
  ASSERT_TRUE(Press("Canvas/GamePlayPanel/UpdateFruit"));  // only the held fruit: the refill panel
  ASSERT_TRUE(Press("Canvas/UpgradePanel/Coins"));         // too few fruits: the mini shop
  ASSERT_TRUE(Buy("Canvas/MiniShop/Coins1500"));
  Frames(1);
  // The 50 coins of the new game plus 1500.
  EXPECT_EQ(Saved().coins, 1550);
  RunFor(CoinCounter::FLIGHT_TIME + CoinCounter::COUNT_TIME + 0.1);  // the counters count the coins up
  for (const char* balance : {"Canvas/Store/Coins", "Canvas/GamePlayPanel/Coins"})
    EXPECT_EQ(Label(balance), "1550") << balance;
}

TEST_F(ShopTest, TheSkinsPageShowsTheBalanceAndThePackInUse) {
  Data().coins = 700;
  LoadBoard();
  OpenSkins();
  // Joins the caption of the visible face of every pack, so one string covers all four: a price
  // while locked, "Use" or "In use" once unlocked.
  auto faces = [&] {
    std::string out;
    for (int i = 0; i < 4; ++i)
      out += (Shown(Pack(i, "Locked")) ? Label(Pack(i, "Locked")) : Label(Pack(i, "Unlocked"))) + "|";
    return out;
  };
  EXPECT_EQ(Label("Canvas/SkinsShop/Coins"), "700");
  EXPECT_EQ(faces(), "In use|300|600|1000|");
  ASSERT_TRUE(Press(Pack(1, "Locked")));
  Frames(1);
  // 700 - 300, right after one frame: spending does not wait for the count-up that follows a coin
  // purchase.
  EXPECT_EQ(Label("Canvas/SkinsShop/Coins"), "400");
  EXPECT_EQ(faces(), "In use|Use|600|1000|") << "bought, not yet used";
  RunFor(0.5);
  ASSERT_TRUE(Press(Pack(1, "Unlocked")));
  EXPECT_EQ(faces(), "Use|In use|600|1000|");
  EXPECT_NE(GameObject::Find(Pack(1, "Unlocked"))->GetComponent<Image>()->color,
            GameObject::Find(Pack(0, "Unlocked"))->GetComponent<Image>()->color)
      << "the pack in use stands out";
}

TEST_F(ShopTest, TheSkinPagesOwnPurchasesUnlockEveryPackAndGiveCoins) {
  Data().coins = 10;
  LoadBoard();
  OpenSkins();
  ASSERT_TRUE(Buy("Canvas/SkinsShop/Coins500"));
  EXPECT_EQ(Saved().coins, 510) << "on disk at once";
  RunFor(0.5);
  ASSERT_TRUE(Buy("Canvas/SkinsShop/UnlockAll"));
  // Still 10 + 500, although the locked packs would have cost 300, 600 and 1000 coins.
  EXPECT_EQ(Saved().coins, 510) << "the packs cost no coins";
  EXPECT_EQ(Saved().selectedSkinIndex, 0) << "unlocking does not select";
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Shown(Pack(i, "Unlocked"))) << i;
    EXPECT_FALSE(Shown(Pack(i, "Locked"))) << i;
    EXPECT_FALSE(Saved().skinPackData->at(static_cast<size_t>(i)).isLocked) << i;
  }
  ASSERT_TRUE(Press(Pack(3, "Unlocked")));
  EXPECT_EQ(Saved().selectedSkinIndex, 3);
}

// The operations that only stand for others, or for nothing: none touches the ad switches.
TEST_F(ShopTest, TheAliasesGrantAsGiveCoinsAndTheEmptyOperationsChangeNothing) {
  struct Case {
    const char* what;
    // Every call gets both pages and uses the one it needs, so one table can hold operations of
    // two classes.
    std::function<void(SkinsShop&, Store&)> call;
    int coins;
  } cases[] = {
      {"SkinsShop::GiveCoinsAndRemoveAds", [](SkinsShop& s, Store&) { s.GiveCoinsAndRemoveAds(300); }, 350},
      {"Store::GiveCoinsAndRemoveAds", [](SkinsShop&, Store& s) { s.GiveCoinsAndRemoveAds(300); }, 350},
      {"SkinsShop::RemoveAds", [](SkinsShop& s, Store&) { s.RemoveAds(); }, 50},
      {"Store::RemoveAds", [](SkinsShop&, Store& s) { s.RemoveAds(); }, 50},
      {"Store::GiveCoinsRewardedVideo", [](SkinsShop&, Store& s) { s.GiveCoinsRewardedVideo(300); }, 50},
  };
  for (const Case& c : cases) {
    Restart();
    LoadBoard();
    OpenSkins();
    // Taken while the skins page is open and kept, so the call below does not depend on finding it
    // once the store has been opened.
    SkinsShop& skinsShop = skins();
    OpenStore();
    c.call(skinsShop, *GameObject::Find("Canvas/Store")->GetComponent<Store>());
    // 350 is the opening 50 plus the 300 asked for; 50 means that nothing was granted, as with the
    // rewarded video's 300.
    EXPECT_EQ(Saved().coins, c.coins) << c.what;
    EXPECT_EQ(PlayerPrefs::GetInt(FennockStudio::FennockAds::REMOVE_ADS_KEY), 0) << c.what;
    EXPECT_FALSE(Saved().removeAds24Hrs) << c.what;
  }
}

// The skin shop and the coin store of the fruit-drop screen.
#include <climits>
#include <functional>

#include "fruit_board_fixture.h"
#include "fruit_drop/skins_shop.h"
#include "fruit_drop/store.h"
#include "platform/core/local_time.h"
#include "platform/core/player_prefs.h"
#include "shell/toaster.h"

class ShopTest : public FruitBoardTest {
 protected:
  void OpenSkins() {
    ASSERT_TRUE(Press("Canvas/GamePlayPanel/Skins"));
    Frames(1);
  }
  void OpenStore() {
    ASSERT_TRUE(Press("Canvas/GamePlayPanel/Store"));
    Frames(1);
  }
  SkinsShop& skins() { return *GameObject::Find("Canvas/SkinsShop")->GetComponent<SkinsShop>(); }
  GameData Saved() { return *GameDataFileHandler::LocalReadGameData(); }
  static std::string Pack(int i, const char* face) { return "Canvas/SkinsShop/Pack" + std::to_string(i) + "/" + face; }
};

TEST_F(ShopTest, SavedPacksOfTheScenesNumberWinOtherwiseTheScenesPacksAreSaved) {
  using Packs = std::optional<std::vector<SkinPackSaveableData>>;
  const std::vector<SkinPackSaveableData> scene{{0, false}, {1, true}, {2, true}, {3, true}};  // skins.json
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
    GameDataManager::Instance().SaveProgress();
    LoadBoard();
    OpenSkins();
    const std::vector<SkinPackSaveableData> file = Saved().skinPackData.value_or(std::vector<SkinPackSaveableData>{});
    ASSERT_EQ(file.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(file[i].skinId, c.expected[i].skinId) << c.what << ", pack " << i;
      EXPECT_EQ(file[i].isLocked, c.expected[i].isLocked) << c.what << ", pack " << i;
      EXPECT_EQ(skins().skinPacks[i].skinPackId, c.expected[i].skinId) << c.what << ", pack " << i;
      EXPECT_EQ(Shown(Pack(static_cast<int>(i), "Locked")), c.expected[i].isLocked) << c.what << ", pack " << i;
      EXPECT_EQ(Shown(Pack(static_cast<int>(i), "Unlocked")), !c.expected[i].isLocked) << c.what << ", pack " << i;
    }
  }
}

TEST_F(ShopTest, AnUnlockedPackOnceSelectedGivesTheBoardItsFruits) {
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
  EXPECT_EQ(Held()->gameObject()->name(), "Cherry(Clone)") << "the fruit already held stays";
  RunFor(0.2);
  DropAt(ScreenX(0.0f));
  RunFor(0.2);
  EXPECT_EQ(Held()->gameObject()->name(), "Gumdrop(Clone)");
  Fruit* merged = board().SpawnFruit(2, {0, 0, 0});
  EXPECT_EQ(merged->gameObject()->name(), "Lollipop(Clone)");
  EXPECT_EQ(merged->fruitSprite->sprite.name, "candy_lollipop");
  EXPECT_EQ(merged->fruitSprite->sprite.tint, merged->fruitColor) << "drawn in its kind's colour";
}

TEST_F(ShopTest, APackTooDearShowsTheToastAndTheStoreAndNothingChanges) {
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
    skins().UnlockSkin(index);
    EXPECT_TRUE(log.Contains("There is no skin pack " + std::to_string(index) + " to unlock"));
  }
  EXPECT_EQ(Data().coins, 599);
  skins().SelectSkinPack(2);
  EXPECT_EQ(Saved().selectedSkinIndex, 2);
}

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
    ASSERT_TRUE(Press(c.button)) << c.button;
    const GameData saved = Saved();
    EXPECT_EQ(saved.coins, c.coins) << c.button;
    EXPECT_EQ(saved.destroyFruit, c.charges) << c.button;
    EXPECT_EQ(saved.destroySmallFruit, c.charges) << c.button;
    EXPECT_EQ(saved.upgradeFruit, c.charges) << c.button;
    EXPECT_EQ(GameObject::Find("Canvas/Store/Coins")->GetComponent<Text>()->text, std::to_string(c.coins)) << c.button;
    Frames(1);
    EXPECT_EQ(GameObject::Find("Canvas/GamePlayPanel/Coins")->GetComponent<Text>()->text, std::to_string(c.coins));
    EXPECT_EQ(GameObject::Find("Canvas/GamePlayPanel/UpdateFruit/Count")->GetComponent<Text>()->text,
              std::to_string(c.charges));
  }
}

TEST_F(ShopTest, GrantsStopAtTheEndsOfTheirCounters) {
  Data().coins = INT32_MAX - 100;
  Data().destroyFruit = INT32_MAX - 3;
  LoadBoard();
  OpenStore();
  ASSERT_TRUE(Press("Canvas/Store/SuperBundle"));
  ASSERT_TRUE(Press("Canvas/Store/Coins500"));
  const GameData saved = Saved();
  EXPECT_EQ(saved.coins, INT32_MAX);
  EXPECT_EQ(saved.destroyFruit, INT32_MAX);
  EXPECT_EQ(saved.upgradeFruit, 11);
}

TEST_F(ShopTest, TheTwentyFourHourRemovalKeepsTheLatestStart) {
  LoadBoard();
  OpenStore();
  ASSERT_TRUE(Press("Canvas/Store/RemoveAds24Hrs"));
  RunFor(90.0);
  ASSERT_TRUE(Press("Canvas/Store/RemoveAds24Hrs"));
  const GameData saved = Saved();
  EXPECT_TRUE(saved.removeAds24Hrs);
  EXPECT_EQ(saved.removeAds24HrsTimeStart.UtcTicks(), LocalTime::Now().UtcTicks());
  EXPECT_NEAR(LocalTime::Now().HoursSince(now), 90.0 / 3600.0, 1e-3);
}

TEST_F(ShopTest, TheSkinPagesOwnPurchasesUnlockEveryPackAndGiveCoins) {
  Data().coins = 10;
  LoadBoard();
  OpenSkins();
  ASSERT_TRUE(Press("Canvas/SkinsShop/Coins500"));
  EXPECT_EQ(Saved().coins, 510) << "on disk at once";
  ASSERT_TRUE(Press("Canvas/SkinsShop/UnlockAll"));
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
    SkinsShop& skinsShop = skins();
    OpenStore();
    c.call(skinsShop, *GameObject::Find("Canvas/Store")->GetComponent<Store>());
    EXPECT_EQ(Saved().coins, c.coins) << c.what;
    EXPECT_EQ(PlayerPrefs::GetInt(FennockStudio::FennockAds::REMOVE_ADS_KEY), 0) << c.what;
    EXPECT_FALSE(Saved().removeAds24Hrs) << c.what;
  }
}

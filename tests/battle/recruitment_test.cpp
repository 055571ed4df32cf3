// Recruitment: the unit cards' prices and faces, buying through the card button, the tutorial's cells,
// and the unit granted for a rewarded video.
#include <gtest/gtest.h>

#include "ad_mediation/fennock_ads.h"
#include "battle/level_controller.h"
#include "battle/marge_controller.h"
#include "battle_fixture.h"
#include "meta/pop_up.h"
#include "platform/ads/ad_simulation.h"

namespace {

class RecruitTest : public BattleTest {
 protected:
  bool PressCard(const std::string& id) {
    UnitInfo* card = Card(id);
    if (!card) return false;
    const bool pressed = card->itemButton->Press();
    Frames(1);
    return pressed;
  }
};

TEST_F(RecruitTest, PricesFollowTheCounterAndTheLevelNumber) {
  struct Case {
    int levelNo;
    int counter;
    int price;
    const char* label;  // with enough coins
  } cases[] = {
      {1, 1, 128, "128"},    {1, 2, 128, "128"},    {1, 3, 256, "256"},    {1, 4, 384, "384"},
      {3, 1, 128, "128"},    {3, 5, 512, "512"},    {6, 2, 648, "648"},    {13, 2, 10000, "10000"},
      {16, 2, 20000, "20K"}, {19, 3, 40000, "40K"}, {20, 2, 30000, "30K"}, {25, 3, 60000, "60K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.levelNo) + " counter " + std::to_string(c.counter));
    SeedReturningPlayer(1000000, 0, c.levelNo);
    Prefs().SetInt("archar", c.counter);
    Enter();
    UnitInfo* card = Card("archar");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->price, c.price);
    EXPECT_EQ(card->priceText->text, c.label);
    EXPECT_TRUE(card->itemButton->interactable);
  }
  EXPECT_EQ(Controller::Marge()->GetUnitPriceIncrementDelta("any kind"), 30000);
  EXPECT_EQ(Card("archar")->GetBasePrice(), 207000);  // the base chart takes part only in the check
}

TEST_F(RecruitTest, TheCardFacesByLevelAndCoins) {
  struct Case {
    int levelNo;
    int coins;  // the price is 128
    bool interactable;
    const char* face;
    const char* logo;
    const char* label;
  } cases[] = {
      {1, 100, false, "card_buy", "icon_coin", "128"},  // disabled: pressing is impossible
      {2, 100, false, "card_buy", "icon_coin", "128"}, {1, 128, true, "card_buy", "icon_coin", "128"},
      {3, 100, true, "card_ad", "icon_ad", "FREE"},  // free for a video; the button keeps its state
      {3, 128, true, "card_buy", "icon_coin", "128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.levelNo) + " coins " + std::to_string(c.coins));
    SeedReturningPlayer(c.coins, 0, c.levelNo);
    Enter();
    UnitInfo* card = Card("archar");
    EXPECT_EQ(card->itemButton->interactable, c.interactable);
    EXPECT_EQ(card->buttonBg->sprite.name, c.face);
    EXPECT_EQ(card->typeLogo->sprite.name, c.logo);
    EXPECT_EQ(card->priceText->text, c.label);
  }
  // Only owned kinds have a card.
  EXPECT_NE(Card("sword"), nullptr);
  EXPECT_EQ(Card("spear"), nullptr);
  Prefs().SetInt("spear", 1);
  Enter();
  EXPECT_NE(Card("spear"), nullptr);
}

TEST_F(RecruitTest, ShortPrices) {
  const std::pair<int, const char*> cases[] = {{999, "999"},   {10000, "10000"}, {10001, "10K"},
                                               {12800, "12K"}, {20000, "20K"},   {2147483647, "2147483K"}};
  for (auto [price, text] : cases) EXPECT_EQ(UnitInfo::ShortPrice(price), text) << price;
}

TEST_F(RecruitTest, BuyingPaysThePriceAndFillsTheFirstFreeCell) {
  SeedReturningPlayer(640);
  Enter();
  ASSERT_TRUE(PressCard("archar"));
  ASSERT_TRUE(PressCard("archar"));
  ASSERT_TRUE(PressCard("archar"));
  EXPECT_EQ(Coins(), 640 - 128 - 128 - 256);
  EXPECT_EQ(Prefs().GetInt("archar"), 4);
  for (int cell : {0, 1, 2}) {
    EXPECT_EQ(OnCell(cell), "archar 0");
    EXPECT_EQ(Saved(cell), "archar 0");
    EXPECT_EQ(Cell(cell)->newSpawnParticle->playCount(), 1);
  }
  EXPECT_EQ(GameObject::Find(content::battle::COINS_PATH)->GetComponent<Text>()->text, "128");
  // The cards were priced again: the next archer costs 384, more than is left.
  EXPECT_EQ(Card("archar")->price, 384);
  EXPECT_FALSE(Card("archar")->itemButton->interactable);
  EXPECT_TRUE(Card("sword")->itemButton->interactable);
  // Paying exactly the price is allowed and leaves nothing.
  ASSERT_TRUE(PressCard("sword"));
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(OnCell(3), "sword 0");
  RunFor(0.7);
  EXPECT_NEAR(UnitOn(3)->transform().localScale().x, 1.0f, 1e-3f);  // the pop-in ends at full size
}

TEST_F(RecruitTest, AFullGridTakesNothing) {
  SeedReturningPlayer(5000);
  Enter();
  for (int cell = 0; cell < 15; ++cell)
    if (!UnitOn(cell)) Place(cell, "sword", 0);
  const size_t army = Player()->mainPlayerCommonView.size();
  ASSERT_TRUE(PressCard("archar"));
  EXPECT_EQ(Coins(), 5000);
  EXPECT_EQ(Prefs().GetInt("archar"), 1);
  EXPECT_EQ(Player()->mainPlayerCommonView.size(), army);
}

TEST_F(RecruitTest, TheCardLessonsPlaceTheirUnitsOnTheirCells) {
  struct Case {
    int step;
    const char* card;  // the lesson's card (the menu switches the other one off)
    bool lessonCellTaken;
    int expectedCell;
  } cases[] = {{2, "archar", false, 1}, {4, "sword", false, 13}, {2, "archar", true, 0}, {3, "archar", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + (c.lessonCellTaken ? ", lesson cell taken" : ""));
    ForgetArmy();
    SeedReturningPlayer(1000);
    Prefs().SetInt(TUTORIAL, c.step);
    LevelController::tutorialCounter = 1;  // the tutorial is running in this process
    Enter();
    if (c.lessonCellTaken) Place(c.step == 2 ? 1 : 13, "sword", 3);
    ASSERT_TRUE(PressCard(c.card));
    EXPECT_EQ(OnCell(c.expectedCell), std::string(c.card) + " 0");
    EXPECT_EQ(Saved(c.expectedCell), std::string(c.card) + " 0");
  }
}

TEST_F(RecruitTest, WithoutEnoughCoinsFromLevelThreeAVideoGrantsTheUnit) {
  SeedReturningPlayer(100, 0, 3);
  Enter();
  StartAds();
  ASSERT_TRUE(PressCard("archar"));
  EXPECT_EQ(Prefs().GetInt("archar"), 1);  // nothing before the reward
  RunFor(3.0);
  EXPECT_EQ(Prefs().GetInt("archar"), 2);
  EXPECT_EQ(OnCell(0), "archar 0");
  EXPECT_EQ(Coins(), 100);
  EXPECT_FALSE(log.Contains("Ad isn't available"));
}

TEST_F(RecruitTest, WithoutAVideoThePopUpOpensAndNothingIsGranted) {
  SeedReturningPlayer(100, 0, 3);
  NoRewardedVideos();
  Enter();
  StartAds();
  ASSERT_TRUE(PressCard("archar"));
  RunFor(3.0);
  EXPECT_TRUE(log.Contains("Pop-up: Ad isn't available right now."));
  EXPECT_TRUE(PopUp::Instance->IsOpen());
  EXPECT_EQ(PopUp::Instance->cancelTextValue->text, "Ok");
  EXPECT_FALSE(PopUp::Instance->submit->activeSelf());
  EXPECT_EQ(Prefs().GetInt("archar"), 1);
  EXPECT_EQ(OnCell(0), "-");
}

// The reward comes seconds after the press; by then the chosen cell can be taken, or the whole level
// gone with its scene.
TEST_F(RecruitTest, ALateRewardFindsACellThatIsStillThere) {
  SeedReturningPlayer(100, 0, 3);
  Enter();
  StartAds();
  ASSERT_TRUE(PressCard("archar"));
  Place(0, "sword", 2);  // the cell the purchase chose
  RunFor(3.0);
  EXPECT_EQ(OnCell(0), "sword 2");
  EXPECT_EQ(OnCell(1), "archar 0");
  EXPECT_EQ(Prefs().GetInt("archar"), 2);

  // The scene is left while the video plays: with no battle there is nothing to place.
  ASSERT_TRUE(PressCard("archar"));
  engine->LoadSceneNow("MainMenu");
  RunFor(3.0);
  EXPECT_EQ(Prefs().GetInt("archar"), 2);
  EXPECT_TRUE(log.Contains("has no free cell; nothing is granted"));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(RecruitTest, AMissingChartEntryKeepsTheOldPrice) {
  SeedReturningPlayer(1000);
  Enter();
  UnitInfo* card = Card("archar");
  ASSERT_EQ(card->price, 128);
  Level()->unitPriceDeltaChart.clear();
  card->UpdatePrice();
  EXPECT_TRUE(log.Contains("got NO ITEM -1  160 id archar"));
  EXPECT_EQ(card->price, 128);
  card->CheckForTutorial();
  EXPECT_EQ(card->price, 128);  // only in the archer lesson
  Prefs().SetInt(TUTORIAL, 2);
  card->CheckForTutorial();
  EXPECT_EQ(card->price, 2);
  EXPECT_EQ(card->priceText->text, "2");
}

}  // namespace

// The purchase page in the battle scene: carousels open on the stored selection, an owned item is
// selected when it snaps into the middle, buying refreshes both coin labels, too few coins shake the
// coin display and open the coin box, and the back key leaves the page.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "meta/incentive_pop_up.h"
#include "meta/ui_purchase.h"

namespace {

class PurchasePageTest : public BattleTest {
 protected:
  static constexpr const char* PAGE = "Canvas/Pages/PurchasePage";
  std::string Item(const std::string& carousel, const std::string& id) {
    return std::string(PAGE) + "/" + carousel + "/PutItemsUnderThisObject/" + id;
  }
  UIPurchase& Page() { return *UIPurchase::Instance; }
};

TEST_F(PurchasePageTest, BrowsingSelectingAndBuyingItems) {
  SeedReturningPlayer(600);
  Prefs().SetString("selected_character", "char2");
  Prefs().SetString("selected_stick", "nothing like it");
  Enter();
  ASSERT_TRUE(PressPath(std::string(content::battle::MENU_PATH) + "/Store"));
  RunFor(2.0);
  ASSERT_TRUE(Shown(PAGE));
  EXPECT_EQ(TextAt(std::string(PAGE) + "/CoinRoot/Coins"), "600");
  EXPECT_EQ(Page().playerGroup->CURRENT_ITEM_IND, 2) << "opened on the stored item";
  EXPECT_EQ(Page().stickGroup->CURRENT_ITEM_IND, 0) << "no match: where it is";
  EXPECT_EQ(Prefs().GetString("selected_character"), "char2") << "not owned: not selected";

  ASSERT_TRUE(PressPath(Item("Characters", "char1")));
  EXPECT_EQ(Coins(), 100);
  EXPECT_EQ(TextAt(std::string(PAGE) + "/CoinRoot/Coins"), "100");
  EXPECT_EQ(Prefs().GetInt("char1"), 1);
  EXPECT_EQ(Prefs().GetString("selected_character"), "char1");
  EXPECT_FALSE(Shown(Item("Characters", "char1") + "/Lock"));

  // Too few coins for char2, twice quickly: the coin box opens and the coin display shakes from where it is.
  ASSERT_TRUE(PressPath(Item("Characters", "char2")));
  RunFor(0.15);
  ASSERT_TRUE(PressPath(Item("Characters", "char2")));
  RunFor(0.5);
  EXPECT_TRUE(Shown("IncentivePopUp/Canvas/CoinBox"));
  EXPECT_EQ(Page().coinRoot->transform().localPosition().x, 0.0f);
  EXPECT_EQ(Coins(), 100);
  ASSERT_TRUE(PressPath("IncentivePopUp/Canvas/CoinBox/Close"));
  RunFor(0.5);

  // A drag that leaves char0 in the middle selects it: it is owned.
  Page().playerGroup->scrollPanel->SetAnchoredPosition({-10, 0});
  RunFor(1.0);
  EXPECT_EQ(Prefs().GetString("selected_character"), "char0");

  Input::QueueKey(KeyCode::Escape);
  RunFor(3.5);
  EXPECT_FALSE(Shown(PAGE));
  EXPECT_TRUE(Shown(content::battle::MENU_PATH));
}

}  // namespace

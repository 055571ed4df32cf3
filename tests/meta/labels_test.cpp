// The number labels and the score keeper: which label registers, number forms, the best score, and
// a purchase page whose carousels have nothing to show.
#include <gtest/gtest.h>

#include "meta/score_labels.h"
#include "meta/score_manager.h"
#include "meta/ui_purchase.h"
#include "meta_fixture.h"
#include "platform/core/player_prefs.h"

namespace {

// Builds the number labels and the purchase page by hand on bare objects and checks what they
// show. The labels are updated through static functions that reach whichever label has registered
// itself, so the order in which a test creates them matters. ScoreManager::score is static too and
// MetaTest does not reset it, hence the TearDown here.
class LabelsTest : public MetaTest {
 protected:
  template <class L>
  Text* Label(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    auto* t = go->AddComponent<Text>();
    go->AddComponent<L>()->currencyText = t;
    return t;
  }
  void TearDown() override {
    ScoreManager::score = 0;
    MetaTest::TearDown();
  }
};

// The two kinds register in opposite ways: a later battle label replaces the earlier one, while a
// later store label is passed over.
TEST_F(LabelsTest, TheNewestBattleLabelAndTheFirstStoreLabelShowTheBalance) {
  UIGamePlayCurrency::UpdateCurrency(5);  // no label: nothing happens
  Text* menu = Label<UIGamePlayCurrency>("MenuCoins");
  Text* over = Label<UIGamePlayCurrency>("GameOverCoins");
  Text* store = Label<UIPurchasePageCurrency>("StoreCoins");
  Text* second = Label<UIPurchasePageCurrency>("OtherStoreCoins");
  UIGamePlayCurrency::UpdateCurrency(-12);
  UIPurchasePageCurrency::UpdateCurrency(340);
  EXPECT_EQ(over->text, "-12");
  EXPECT_EQ(menu->text, "");
  EXPECT_EQ(store->text, "340");
  EXPECT_EQ(second->text, "");
  // A purchase refreshes both through the purchase manager.
  GameObject::Create("Store")->AddComponent<PurchaseManager>();
  // Both labels go to 77, not to 340 + 77: they show the store's balance and keep no sum of their
  // own.
  StoreManager::GiveProduct(COINS, 77);
  EXPECT_EQ(over->text, "77");
  EXPECT_EQ(store->text, "77");
}

TEST_F(LabelsTest, ScoresAndTheBestScore) {
  EXPECT_EQ(ScoreText(10), "10");
  EXPECT_EQ(ScoreText(12.5), "12.5");
  auto* over = GameObject::Create("GameOverScore")->AddComponent<UIGameOverScore>();
  for (Ref<Text>* l : {&over->bestScoreText, &over->bestScoreText2})
    *l = GameObject::Create("Best")->AddComponent<Text>();
  EXPECT_EQ(UIGameOverScore::UpdateBestScore(7)->text, "BEST 7");
  EXPECT_EQ(over->bestScoreText2->text, "BEST 7");

  ScoreManager::IncreaseScore(50);
  // Without a display the call is dropped altogether, not kept for later.
  EXPECT_EQ(ScoreManager::score, 0) << "no battle display";
  auto* display = GameObject::Create("Score")->AddComponent<UIGamePlayScore>();
  display->currentScoreText = display->gameObject()->AddComponent<Text>();
  ScoreManager::IncreaseScore(50);
  // The 50 passed in ends as 10, so the argument is not simply added to the score.
  EXPECT_EQ(ScoreManager::score, 10);
  EXPECT_EQ(display->currentScoreText->text, "10");

  int celebrated = 0;
  const auto celebrate = [&](bool) { ++celebrated; };
  // Equalling the best of 30 is no new best. 31.7 beats it, is stored cut to 31 and celebrates. A
  // first best, over a stored 0, is stored without celebration.
  struct Case {
    int stored;
    double score;
    int storedAfter;
    int celebrations;
  } cases[] = {{30, 30, 30, 0}, {30, 31.7, 31, 1}, {0, 4, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    PlayerPrefs::SetInt(ScoreManager::BEST_SCORE_KEY, c.stored);
    ScoreManager::score = c.score;
    celebrated = 0;
    ScoreManager::SetBestScore(celebrate);
    EXPECT_EQ(ScoreManager::GetBestScore(), c.storedAfter);
    EXPECT_EQ(celebrated, c.celebrations);
  }
}

TEST_F(LabelsTest, APurchasePageWithoutItemsShowsNone) {
  GameObject* page = GameObject::Create("PurchasePage");
  // Kept inactive until playerGroup is set, so that the page does not start up without its
  // carousel.
  page->SetActive(false);
  auto* purchase = page->AddComponent<UIPurchase>();
  GameObject* carousel = GameObject::Create("Characters", &page->transform());
  carousel->SetActive(false);
  auto* group = carousel->AddComponent<ScrollSnapLayoutGroup>();
  group->SetUp();
  purchase->playerGroup = group;
  page->SetActive(true);
  Frames(2);
  // The page itself must switch the carousel on, even with no items in it.
  EXPECT_TRUE(carousel->activeSelf());
  EXPECT_TRUE(group->items.empty());
  EXPECT_EQ(group->initialPos, Vec3::zero);
}

}  // namespace

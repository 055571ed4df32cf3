// The main menu: its level row and arena pictures, and the first-play tutorial from step 1 to 6
// played through the screens (card presses, pointer drags, fights ended by the level's own hooks).
#include <gtest/gtest.h>

#include "battle/menus/ui_menu.h"
#include "battle_fixture.h"
#include "meta/ui.h"
#include "platform/physics3d/collider.h"

namespace {

class MenuTest : public BattleTest {
 protected:
  UIMenu& Menu() { return *UIMenu::Instance; }
  std::string MenuPath(const std::string& rest) { return std::string(content::battle::MENU_PATH) + "/" + rest; }
  // Wins the level the menu shows: its opponents are gone when the fight starts; then the next level.
  void WinAndGoOn() {
    View()->opponentList->clear();
    ASSERT_TRUE(PressPath(content::battle::PLAY_PATH));
    RunFor(5.5);  // the win's 2.5 s, the page's panel and its 2 s reveal
    ASSERT_TRUE(PressPath(std::string(content::battle::GAME_OVER_PATH) + "/Next"));
    RunFor(3.5);  // the loading screen, the new scene, its cover
  }
  bool Draggable(int cell) { return UnitOn(cell) && UnitOn(cell)->inputHandler->isInGenUpdateMode; }
};

TEST_F(MenuTest, TheLevelRowAndTheArenaPictures) {
  struct Case {
    int levelNo;
    const char* row;  // indicators 1..10: p passed, c current, w white, b boss
  } cases[] = {{1, "cwwwwwwwwb"}, {5, "ppppcwwwwb"}, {10, "pppppppppc"}, {21, "cwwwwwwwwb"}, {30, "pppppppppc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelNo);
    SeedReturningPlayer(0, 0, c.levelNo);
    Enter();
    std::string row;
    for (int k = 1; k <= 10; ++k) {
      const Color got = Menu().levelIndicatorList[static_cast<size_t>(k)]->color;
      row += got == Menu().passedLevelColor ? 'p' : got == Menu().currentLevelColor ? 'c' : got == Menu().bossLevelColor ? 'b' : got == Color::White() ? 'w' : '?';
    }
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(TextAt(MenuPath("Level")), "LEVEL " + std::to_string(c.levelNo));
    EXPECT_EQ(Menu().levelIndicatorList[0]->color, Color::White()) << "indicator 0 is never coloured";
  }
  // The arena to come: index 10 up to level index 9, then i + 11; the first when the list is too short.
  struct Arena {
    int index;
    size_t count;
    size_t next;
  } arenas[] = {{0, 12, 10}, {9, 12, 10}, {10, 12, 0}, {0, 6, 0}, {11, 30, 22}, {19, 30, 0}};
  for (const Arena& a : arenas) EXPECT_EQ(UIMenu::NextArenaIndex(a.index, a.count), a.next) << a.index << " of " << a.count;
  EXPECT_EQ(Menu().nextArenaImage->sprite.name, Level()->levels[10].levleImage.name);  // level index 0 of 12
}

TEST_F(MenuTest, TheTutorialRunsFromTheFirstVisitToTheFirstMerge) {
  Enter();
  // Step 1: the cards wait; the first fight is with the starting archer alone.
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), 2);
  EXPECT_FALSE(Shown(content::battle::CARDS_PATH));
  EXPECT_TRUE(Shown(content::battle::PLAY_PATH));
  WinAndGoOn();
  EXPECT_EQ(Coins(), 40);

  // Step 2: the archer card costs 2 and the sword card is off; only the starting archer can move.
  UnitInfo* archer = Card("archar");
  ASSERT_NE(archer, nullptr);
  EXPECT_EQ(archer->priceText->text, "2");
  EXPECT_FALSE(Card("sword")->itemButton->interactable);
  EXPECT_TRUE(Shown(MenuPath("GuidePanel")));
  EXPECT_TRUE(Draggable(11));
  ASSERT_TRUE(PressPath(std::string(content::battle::CARDS_PATH) + "/archar"));
  EXPECT_EQ(Coins(), 38);
  EXPECT_EQ(Saved(1), "archar 0");
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), 3);
  EXPECT_FALSE(Shown(content::battle::PLAY_PATH));
  EXPECT_FALSE(Cell(0)->GetComponent<BoxCollider>()->enabled()) << "only cell 12 takes the archer";
  EXPECT_TRUE(Cell(12)->GetComponent<BoxCollider>()->enabled());

  // Step 3: the starting archer is dragged onto cell 12.
  DragCell(11, 12);
  EXPECT_EQ(OnCell(12), "archar 0");
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), 4);
  EXPECT_TRUE(Shown(content::battle::PLAY_PATH));
  EXPECT_FALSE(Shown(MenuPath("CardPanel")));
  EXPECT_FALSE(Draggable(12));
  WinAndGoOn();
  EXPECT_EQ(Coins(), 38 + 400);  // level 2 pays 40, ten times over

  // Step 4: the sword lesson; the sword goes to cell 13.
  EXPECT_EQ(Card("sword")->priceText->text, "2");
  EXPECT_FALSE(Card("archar")->itemButton->interactable);
  ASSERT_TRUE(PressPath(std::string(content::battle::CARDS_PATH) + "/sword"));
  EXPECT_EQ(OnCell(13), "sword 0");
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), 5);
  EXPECT_TRUE(Draggable(12));
  EXPECT_FALSE(Draggable(1));

  // Step 5: the two archers merge; the tutorial is done and the lesson purchases do not count.
  DragCell(12, 1);
  EXPECT_EQ(OnCell(1), "archar 1");
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), LevelController::TUTORIAL_DONE);
  EXPECT_EQ(Prefs().GetInt("archar"), 1);
  EXPECT_EQ(Prefs().GetInt("sword"), 1);
  EXPECT_TRUE(Draggable(1));
  EXPECT_TRUE(Shown(content::battle::PLAY_PATH));
  EXPECT_GE(LevelController::tutorialCounter, 5);
}

}  // namespace

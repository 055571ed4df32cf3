// The main menu: its level row and arena pictures, the play button clear of the grid, the settings
// drop-down, the notices of refused drags, and the first-play tutorial from step 1 to 6 played
// through the screens (card presses, pointer drags, fights ended by the level's own hooks) with what
// its guide shows at each step.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/marge_controller.h"
#include "battle/menus/ui_guide.h"
#include "battle/menus/ui_menu.h"
#include "battle_fixture.h"
#include "meta/ui.h"
#include "meta/ui_sound.h"
#include "platform/physics3d/collider.h"

namespace {

// The screen rectangle a world box covers, through the main camera.
Rect2 OnScreen(const Bounds& b) {
  Vector2 lo(1e9f), hi(-1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 c = b.center + b.extents() * Vector3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
    const Vector3 s = Camera::main()->WorldToScreenPoint(c);
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
// The screen rectangle of a widget.
Rect2 OnScreen(const RectTransform& w) {
  const Rect2 c = w.CanvasBounds();
  const Vector2 lo = w.canvas()->CanvasToScreen(c.min()), hi = w.canvas()->CanvasToScreen(c.max());
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
bool Overlap(const Rect2& a, const Rect2& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
std::string Describe(const Rect2& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ") " +
         std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height));
}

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

  UIGuide& Guide() { return *Menu().guide; }
  std::string Toast() { return TextAt(MenuPath("Toast")); }
  // The guide's hand taps the widget at a path: the tip of its finger is on the widget.
  void ExpectHandOn(const std::string& path) {
    const auto tip = Guide().HandTip();
    ASSERT_TRUE(tip) << "no hand";
    const Rect2 r = GameObject::Find(path)->GetComponent<RectTransform>()->CanvasBounds();
    EXPECT_TRUE(r.Contains(*tip)) << "the hand is at " << tip->x << ", " << tip->y << ", not on " << path << " "
                                  << Describe(r);
    EXPECT_EQ(Guide().target(), nullptr);
  }
  // The guide drags the unit on cell `from` to cell `to`, the only cell that glows: over one of its
  // cycles the tip of the hand passes over the unit and over the target cell.
  void ExpectDragShown(int from, int to) {
    EXPECT_EQ(Guide().target(), Cell(to));
    for (int i = 0; i < static_cast<int>(View()->gridList.size()); ++i) {
      EXPECT_EQ(Cell(i)->IsGuided(), i == to) << CellName(i);
      EXPECT_EQ(Cell(i)->selectionGlow->activeSelf(), i == to) << CellName(i);
    }
    const Vector2 unit = PressPointOf(*UnitOn(from));
    const Vector3 cell = Camera::main()->WorldToScreenPoint(Cell(to)->transform().position());
    float nearUnit = 1e9f, nearCell = 1e9f;
    for (double t = 0; t < UIGuide::DRAG_CYCLE; t += kFrame) {
      Frames(1);
      const auto tip = Guide().HandTip();
      ASSERT_TRUE(tip) << "no hand";
      nearUnit = std::min(nearUnit, std::hypot(tip->x - unit.x, tip->y - unit.y));
      nearCell = std::min(nearCell, std::hypot(tip->x - cell.x, tip->y - cell.y));
    }
    EXPECT_LT(nearUnit, 30.0f) << "the hand starts on the unit of " << CellName(from);
    EXPECT_LT(nearCell, 30.0f) << "the hand ends on " << CellName(to);
  }
};

TEST_F(MenuTest, ThePlayButtonHidesNoCellAndNoUnit) {
  SeedReturningPlayer(0);
  Enter();
  // Every cell holds a unit of the last (largest) generation, the kinds in turn.
  const std::vector<margeGen>& kinds = Controller::Marge()->unitList;
  for (int i = 0; i < static_cast<int>(View()->gridList.size()); ++i)
    if (!UnitOn(i)) {
      const margeGen& kind = kinds[static_cast<size_t>(i) % kinds.size()];
      ASSERT_NE(Place(i, kind.unitID, kind.generationCount() - 1), nullptr);
    }
  const Rect2 play = OnScreen(*GameObject::Find(content::battle::PLAY_PATH)->GetComponent<RectTransform>());
  for (int i = 0; i < static_cast<int>(View()->gridList.size()); ++i) {
    const Rect2 cell = OnScreen(Cell(i)->gridMesh->bounds());
    EXPECT_FALSE(Overlap(play, cell)) << CellName(i) << " " << Describe(cell) << " under play " << Describe(play);
    for (Renderer* part : UnitOn(i)->gameObject()->GetComponentsInChildren<Renderer>()) {
      const Rect2 r = OnScreen(part->bounds());
      EXPECT_FALSE(Overlap(play, r)) << "the unit on " << CellName(i) << ": " << part->gameObject()->Path() << " "
                                     << Describe(r);
    }
  }
}

TEST_F(MenuTest, TheSettingsDropDownOpensOverTheLevelRowAndItsSoundSwitchShowsItsState) {
  SeedReturningPlayer(0);
  Enter();
  const std::string sound = MenuPath("SettingsMore/Sound");
  ASSERT_TRUE(PressPath(MenuPath("Settings")));
  EXPECT_EQ(TextAt(sound), UISound::SOUND_ON_TEXT);
  // The switch's top half lies over the level row: a tap there reaches the switch, not a dot.
  const Rect2 dot =
      GameObject::Find(MenuPath("LevelIndicators/Indicator (3)"))->GetComponent<RectTransform>()->CanvasBounds();
  const Rect2 sw = GameObject::Find(sound)->GetComponent<RectTransform>()->CanvasBounds();
  const Vector2 tap(sw.center().x, dot.center().y);
  ASSERT_TRUE(sw.Contains(tap) && dot.Contains(tap)) << "the switch no longer meets the row";
  RunFor(EventSystem::current()->newWidgetGuard);  // the drop-down has just opened
  Input::QueuePointer(PointerEvent::Down, tap);
  Frames(1);
  Input::QueuePointer(PointerEvent::Up, tap);
  Frames(1);
  EXPECT_FALSE(SoundManager::isSound);
  EXPECT_EQ(TextAt(sound), UISound::SOUND_OFF_TEXT);
  // The next visit shows the stored state.
  Restart();
  Enter();
  ASSERT_TRUE(PressPath(MenuPath("Settings")));
  EXPECT_EQ(TextAt(sound), UISound::SOUND_OFF_TEXT);
  ASSERT_TRUE(PressPath(sound));
  EXPECT_EQ(TextAt(sound), UISound::SOUND_ON_TEXT);
}

TEST_F(MenuTest, ARefusedDropSaysWhy) {
  struct Case {
    const char* what;
    const char* target;   // the unit on cell 0: "kind gen", or "-" for none
    const char* dragged;  // the unit dragged from cell 1
    const char* notice;   // "" for none
  } cases[] = {
      {"another kind", "sword 0", "archar 0", "Only two equal units merge"},
      {"another generation", "archar 1", "archar 0", "Only two equal units merge"},
      {"the last generation", "archar 4", "archar 4", "These units are at their strongest"},
      {"a merge", "archar 0", "archar 0", ""},
      {"a free cell", "-", "archar 0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeedReturningPlayer(0);
    ForgetArmy();
    Enter();
    const auto place = [&](int cell, const std::string& unit) {
      const size_t space = unit.find(' ');
      return Place(cell, unit.substr(0, space), std::stoi(unit.substr(space + 1)));
    };
    if (c.target != std::string("-")) {
      ASSERT_NE(place(0, c.target), nullptr);
    }
    ASSERT_NE(place(1, c.dragged), nullptr);
    DragCell(1, 0);
    EXPECT_EQ(Shown(MenuPath("Toast")), *c.notice != 0);
    if (*c.notice) {
      EXPECT_EQ(Toast(), c.notice);
    }
    Restart();
  }
}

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
      row += got == Menu().passedLevelColor    ? 'p'
             : got == Menu().currentLevelColor ? 'c'
             : got == Menu().bossLevelColor    ? 'b'
             : got == Color::White()           ? 'w'
                                               : '?';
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
  for (const Arena& a : arenas)
    EXPECT_EQ(UIMenu::NextArenaIndex(a.index, a.count), a.next) << a.index << " of " << a.count;
  EXPECT_EQ(Menu().nextArenaImage->sprite.name, Level()->levels[10].levleImage.name);  // level index 0 of 12
}

TEST_F(MenuTest, TheTutorialRunsFromTheFirstVisitToTheFirstMerge) {
  Enter();
  // Step 1: the cards wait; the first fight is with the starting archer alone.
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), 2);
  EXPECT_FALSE(Shown(content::battle::CARDS_PATH));
  EXPECT_TRUE(Shown(content::battle::PLAY_PATH));
  ExpectHandOn(content::battle::PLAY_PATH);
  WinAndGoOn();
  EXPECT_EQ(Coins(), 40);

  // Step 2: the archer card costs 2 and the sword card is off; only the starting archer can move.
  UnitInfo* archer = Card("archar");
  ASSERT_NE(archer, nullptr);
  EXPECT_EQ(archer->priceText->text, "2");
  EXPECT_FALSE(Card("sword")->itemButton->interactable);
  EXPECT_TRUE(Shown(MenuPath("GuidePanel")));
  EXPECT_TRUE(Draggable(11));
  ExpectHandOn(std::string(content::battle::CARDS_PATH) + "/archar");
  ASSERT_TRUE(PressPath(std::string(content::battle::CARDS_PATH) + "/archar"));
  EXPECT_EQ(Coins(), 38);
  EXPECT_EQ(Saved(1), "archar 0");
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), 3);
  EXPECT_FALSE(Shown(content::battle::PLAY_PATH));
  EXPECT_FALSE(Cell(0)->GetComponent<BoxCollider>()->enabled()) << "only cell 12 takes the archer";
  EXPECT_TRUE(Cell(12)->GetComponent<BoxCollider>()->enabled());

  // Step 3: the starting archer is dragged onto cell 12, which glows. The bought archer is held
  // still, and a drop elsewhere is refused; each says so.
  ExpectDragShown(11, 12);
  DragCell(1, 5);
  EXPECT_EQ(Toast(), UIGuide::RefusalText(DragRefusal::Locked));
  EXPECT_EQ(OnCell(1), "archar 0");
  DragCell(11, 0);
  EXPECT_EQ(Toast(), UIGuide::RefusalText(DragRefusal::OffTarget));
  EXPECT_EQ(OnCell(11), "archar 0");
  DragCell(11, 12);
  EXPECT_EQ(OnCell(12), "archar 0");
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), 4);
  EXPECT_TRUE(Shown(content::battle::PLAY_PATH));
  EXPECT_FALSE(Shown(MenuPath("CardPanel")));
  EXPECT_FALSE(Draggable(12));
  ExpectHandOn(content::battle::PLAY_PATH);
  EXPECT_FALSE(Cell(12)->IsGuided());
  WinAndGoOn();
  EXPECT_EQ(Coins(), 38 + 400);  // level 2 pays 40, ten times over

  // Step 4: the sword lesson; the sword goes to cell 13.
  EXPECT_EQ(Card("sword")->priceText->text, "2");
  EXPECT_FALSE(Card("archar")->itemButton->interactable);
  ExpectHandOn(std::string(content::battle::CARDS_PATH) + "/sword");
  ASSERT_TRUE(PressPath(std::string(content::battle::CARDS_PATH) + "/sword"));
  EXPECT_EQ(OnCell(13), "sword 0");
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), 5);
  EXPECT_TRUE(Draggable(12));
  EXPECT_FALSE(Draggable(1));

  // Step 5: the two archers merge; the tutorial is done and the lesson purchases do not count.
  ExpectDragShown(12, 1);
  DragCell(12, 1);
  EXPECT_EQ(OnCell(1), "archar 1");
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), LevelController::TUTORIAL_DONE);
  EXPECT_EQ(Prefs().GetInt("archar"), 1);
  EXPECT_EQ(Prefs().GetInt("sword"), 1);
  EXPECT_TRUE(Draggable(1));
  EXPECT_TRUE(Shown(content::battle::PLAY_PATH));
  ExpectHandOn(content::battle::PLAY_PATH);
  EXPECT_GE(LevelController::tutorialCounter, 5);
}

}  // namespace

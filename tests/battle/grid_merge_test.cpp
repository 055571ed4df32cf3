// The army grid: the merge rule, dragging units with the pointer through the camera, dropping, merging,
// and the saved cell keys after every step.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "battle/marge_controller.h"
#include "battle_fixture.h"

namespace {

class GridTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SeedReturningPlayer(0);
  }
  Vector2 Above(int cell) { return HoldPointAbove(Cell(cell)->transform().position()); }
  Vector2 Press(int cell) { return PressPointOf(*UnitOn(cell)); }
  // Starts a drag on a cell's unit and holds it above each of the given points for a few frames.
  void PressAndHold(int cell, std::initializer_list<Vector2> points) {
    const Vector2 press = Press(cell);
    Input::QueuePointer(PointerEvent::Down, press);
    Frames(1);
    Hold(press, 5);  // the first drag frame lifts the unit; the lift's short height tween ends
    for (const Vector2& p : points) Hold(p, 8);
  }
  void Hold(const Vector2& p, int frames) {
    for (int i = 0; i < frames; ++i) {
      Input::QueuePointer(PointerEvent::Move, p);
      Frames(1);
    }
  }
  void ReleaseAt(const Vector2& p) {
    Input::QueuePointer(PointerEvent::Up, p);
    Frames(12);
  }
};

TEST_F(GridTest, TheMergeRule) {
  struct Case {
    const char* name;
    const char* standing;  // kind on the target cell, "" for none
    int standingGen;
    const char* dragged;
    int draggedGen;
    bool draggedIsStanding;
    bool merges;
  } cases[] = {
      {"equal archers", "archar", 0, "archar", 0, false, true},
      {"equal below the last", "sword", 3, "sword", 3, false, true},
      {"other generation", "archar", 1, "archar", 0, false, false},
      {"other kind", "archar", 0, "sword", 0, false, false},
      {"last generation", "archar", 4, "archar", 4, false, false},
      {"the cell's own unit", "archar", 0, "", 0, true, false},
      {"empty cell", "", 0, "archar", 0, false, false},
      {"nobody dragged", "archar", 0, "", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetArmy();
    Enter();
    CommonView* standing = *c.standing ? Place(0, c.standing, c.standingGen) : nullptr;
    CommonView* dragged = *c.dragged ? Place(1, c.dragged, c.draggedGen) : nullptr;
    if (c.draggedIsStanding) dragged = standing;
    EXPECT_EQ(Cell(0)->CheckForMarge(dragged), c.merges);
    EXPECT_EQ(Cell(0)->UpdateGridSelection(true, dragged) == Cell(0), c.merges || !*c.standing);
    EXPECT_EQ(Cell(0)->isCanBeMarged, c.merges);
  }
  EXPECT_EQ(Controller::Marge()->GetThisUnit("archar")->generationCount(), 5);
}

TEST_F(GridTest, DroppingAnArcherOnAnEqualArcherMergesThem) {
  Enter();
  Place(0, "archar", 0);
  Place(1, "archar", 0);
  EXPECT_EQ(Player()->mainPlayerCommonView.size(), 3u);  // with the starting archer
  DragCell(1, 0);
  EXPECT_EQ(OnCell(0), "archar 1");
  EXPECT_EQ(Saved(0), "archar 1");
  EXPECT_EQ(OnCell(1), "-");
  EXPECT_EQ(Saved(1), "-");
  EXPECT_EQ(Player()->mainPlayerCommonView.size(), 2u);
  EXPECT_TRUE(log.Contains("Merge reveal: archar generation 1"));
  EXPECT_EQ(Cell(0)->margeParticle->playCount(), 1);
  RunFor(0.7);
  EXPECT_NEAR(UnitOn(0)->transform().localScale().x, 1.15f, 1e-3f);  // the pop-in ended at full size
  // The reveal covers the screen until its button closes it. Other kinds show no reveal.
  RunFor(3.0);
  ASSERT_TRUE(GameObject::Find("Canvas/MergePanel/GotIt")->GetComponent<Button>()->Press());
  Place(2, "spear", 0);
  Place(3, "spear", 0);
  DragCell(3, 2);
  EXPECT_EQ(OnCell(2), "spear 1");
  EXPECT_FALSE(log.Contains("Merge reveal: spear"));
}

TEST_F(GridTest, UnitsNeverSwapAndTheLastGenerationNeverMerges) {
  struct Case {
    const char* target;
    int targetGen;
    const char* dragged;
    int draggedGen;
  } cases[] = {{"archar", 1, "archar", 0}, {"sword", 0, "archar", 0}, {"archar", 4, "archar", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dragged) + " onto " + c.target);
    ForgetArmy();
    Enter();
    Place(0, c.target, c.targetGen);
    CommonView* dragged = Place(1, c.dragged, c.draggedGen);
    DragCell(1, 0);
    const std::string target = std::string(c.target) + " " + std::to_string(c.targetGen);
    const std::string back = std::string(c.dragged) + " " + std::to_string(c.draggedGen);
    EXPECT_EQ(OnCell(0), target);
    EXPECT_EQ(Saved(0), target);
    EXPECT_EQ(OnCell(1), back);  // back on its own cell
    EXPECT_EQ(Saved(1), back);
    EXPECT_NEAR(Vec3::Distance(dragged->transform().position(), Cell(1)->transform().position()), 0.0f, 1e-3f);
    EXPECT_NE(Cell(0)->gridMesh->material, Cell(0)->margeSelectedMat);
  }
}

TEST_F(GridTest, TheLastValidTargetDecidesTheDrop) {
  // Over a free cell, then over empty ground (in front of the grid): the unit lands on the free cell.
  Enter();
  Place(1, "archar", 0);
  const Vector2 ground = HoldPointAbove({-3.15f, 0, -12.0f});
  PressAndHold(1, {Above(2), ground});
  ReleaseAt(ground);
  EXPECT_EQ(OnCell(2), "archar 0");
  EXPECT_EQ(Saved(2), "archar 0");
  EXPECT_EQ(Saved(1), "-");

  // Over a mergeable cell, then over an occupied one that cannot merge: the merge still happens.
  ForgetArmy();
  Enter();
  Place(0, "archar", 0);
  Place(5, "sword", 2);
  Place(1, "archar", 0);
  PressAndHold(1, {Above(0), Above(5)});
  EXPECT_EQ(Cell(5)->gridMesh->material, Cell(5)->nonSelectedMat);
  EXPECT_EQ(Cell(0)->gridMesh->material, Cell(0)->margeSelectedMat);
  EXPECT_TRUE(Cell(0)->selectionGlow->activeSelf());
  ReleaseAt(Above(5));
  EXPECT_EQ(OnCell(0), "archar 1");
  EXPECT_EQ(OnCell(5), "sword 2");
  EXPECT_EQ(Saved(1), "-");
}

TEST_F(GridTest, TheDraggedUnitStaysInTheArenaAtTheLiftHeight) {
  Enter();
  CommonView* unit = Place(1, "archar", 0);
  Input::QueuePointer(PointerEvent::Down, Press(1));
  Frames(1);
  Hold(Press(1), 5);
  // Held near the top of the screen the unit runs away from the camera until the clamp stops it.
  for (Vector2 p : {Vector2(0, 1919), Vector2(1079, 1919), Vector2(0, 0), Vector2(1079, 0), Vector2(540, 1900)}) {
    Hold(p, 40);
    const Vector3 at = unit->transform().position();
    EXPECT_GE(at.x, InputHandler::MIN_X);
    EXPECT_LE(at.x, InputHandler::MAX_X);
    EXPECT_GE(at.z, InputHandler::MIN_Z);
    EXPECT_LE(at.z, InputHandler::MAX_Z);
    EXPECT_FLOAT_EQ(at.y, InputHandler::DRAG_HEIGHT);
  }
  EXPECT_FLOAT_EQ(unit->transform().position().z, InputHandler::MAX_Z);  // the far top of the screen
  ReleaseAt({540, 1900});
  EXPECT_EQ(OnCell(1), "archar 0");  // no cell was passed on the way: back to where it came from
  EXPECT_FLOAT_EQ(unit->transform().position().y, 0.0f);
}

TEST_F(GridTest, TheSavedKeysFollowEveryStep) {
  Enter();
  Place(1, "archar", 0);
  EXPECT_EQ(Saved(1), "archar 0");
  PressAndHold(1, {Above(1)});
  EXPECT_EQ(Saved(1), "archar 0");  // lifted over its own cell it still owns it
  PressAndHold(1, {Above(2)});
  EXPECT_EQ(OnCell(1), "-");        // targeting another cell frees the old one
  EXPECT_EQ(Saved(1), "archar 0");  // but the unit stays saved there until it lands
  EXPECT_EQ(Saved(2), "-");         // the target is claimed only by the drop
  EXPECT_EQ(Cell(2)->gridMesh->material, Cell(2)->selectedMat);
  // A unit bought meanwhile does not take the cell the lifted unit is saved on.
  EXPECT_EQ(View()->GetAnEmptyGrid(), Cell(0));
  // Quitting now keeps the unit where it stood.
  Restart();
  Enter();
  EXPECT_EQ(OnCell(1), "archar 0");
  EXPECT_EQ(OnCell(2), "-");
  EXPECT_EQ(OnCell(11), "archar 0");  // the starting army is not placed a second time
  EXPECT_EQ(Player()->mainPlayerCommonView.size(), 2u);
}

// The game killed after any frame of a move or a merge: the store holds every unit once. A child
// process plays the frames and ends with _exit, so nothing is written but what each frame wrote.
TEST_F(GridTest, AKillAtAnyFrameOfAMoveOrAMergeLosesNoUnit) {
  struct Case {
    const char* name;
    int to;
    std::set<std::string> before, after;  // "cell=kind gen" saved
  } cases[] = {
      {"move", 2, {"1=archar 0", "11=archar 0"}, {"2=archar 0", "11=archar 0"}},
      {"merge", 11, {"1=archar 0", "11=archar 0"}, {"11=archar 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetArmy();
    Enter();
    if (!UnitOn(11)) Place(11, "archar", 0);  // the starting archer comes only on the first visit
    Place(1, "archar", 0);
    ASSERT_EQ(SavedArmy(), c.before);
    const std::vector<Vector2> path = {Press(1), Press(1), Above(c.to), Above(c.to)};
    engine.reset();  // the children start from the saved state, as a new run would
    std::set<std::set<std::string>> seen;
    for (int killAt = 0; killAt <= 40; ++killAt) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        MakeEngine(dir_);
        content::StartGameServices(*engine);
        content::RegisterScenes(engine->registry());
        Enter();
        Input::QueuePointer(PointerEvent::Down, path[0]);
        for (int f = 0; f < killAt; ++f) {
          const size_t leg = std::min<size_t>(static_cast<size_t>(f / 8), path.size() - 1);
          Input::QueuePointer(f < 32 ? PointerEvent::Move : PointerEvent::Up, path[leg]);
          Frames(1);
        }
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      const std::set<std::string> army = SavedArmyIn(dir_);
      EXPECT_TRUE(army == c.before || army == c.after)
          << "killed after frame " << killAt << ": " << ::testing::PrintToString(army);
      seen.insert(army);
      if (army == c.after) break;
    }
    EXPECT_TRUE(seen.count(c.after)) << "the drop never landed";
    Restart();
    Enter();
  }
}

TEST_F(GridTest, LaterVisitsRestoreTheSavedCellsOnly) {
  Enter();
  DragCell(11, 12);
  EXPECT_EQ(Saved(12), "archar 0");
  Prefs().SetString(GridView::IdKey(CellName(4)), "dragon");  // a kind that does not exist
  Prefs().SetString(GridView::IdKey(CellName(5)), "archar");  // a generation beyond the templates
  Prefs().SetInt(GridView::GenKey(CellName(5)), 9);
  Restart();
  Enter();
  EXPECT_EQ(OnCell(12), "archar 0");
  EXPECT_EQ(OnCell(11), "-");
  EXPECT_EQ(OnCell(4), "-");
  EXPECT_EQ(OnCell(5), "-");
  EXPECT_EQ(log.Count("No unit "), 2);
  EXPECT_EQ(Saved(5), "archar 9");  // left for a later version of the data to read
  EXPECT_EQ(Player()->mainPlayerCommonView.size(), 1u);
}

// Two units made on one cell before either settles: the first one owns it and keeps its keys.
TEST_F(GridTest, AUnitNeverSettlesOnACellAnotherUnitOwns) {
  for (const char* second : {"archar", "sword"}) {
    SCOPED_TRACE(second);
    ForgetArmy();
    Enter();
    CommonView* first = Player()->SpawnUnitInPlayerGrid(Cell(0), "archar", 0, false);
    CommonView* late = Player()->SpawnUnitInPlayerGrid(Cell(0), second, 1, false);
    Frames(1);
    EXPECT_EQ(UnitOn(0), first);
    EXPECT_EQ(Saved(0), "archar 0");
    EXPECT_FALSE(Cell(0)->isCanBeMarged);
    EXPECT_EQ(Cell(0)->gridMesh->material, Cell(0)->nonSelectedMat);
    EXPECT_EQ(late->inputHandler->currentGridView.get(), nullptr);
    EXPECT_FALSE(Cell(0)->SetAsSetteled(late));
    EXPECT_EQ(Saved(0), "archar 0");
  }
}

// A unit that never had a cell goes back to where it stood when it is dropped.
TEST_F(GridTest, AUnitWithoutACellOnlyGoesBackWhenDropped) {
  Enter();
  const margeGen* kind = Controller::Marge()->GetThisUnit("archar");
  GameObject* loose = kind->unityGenList[0].Instantiate({-3.15f, 0, 6.0f}, Quat::identity);
  Player()->mainPlayerCommonView.emplace_back(loose->GetComponent<CommonView>());
  Frames(1);
  CommonView* unit = loose->GetComponent<CommonView>();
  EXPECT_EQ(unit->inputHandler->currentGridView.get(), nullptr);
  const Vector2 ground = HoldPointAbove({2.0f, 0, 8.0f});
  Drag({PressPointOf(*unit), ground});
  EXPECT_NEAR(Vec3::Distance(unit->transform().position(), {-3.15f, 0, 6.0f}), 0.0f, 1e-3f);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Saved(i), i == 11 ? "archar 0" : "-");
  // Over a free cell it finds a place after all.
  Drag({PressPointOf(*unit), Above(7)});
  EXPECT_EQ(UnitOn(7), unit);
}

TEST_F(GridTest, TheFightEndsTheDragging) {
  Enter();
  Place(1, "archar", 0);
  Level()->startFight = true;
  Drag({Press(1), Above(2)});
  EXPECT_EQ(OnCell(1), "archar 0");
  EXPECT_FLOAT_EQ(UnitOn(1)->transform().position().y, 0.0f);
  // A unit the tutorial holds cannot be dragged either.
  Level()->startFight = false;
  UnitOn(1)->inputHandler->isInGenUpdateMode = false;
  Drag({Press(1), Above(2)});
  EXPECT_EQ(OnCell(1), "archar 0");
}

}  // namespace

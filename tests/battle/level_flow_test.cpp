// The flow of a battle visit: first start, the tutorial restart, the level choice and advance, and
// the end of a fight.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "battle/game_controller.h"
#include "platform/physics3d/collider.h"
#include "platform/core/time.h"

namespace {

class LevelFlowTest : public BattleTest {
 protected:
  // Ends the fight as won (no opponent left) or lost (no unit left) and waits out the finish.
  void Fight(bool win) {
    if (win)
      View()->opponentList->clear();
    else
      Player()->mainPlayerCommonView.clear();
    Level()->DoStartFight();
    RunFor(3.0);
  }
  std::string PlayedLevel() { return View() ? View()->gameObject()->name() : "none"; }
};

TEST_F(LevelFlowTest, FirstStartWritesTheDefaultsGrantsTheStartingKindsAndPlacesTheStartingArmy) {
  Enter();
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_KEY, -1), 0);
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_NO_KEY), 1);
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), 2);  // step 1 is the menu's first frame
  EXPECT_EQ(Prefs().GetInt("archar"), 1);
  EXPECT_EQ(Prefs().GetInt("sword"), 1);
  EXPECT_EQ(Prefs().GetInt("spear"), 0);
  EXPECT_EQ(PlayedLevel(), "Level 1(Clone)");
  EXPECT_TRUE(Prefs().HasKey("ABS_START"));
  EXPECT_EQ(OnCell(11), "archar 0");
  EXPECT_EQ(Saved(11), "archar 0");
  EXPECT_EQ(Player()->mainPlayerCommonView.size(), 1u);
  EXPECT_EQ(Controller::self->levelController.get(), Level());
}

TEST_F(LevelFlowTest, TheEconomyChartsHoldTheirPricesAndDamagesAtEveryStep) {
  Enter();
  const std::vector<int32_t> delta = {128,  128,  128,   128,   128,   648,   648,   2048,  2048,  2048,  5000,
                                      5000, 5000, 10000, 10000, 10000, 20000, 20000, 20000, 20000, 30000, 30000};
  const std::vector<int32_t> base = {160,    160,    160,    160,    160,    810,    810,   2560,
                                     2560,   2560,   6250,   6250,   6250,   40000,  65000, 85000,
                                     100000, 117000, 147000, 177000, 207000, 247000, 287000};
  const std::vector<int32_t> damage = {1,   1,   16,  24,  18,  36,   31,   80,   72,   69,
                                       156, 301, 490, 512, 590, 1500, 2000, 2500, 4500, 4500};
  EXPECT_EQ(Level()->unitPriceDeltaChart, delta);
  EXPECT_EQ(Level()->unitBasePriceChart, base);
  EXPECT_EQ(Level()->baseDamageChart, damage);
}

TEST_F(LevelFlowTest, AnUnfinishedTutorialStartsOverInANewRunButNotOnReentry) {
  SeedReturningPlayer(777, 4, 5);
  Prefs().SetInt(TUTORIAL, 3);
  Prefs().SetInt("archar", 5);
  Prefs().SetInt("sword", 3);
  Prefs().SetInt("ArcherGenUnlocked", 2);
  Prefs().SetInt("MeleeGenUnlocked", 1);
  Prefs().SetInt("ABS_START", 1);
  Prefs().SetString(GridView::IdKey(CellName(3)), "sword");
  Prefs().SetInt(GridView::GenKey(CellName(3)), 1);
  Prefs().SetInt("isSound", 1);  // other Parts' keys stay
  Prefs().SetInt("REMOVE_ADS", 1);

  Enter();                                 // a new process (the tutorial counter is 0)
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), 2);  // started over at 1, and the menu took step 1
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_KEY), 0);
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_NO_KEY), 1);
  EXPECT_EQ(PlayedLevel(), "Level 1(Clone)");
  EXPECT_EQ(Prefs().GetInt("archar"), 1);  // deleted, then granted once again
  EXPECT_EQ(Prefs().GetInt("sword"), 1);
  EXPECT_FALSE(Prefs().HasKey("ArcherGenUnlocked"));
  EXPECT_FALSE(Prefs().HasKey("MeleeGenUnlocked"));
  EXPECT_EQ(Saved(3), "-");
  EXPECT_EQ(OnCell(3), "-");
  EXPECT_EQ(OnCell(11), "archar 0");  // the starting army anew
  EXPECT_EQ(Prefs().GetInt(COINS), 777);
  EXPECT_EQ(Prefs().GetInt("isSound"), 1);
  EXPECT_EQ(Prefs().GetInt("REMOVE_ADS"), 1);

  // In the same process, once the menu's tutorial has counted a step, entering again keeps it all.
  LevelController::tutorialCounter = 1;
  Prefs().SetInt(TUTORIAL, 3);
  Prefs().SetInt("archar", 4);
  Place(3, "sword", 1);
  Enter();
  EXPECT_EQ(Prefs().GetInt(TUTORIAL), 3);
  EXPECT_EQ(Prefs().GetInt("archar"), 4);
  EXPECT_EQ(OnCell(3), "sword 1");
  EXPECT_EQ(OnCell(11), "archar 0");
  EXPECT_EQ(Player()->mainPlayerCommonView.size(), 2u);
}

TEST_F(LevelFlowTest, TheLevelPlayedAndTheLevelStoredAfterTheFight) {
  struct Case {
    const char* name;
    size_t levelCount;
    int savedIndex;
    int debugLevel;
    bool win;
    int played;       // index of the level created
    int storedAfter;  // "LEVELS_KEY" after the fight
  } cases[] = {
      {"win in the middle", 10, 3, -1, true, 3, 4},
      {"win the last: wrap to the sixth", 10, 9, -1, true, 9, 5},
      {"win after the wrap", 10, 5, -1, true, 5, 6},
      {"lose", 10, 4, -1, false, 4, 4},
      {"debug level", 10, 7, 2, true, 2, 3},
      {"stale index plays the sixth, key kept", 10, 42, -1, true, 5, 6},
      {"negative index", 10, -3, -1, true, 5, 6},
      {"debug level outside the list", 10, 1, 99, true, 5, 6},
      {"fewer than six levels: the wrap target plays the first", 3, 5, -1, true, 0, 1},
      {"fewer than six levels: winning the last stores the wrap", 3, 2, -1, true, 2, 5},
  };
  int scene = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content::battle::BattleData data = ShippedData();
    data.levels.resize(c.levelCount);
    data.scene.debugLevel = c.debugLevel;
    const std::string name = "Battle" + std::to_string(scene++);
    AddBattleScene(name, data);
    SeedReturningPlayer(0, c.savedIndex, 7);
    Enter(name);
    EXPECT_EQ(PlayedLevel(), "Level " + std::to_string(c.played + 1) + "(Clone)");
    EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_KEY), c.savedIndex);  // reading never rewrites it
    Fight(c.win);
    EXPECT_TRUE(GlobalData::isGameOver);
    EXPECT_EQ(Level()->IsLevelSuccess(), c.win);
    EXPECT_EQ(Level()->lastLevelIndexWas, 7);
    EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_KEY), c.storedAfter);
    EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_NO_KEY), c.win ? 8 : 7);
  }
}

TEST_F(LevelFlowTest, ADebugLevelPlaysEveryVisit) {
  content::battle::BattleData data = ShippedData();
  data.scene.debugLevel = 2;
  AddBattleScene("Debug", data);
  SeedReturningPlayer(0, 0, 1);
  Enter("Debug");
  Fight(true);
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_KEY), 3);
  Enter("Debug");
  EXPECT_EQ(PlayedLevel(), "Level 3(Clone)");
}

TEST_F(LevelFlowTest, TheFightEndsOnceWithTheRightOutcome) {
  SeedReturningPlayer(0, 3, 4);
  Enter();
  // A side that is empty when the fight starts ends it at once; both empty counts as won.
  View()->opponentList->clear();
  Player()->mainPlayerCommonView.clear();
  Level()->DoStartFight();
  EXPECT_TRUE(Level()->startFight);
  EXPECT_TRUE(GlobalData::isGameOver);
  EXPECT_FALSE(View()->playerGridHolder->activeSelf());
  EXPECT_EQ(View()->winParticle->playCount(), 1);
  EXPECT_FALSE(Level()->fightSound->isPlaying());
  // Later deaths change nothing: no second finishing routine.
  Level()->CheckForGameOver();
  Level()->CheckForGameOver();
  RunFor(2.4);
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_KEY), 3);  // still waiting out the win effects
  RunFor(0.2);
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_KEY), 4);
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_NO_KEY), 5);
  RunFor(3);
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_KEY), 4);
  EXPECT_FALSE(GlobalData::isInGamePlay);
}

TEST_F(LevelFlowTest, PlayResetAndReplay) {
  SeedReturningPlayer(321);
  Enter();
  EXPECT_EQ(GameObject::Find(content::battle::COINS_PATH)->GetComponent<Text>()->text, "321");
  EXPECT_FALSE(Input::multiTouchEnabled());
  GameObject::Find(content::battle::PLAY_PATH)->GetComponent<Button>()->Press();
  Frames(1);  // the battle display starts
  EXPECT_TRUE(GlobalData::isInGamePlay);
  EXPECT_TRUE(Level()->startFight);
  EXPECT_FALSE(GlobalData::isGameOver);
  // Fighting mode: body colliders on, touch colliders off.
  CommonView* unit = UnitOn(11);
  ASSERT_NE(unit, nullptr);
  EXPECT_TRUE(unit->playerCollider->enabled());
  EXPECT_FALSE(unit->inputHandler->inputCollider->enabled());
  RunFor(1.1);  // the camera has reached its fight position and view
  const Camera* cam = Camera::main();
  const content::battle::CameraPose fight = ShippedData().scene.fightCamera;
  EXPECT_NEAR(cam->transform().position().y, fight.position.y, 1e-3f);
  EXPECT_NEAR(cam->transform().eulerAngles().x, fight.euler.x, 1e-2f);
  EXPECT_NEAR(cam->fieldOfView, fight.fieldOfView, 1e-3f);

  Time::SetTimeScale(0.5f);
  GlobalData::isInPause = true;
  Controller::Game()->DoRevive();
  EXPECT_FALSE(GlobalData::isInPause);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Controller::Game()->DoReplay();
  Frames(1);
  EXPECT_EQ(engine->activeScene().buildIndex(), 0);
}

TEST_F(LevelFlowTest, TheLevelNumberStopsAtItsLargestValue) {
  SeedReturningPlayer(0, 3, INT32_MAX);
  Enter();
  Fight(true);
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_NO_KEY), INT32_MAX);
}

}  // namespace

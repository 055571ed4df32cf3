// The combat loop: targeting, walking and waiting, the berserker's leap, the attack flags, death,
// leaving the arena and the end of the fight.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/arena.h"
#include "battle/score_handler.h"
#include "battle/weapons/melee_weapons.h"
#include "fight_fixture.h"
#include "platform/core/random.h"

namespace {

// Sets up small fights and steps them by frames or seconds, then reads positions, flags, saved
// progress and the log. Arena takes the opponents first and the player's units second, and has to
// run before Opp, Mine or Driver can reach them. Many tests force a state by moving a transform or
// calling OnDead, then run a frame so that the game reacts. Tests that need walking or a result
// call StartFight first; others drive a single method directly.
class CombatTest : public FightTest {};

TEST_F(CombatTest, TheTargetListHoldsTheNearestLivingEnemyFirst) {
  // Only the head of the list is sure to be the nearest; the rest is not sorted. With distances 9,
  // 7, 8, 3 the list grows as 0, then 1 0, then 1 0 2; the last opponent beats the head, which
  // moves to the end, giving 3 0 2 1.
  struct Case {
    const char* name;
    std::vector<float> z;  // the opponents' distances from the archer, in list order
    std::vector<int> dead;
    std::vector<int> expected;  // list positions of the opponents in the target list
  } cases[] = {
      {"B far, A near, C nearer", {12, 8, 5}, {}, {2, 0, 1}},
      {"the one it displaces goes last", {9, 7, 8, 3}, {}, {3, 0, 2, 1}},
      {"equal distances keep the list order", {6, 6}, {}, {0, 1}},
      {"the dead are left out", {12, 4, 8}, {1}, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Spot> opponents;
    // The archer shares x = -3, so z alone is the distance.
    for (float z : c.z) opponents.push_back({"sword", 0, -3, z});
    Arena(opponents, {{"archar", 0, -3, 0}});
    // Only the flag is set and OnDead is not called, so the update has to leave the unit out by
    // its flag.
    for (int d : c.dead) Opp(static_cast<size_t>(d)).isDead = true;
    Mine(0).playerView->UpdateOpponentList();
    std::vector<int> order;
    for (const Ref<CommonView>& t : Mine(0).targetOpponentList)
      for (size_t i = 0; i < opp_.size(); ++i)
        if (t.get() == &Opp(i)) order.push_back(static_cast<int>(i));
    EXPECT_EQ(order, c.expected);
  }
}

TEST_F(CombatTest, AUnitWalksIntoRangeWaitsThereAndLeavingTheRangeResetsTheWait) {
  Arena({{"sword", 0, -3, 20}}, {{"sword", 0, -3, 0}});
  Player()->debugDontGetAttacked = true;  // the opponent stands still
  AttackHandler& d = Driver(Mine(0));
  // All three are far above the 7.1 seconds that the test runs.
  d.minAttackDelta = d.maxAttackDelta = d.nextAttackDelat = 100;  // it waits in range and never attacks
  StartFight();
  RunFor(0.5);
  EXPECT_TRUE(Flag(Mine(0), CommonView::runHash));
  EXPECT_GT(Mine(0).transform().position().z, 0.5f);
  EXPECT_NEAR(Mine(0).transform().eulerAngles().y, 0.0f, 1e-3f);  // facing the opponent
  RunFor(6);
  const float reached = Vec3::Distance(Mine(0).transform().position(), Opp(0).transform().position());
  // The extra 0.2 allows for stopping slightly outside the exact distance.
  EXPECT_LE(reached, d.currentDistance() + 0.2f);
  EXPECT_FALSE(Flag(Mine(0), CommonView::runHash));

  // Within range and waiting: the time waited grows; a target that steps away resets it.
  RunFor(0.5);
  EXPECT_GT(d.waitedTime(), 0.3f);
  Opp(0).transform().SetPosition({-3, 0, 25});
  RunFor(0.1);
  // Exactly zero: the wait starts afresh and does not merely pause while the unit walks.
  EXPECT_EQ(d.waitedTime(), 0.0f);
  EXPECT_TRUE(Flag(Mine(0), CommonView::runHash));
  EXPECT_GT(Mine(0).playerRb->velocity().z, 1.0f);
}

TEST_F(CombatTest, TheBerserkerLeapsOnlyOnItsFirstApproach) {
  Arena({{"sword", 0, -3, 16}}, {{"berserker", 0, -3, 0}});
  Player()->debugDontGetAttacked = true;
  StartFight();
  RunFor(0.1);
  EXPECT_TRUE(Driver(Mine(0)).hasJumped());
  EXPECT_TRUE(Flag(Mine(0), CommonView::jumpHash));
  RunFor(0.4);
  EXPECT_GT(Mine(0).transform().position().y, 1.0f);  // in the air
  RunFor(0.4);
  EXPECT_FALSE(Flag(Mine(0), CommonView::jumpHash));
  // The target stands at 16 and 16 * 0.75 = 12, so the leap ends 4 short of it.
  EXPECT_NEAR(Mine(0).transform().position().z, 12.0f, 1.0f);  // three quarters of the way
  // A later long approach is walked.
  Opp(0).transform().SetPosition({-3, 0, 25});
  RunFor(1.0);
  // The count covers the first leap too, so 1 means that the second approach, about 13 long, added
  // none.
  EXPECT_EQ(log.Count("leaps at"), 1);
  EXPECT_TRUE(Flag(Mine(0), CommonView::runHash));
  EXPECT_NEAR(Mine(0).transform().position().y, 0.0f, 0.05f);
}

TEST_F(CombatTest, TheSwordsmanSwingsFireForThePlayerAndFireOrFire2ForTheOpponent) {
  Arena({{"sword", 0, -3, 16}}, {{"sword", 0, -3, 0}});
  struct Case {
    CommonView* unit;
    std::set<std::string> allowed;
  } cases[] = {{&Mine(0), {"Fire"}}, {&Opp(0), {"Fire", "Fire2"}}};
  for (const Case& c : cases) {
    std::set<std::string> seen;
    // Repeated so that a varying choice can show each of its flags. The sets are compared for
    // equality, so the opponent must use both Fire and Fire2, not just stay within them.
    for (int i = 0; i < 40; ++i) {
      Driver(*c.unit).TriggerFireAnimation(true);
      for (const char* f : {"Fire", "Fire2", "Fire3"})
        if (Flag(*c.unit, f)) seen.insert(f);
      // Has to clear whichever flag the swing set, or the next round would count it again.
      Driver(*c.unit).TriggerFireAnimation(false);
      for (const char* f : {"Fire", "Fire2", "Fire3"}) EXPECT_FALSE(Flag(*c.unit, f));
    }
    EXPECT_EQ(seen, c.allowed) << c.unit->Describe();
  }
}

TEST_F(CombatTest, AUnitOutsideTheArenaDiesAndFalls) {
  // The last case is just inside two edges at once: x = 7.6 lives where 7.8 dies, and z = 25.9
  // lives where 26.2 dies.
  struct Case {
    Vector3 at;
    bool dies;
  } cases[] = {{{7.8f, 0, 0}, true},
               {{-14.1f, 0, 0}, true},
               {{0, 0, 26.2f}, true},
               {{0, 0, -13.1f}, true},
               {{7.6f, 0, 25.9f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.at));
    // Two units a side, so one death leaves an opponent standing and the list can be checked for a
    // size of 1.
    Arena({{"sword", 0, -3, 16}, {"sword", 0, 0, 16}}, {{"archar", 0, -3, 0}, {"archar", 0, 0, 0}});
    Opp(0).transform().SetPosition(c.at);
    Frames(1);
    EXPECT_EQ(Opp(0).isDead, c.dies);
    if (!c.dies) continue;
    EXPECT_EQ(Opp(0).totalHealth, 0.0f);
    EXPECT_TRUE(Opp(0).isOverrideVelocityOnDead);
    // With its collider off, the ground cannot hold the body up.
    EXPECT_FALSE(Opp(0).playerCollider->enabled());
    RunFor(1);
    EXPECT_LT(Opp(0).transform().position().y, -1.0f);  // it falls out of the arena
    EXPECT_EQ(View()->opponentList->size(), 1u);
  }
}

TEST_F(CombatTest, NothingMovesOnceTheFightIsDecidedButAFallingUnit) {
  Arena({{"sword", 0, -3, 16}, {"archar", 0, 0, 18}}, {{"sword", 0, -3, 0}, {"sword", 1, 0, 0}, {"archar", 0, 3, 0}});
  StartFight();
  RunFor(1.0);  // everybody walks
  // Past the side at x = 7.8, so this unit dies and is already falling when the fight is decided.
  Mine(2).transform().SetPosition({9, 0, 0});
  Frames(1);
  ASSERT_TRUE(Mine(2).isDead);
  Opp(0).OnDead();
  Opp(1).OnDead();
  Frames(1);
  ASSERT_TRUE(GlobalData::isGameOver);
  // Lets the units come to rest before their positions are taken as the reference.
  Frames(2);
  const Vector3 a = Mine(0).transform().position(), b = Mine(1).transform().position();
  const float fallingAt = Mine(2).transform().position().y;
  RunFor(2.0);
  EXPECT_LT(Vec3::Distance(a, Mine(0).transform().position()), 1e-3f);
  EXPECT_LT(Vec3::Distance(b, Mine(1).transform().position()), 1e-3f);
  EXPECT_EQ(Mine(0).playerRb->velocity(), Vec3::zero);
  EXPECT_FALSE(Flag(Mine(0), CommonView::runHash));
  EXPECT_LT(Mine(2).transform().position().y, fallingAt - 1.0f);
}

TEST_F(CombatTest, TheLastUnitsOfBothSidesDyingInOneFrameWinTheFight) {
  Arena({{"sword", 0, -3, 16}}, {{"sword", 0, -3, 0}});
  StartFight();
  Frames(1);
  // This order matters: a decision made at once on the first death would be a loss.
  Mine(0).OnDead();  // the player's side empties first
  Opp(0).OnDead();
  EXPECT_FALSE(GlobalData::isGameOver);  // decided at the end of the frame
  Frames(1);
  EXPECT_TRUE(GlobalData::isGameOver);
  EXPECT_TRUE(log.Contains("Fight won"));
  // Gives the end of the level time to run before its result and the saved progress are read.
  RunFor(2.6);
  EXPECT_TRUE(Level()->IsLevelSuccess());
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_KEY), 1);
  EXPECT_EQ(Prefs().GetInt(LevelController::LEVEL_NO_KEY), 6);
}

// The cases share one transform and depend on their order: the last direction has no part along
// the ground, so the yaw of 270 from the case before must remain.
TEST_F(CombatTest, AStraightUpDirectionKeepsTheYaw) {
  GameObject* go = GameObject::Create("u");
  Transform& t = go->transform();
  struct Case {
    Vector3 to;
    float yaw;
  } cases[] = {{{0, 0, 5}, 0}, {{5, 0, 0}, 90}, {{0, 0, -5}, 180}, {{-5, 0, 0}, 270}, {{0, 7, 0}, 270}};
  for (const Case& c : cases) {
    AttackHandler::FaceOnGround(t, c.to);
    EXPECT_NEAR(t.eulerAngles().y, c.yaw, 1e-3f) << ToString(c.to);
    // Normalising a ground direction of zero length would give NaN, which this would catch.
    EXPECT_FALSE(std::isnan(t.rotation().w));
  }
}

TEST_F(CombatTest, AFightPlaysToItsEndWithTheTraceOfEveryStep) {
  // The closing 3 is the level number that the log line "Level 3 won" repeats.
  Arena({{"sword", 0, -3, 14}}, {{"archar", 1, -3, -2}, {"sword", 0, 0, -2}}, 3);
  StartFight();
  RunFor(30);
  EXPECT_TRUE(GlobalData::isGameOver);
  // Each text is looked for anywhere in the log; their order is not checked.
  for (const char* line :
       {"Fight starts: 2 against 1", "P1 archar/1 targets O1 sword/0", "P1 archar/1 attacks O1 sword/0",
        "O1 sword/0 takes ", "coins (", "O1 sword/0 dies", "Fight won", "Level 3 won"})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_GT(Level()->currentLevelCoinCounter, 0);
}

}  // namespace

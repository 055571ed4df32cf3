// Damage intake: the side bonus, the shield block, coins per hit, the killing hit, the bomb man's
// knock-back, the health bar and the score pop-ups.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/score_handler.h"
#include "fight_fixture.h"
#include "platform/core/random.h"

namespace {

class DamageTest : public FightTest {
 protected:
  // A seed whose first draw is at least (or below) the shield's block threshold.
  static uint64_t SeedDrawing(bool high) {
    for (uint64_t s = 1;; ++s) {
      Random::InitState(s);
      if ((Random::value() >= HealthHandler::BLOCK_CHANCE_FROM) == high) return s;
    }
  }
};

TEST_F(DamageTest, CoinsOfAHitFollowTheDamageChart) {
  struct Case {
    int levelNo;
    const char* kind;
    int gen;
    int coins;
  } cases[] = {
      {5, "archar", 2, 54},                            // 36 x 3, halved for an archer
      {2, "archar", 2, 2},                             // below level 3 every hit earns 2
      {3, "sword", 0, 24},    {19, "sword", 1, 9000},  // the chart's last entry
      {25, "club", 4, 22500},
  };
  const std::vector<int32_t> chart = LevelController::BaseDamageChart();
  for (const Case& c : cases) {
    auto* attacker = GameObject::Create("attacker")->AddComponent<CommonView>();
    attacker->thisUnitData = {c.kind, c.gen};
    EXPECT_EQ(HealthHandler::CoinsOfHit(c.levelNo, chart, *attacker), c.coins) << c.kind << " at level " << c.levelNo;
  }
}

TEST_F(DamageTest, AHitOnAnOpponentEarnsCoinsButTheKillingHitNone) {
  Arena({{"sword", 0, -3, 16}, {"sword", 0, 0, 16}}, {{"archar", 2, -3, 0}});
  CommonView& victim = Opp(0);
  const float full = victim.totalHealth;
  victim.healthHandler->ReduceHealth(30, &Mine(0));
  EXPECT_FLOAT_EQ(victim.totalHealth, full - 33);  // the player's units hit 10 % harder
  EXPECT_EQ(Level()->currentLevelCoinCounter, 54);
  RunFor(0.2);
  EXPECT_NEAR(victim.scoreHandler->healthBar->fillAmount, (full - 33) / full, 1e-4f);
  EXPECT_EQ(victim.scoreHandler->scoreTextList[0]->text, "$54");
  EXPECT_TRUE(victim.scoreHandler->scoreTextList[0]->gameObject()->activeSelf());
  victim.healthHandler->ReduceHealth(1000, &Mine(0));
  EXPECT_TRUE(victim.isDead);
  EXPECT_EQ(Level()->currentLevelCoinCounter, 54);
  // An opponent's hit on a player unit takes its damage as it is and earns nothing.
  Mine(0).healthHandler->ReduceHealth(30, &Opp(1));
  EXPECT_FLOAT_EQ(Mine(0).totalHealth, Mine(0).healthHandler->fullHealth() - 30);
  EXPECT_EQ(Level()->currentLevelCoinCounter, 54);
  RunFor(2);  // the pop-up flew out and back and is free again
  EXPECT_FALSE(victim.scoreHandler->scoreTextList[0]->gameObject()->activeSelf());
}

TEST_F(DamageTest, AShieldBlocksSomeBladeHitsOnly) {
  struct Case {
    const char* victim;
    const char* attacker;
    bool highDraw;
    bool blocked;
  } cases[] = {
      {"shield", "sword", true, true}, {"shield", "shield", true, true}, {"shield", "sword", false, false},
      {"shield", "club", true, false}, {"sword", "sword", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attacker) + " on " + c.victim + (c.highDraw ? ", high draw" : ", low draw"));
    // The victim is the player's, so that the hit draws nothing else (no coins, no pop-up).
    Arena({{c.attacker, 0, -3, 16}}, {{c.victim, 0, -3, 0}});
    CommonView& victim = Mine(0);
    const float full = victim.totalHealth;
    const uint64_t seed = SeedDrawing(c.highDraw);
    Random::InitState(seed);
    victim.healthHandler->ReduceHealth(20, &Opp(0));
    EXPECT_EQ(victim.totalHealth == full, c.blocked);
    EXPECT_EQ(Driver(victim).isBlockingAttack, c.blocked);
    EXPECT_EQ(Flag(victim, CommonView::blockHash), c.blocked);
    // Only a shield's owner draws: otherwise the generator is where the seed left it.
    const float next = Random::value();
    Random::InitState(seed);
    EXPECT_EQ(next == Random::value(), std::string(c.victim) != "shield");
    RunFor(0.6);
    EXPECT_FALSE(Flag(victim, CommonView::blockHash));
    EXPECT_FALSE(Driver(victim).isBlockingAttack);
  }
}

TEST_F(DamageTest, ABombManKnocksBackAndAKnockBackOutOfTheArenaKills) {
  Arena({{"sword", 0, 1, 14}, {"sword", 0, -6, 14}}, {{"bomb", 0, -2, 12}});
  // (1 - (-2)) x 3.5 = 10.5 lies past the arena's edge at 7.7: the hit deals 1000.
  ASSERT_LT(Opp(0).totalHealth, 1000);
  Opp(0).healthHandler->ReduceHealth(1, &Mine(0));
  EXPECT_TRUE(Opp(0).isDead);
  // A hit that stays inside knocks the victim back towards its point, once in its life.
  Opp(1).transform().SetPosition({-1, 0, 14});
  Opp(1).healthHandler->ReduceHealth(1, &Mine(0));
  EXPECT_FALSE(Opp(1).isDead);
  RunFor(0.6);
  EXPECT_NEAR(Opp(1).transform().position().x, 3.5f, 0.05f);
  EXPECT_NEAR(Opp(1).transform().position().z, 7.0f, 0.05f);
  Opp(1).healthHandler->ReduceHealth(1, &Mine(0));
  RunFor(0.6);
  EXPECT_NEAR(Opp(1).transform().position().x, 3.5f, 0.05f);
}

TEST_F(DamageTest, AHitBeforeTheVictimsFirstFrameCountsFromItsFullHealth) {
  Arena({{"sword", 0, -3, 16}}, {{"archar", 0, -3, 0}});
  const margeGen* kind = Controller::Marge()->GetThisUnit("sword");
  GameObject* fresh = kind->unityGenList[0].Instantiate({3, 0, 0}, Quat::identity);
  CommonView* unit = fresh->GetComponent<CommonView>();
  const float full = unit->totalHealth;
  unit->healthHandler->ReduceHealth(10, &Opp(0));  // no frame has run for it yet
  EXPECT_FLOAT_EQ(unit->totalHealth, full - 10);
  EXPECT_FALSE(unit->isDead);
  RunFor(0.2);
  const float fill = unit->scoreHandler->healthBar->fillAmount;
  EXPECT_FALSE(std::isnan(fill));
  EXPECT_NEAR(fill, (full - 10) / full, 1e-4f);
}

}  // namespace

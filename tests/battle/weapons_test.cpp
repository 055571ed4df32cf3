// The weapons: when each member's blow lands or its throw leaves and when its attack ends, the thrown
// family's choice of target at the throw, the placeholders, and a target that is gone.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/projectiles/arrow_view.h"
#include "battle/weapons/melee_weapons.h"
#include "battle/weapons/placeholder_weapons.h"
#include "battle/weapons/thrown_weapons.h"
#include "fight_fixture.h"
#include "platform/core/time.h"

namespace {

// Drives each weapon through real frames and checks when damage, a launch and the end of the
// attack become visible. Order plays the driver's part: it raises the fire flag, marks the driver
// as shooting, then calls Shoot on the active weapon. From there the tests step time and read
// shared state: the target's totalHealth, the driver's isShooting, the fireHash flag and, for
// throws, shootedArrow. In Arena the first list gives the enemies, read with Opp, and the second
// the player's units, read with Mine.
class WeaponsTest : public FightTest {
 protected:
  // Orders one attack of the unit's weapon as the driver does, with an attack duration of 1 s.
  static void Order(CommonView& unit, CommonView& target) {
    Driver(unit).TriggerFireAnimation(true);
    // Set before Shoot because a weapon may end its attack inside that call, as the giant does;
    // set afterwards, the flag would stay true.
    Driver(unit).isShooting = true;
    Driver(unit).ActiveWeapon()->Shoot(&target, 1.0f);
  }
};

// Hears the animation events of a unit's clips.
class EventEar : public Behaviour, public AnimationEventReceiver {
 public:
  std::vector<std::pair<std::string, float>> heard;
  void OnAnimationEvent(const AnimationEvent& e) override { heard.emplace_back(e.functionName, Time::time()); }
  bool WantsUpdates() const override { return false; }
};

TEST_F(WeaponsTest, EachMemberLandsItsBlowOrThrowsAndEndsOnTime) {
  struct Case {
    const char* kind;
    std::vector<float> damageAt;  // seconds after the order (thrown: the launch)
    float endAt;
    int effects;  // hit effect plays (melee)
  } cases[] = {
      {"sword", {0.85f}, 1.0f, 1},     {"club", {0.8f}, 1.0f, 1},  {"shield", {0.85f}, 1.0f, 1},
      {"berserker", {0.65f}, 1.6f, 2}, {"bomb", {1.0f}, 1.15f, 0}, {"archar", {1.0f}, 1.0f, 0},
      {"spear", {1.0f}, 1.0f, 0},      {"stone", {0.4f}, 1.0f, 0}, {"poison", {0.4f}, 1.0f, 0},
      {"balloon", {1.0f}, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Arena({{"sword", 4, -3, 4}}, {{c.kind, 0, -3, 2}});
    CommonView& me = Mine(0);
    CommonView& target = Opp(0);
    // One of the two casts succeeds, and the null one switches off the other family's measurements
    // below.
    auto* thrown = dynamic_cast<ThrownWeapon*>(Driver(me).ActiveWeapon());
    auto* melee = dynamic_cast<MeleeWeapon*>(Driver(me).ActiveWeapon());
    ASSERT_TRUE(thrown || melee);
    const double start = Time::timeAsDouble();
    Order(me, target);
    std::vector<float> events;
    float endedAt = -1;
    float health = target.totalHealth;
    bool launched = false;
    // The loop runs on after the attack has ended, so an extra blow would be counted and a
    // projectile has time to reach its target.
    for (int f = 0; f < 150; ++f) {
      Frames(1);
      const float t = static_cast<float>(Time::timeAsDouble() - start);
      // Compared with the health of the frame before, so each frame with a loss counts as one
      // blow, however much was lost.
      if (melee && target.totalHealth < health) events.push_back(t);
      // The latch keeps the first frame in which the projectile is flying; without it each later
      // frame of the flight would add an event.
      if (thrown && !launched && thrown->shootedArrow && thrown->shootedArrow->isShoot) {
        launched = true;
        events.push_back(t);
      }
      health = target.totalHealth;
      if (endedAt < 0 && !Driver(me).isShooting) endedAt = t;
    }
    // Stops the test here on a mismatch, since the next loop indexes damageAt by the number of
    // events seen.
    ASSERT_EQ(events.size(), c.damageAt.size());
    // Results are read only between frames, so an event can show up to a frame late; the tolerance
    // is one and a half frames.
    for (size_t i = 0; i < events.size(); ++i) EXPECT_NEAR(events[i], c.damageAt[i], 1.5 * kFrame);
    EXPECT_NEAR(endedAt, c.endAt, 1.5 * kFrame);
    if (melee && melee->hitParticle) {
      // The berserker's row differs: health drops once, at 0.65 s, yet the effect plays twice.
      EXPECT_EQ(melee->hitParticle->playCount(), c.effects);
    }
    EXPECT_FALSE(Flag(me, CommonView::fireHash));
    if (thrown) {
      EXPECT_LT(target.totalHealth, target.healthHandler->fullHealth());  // the projectile hit
    }
  }
}

TEST_F(WeaponsTest, TheSwordsBlowLandsWhenItsClipShowsTheSlash) {
  Arena({{"sword", 0, -3, 4}}, {{"sword", 0, -3, 2}});
  auto* ear = Mine(0).anim->gameObject()->AddComponent<EventEar>();
  const double start = Time::timeAsDouble();
  const float full = Opp(0).totalHealth;
  Order(Mine(0), Opp(0));
  float hitAt = -1;
  // Ends at the first loss of health. If no blow lands within 70 frames, hitAt stays -1 and the
  // checks below fail.
  for (int f = 0; f < 70 && hitAt < 0; ++f) {
    Frames(1);
    if (Opp(0).totalHealth < full) hitAt = static_cast<float>(Time::timeAsDouble() - start);
  }
  ASSERT_EQ(ear->heard.size(), 1u);
  EXPECT_EQ(ear->heard[0].first, "PlaySwordSlash");
  EXPECT_FLOAT_EQ(ear->heard[0].second - static_cast<float>(start), hitAt);  // the same frame
  EXPECT_NEAR(hitAt, 0.85f, 1.5 * kFrame);
}

TEST_F(WeaponsTest, AThrowGoesToTheNearestEnemyOfItsMomentOrNowhere) {
  Arena({{"sword", 0, -3, 10}, {"sword", 0, 0, 14}, {"sword", 0, 3, 16}}, {{"archar", 0, -3, 0}});
  auto* bow = dynamic_cast<BowHandler*>(Driver(Mine(0)).ActiveWeapon());
  ASSERT_NE(bow, nullptr);
  Mine(0).playerView->UpdateOpponentList();
  Order(Mine(0), Opp(0));
  // The bow looses at 1.0 s: 0.5 s is the middle of the draw, and the further 0.6 s ends just
  // after the launch.
  RunFor(0.5);
  Opp(0).OnDead();  // the aimed-at enemy dies during the draw
  RunFor(0.6);
  ASSERT_TRUE(bow->shootedArrow);
  // With Opp(0) dead, Opp(1) at depth 14 is nearer than Opp(2) at depth 16.
  EXPECT_EQ(bow->shootedArrow->target.get(), &Opp(1));
  EXPECT_FALSE(Driver(Mine(0)).isShooting);

  // Every enemy dies during the draw: the bow is lowered and the attack never reports its end.
  Order(Mine(0), Opp(1));
  RunFor(0.5);
  Opp(1).OnDead();
  Opp(2).OnDead();
  RunFor(1.0);
  EXPECT_FALSE(Flag(Mine(0), CommonView::fireHash));
  EXPECT_TRUE(Driver(Mine(0)).isShooting);
  EXPECT_FALSE(bow->shootedArrow->isShoot);
}

TEST_F(WeaponsTest, AMeleeBlowOnATargetThatIsGoneDoesNothingAndTheAttackEnds) {
  Arena({{"sword", 0, -3, 4}, {"sword", 0, 0, 4}}, {{"club", 0, -3, 2}});
  Order(Mine(0), Opp(0));
  RunFor(0.3);
  // Removes the whole object at 0.3 s, well before the club's blow at 0.8 s, so the weapon is left
  // with a target that no longer exists.
  Objects::Destroy(Opp(0).gameObject());
  RunFor(1.0);
  // The second enemy is still standing, so this also shows that the blow is not passed on to it.
  EXPECT_FALSE(log.Contains("takes"));
  EXPECT_FALSE(Driver(Mine(0)).isShooting);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(WeaponsTest, PlaceholdersDealNoDamageAndEndAtOnce) {
  Arena({{"sword", 0, -3, 4}}, {});
  Template giant("giant", [](GameObject& root) {
    root.AddComponent<CommonView>();
    root.AddComponent<AttackHandler>();
    root.AddComponent<GiantHandler>();
  });
  CommonView* unit = giant.Instantiate({0, 0, 0}, Quat::identity)->GetComponent<CommonView>();
  ASSERT_NE(dynamic_cast<GiantHandler*>(unit->attackHandler->ActiveWeapon()), nullptr);
  const float full = Opp(0).totalHealth;
  Order(*unit, Opp(0));
  // Read without running a frame: the attack must already be over when Shoot returns.
  EXPECT_FALSE(unit->attackHandler->isShooting);
  // Longer than the 1 s attack duration, so a delayed blow would show as well.
  RunFor(1.5);
  EXPECT_EQ(Opp(0).totalHealth, full);
}

}  // namespace

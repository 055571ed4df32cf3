// Projectiles in flight: the arc, its time, whom a projectile may hurt, the ground, the arc's
// degenerate cases, and each kind's hit effect and drop.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/projectiles/arrow_view.h"
#include "battle/projectiles/projectile_views.h"
#include "battle/weapons/thrown_weapons.h"
#include "fight_fixture.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

class ProjectileTest : public FightTest {
 protected:
  // A copy of the archer's arrow in its hand, ready to be launched.
  ArrowView* Arrow(CommonView& archer, float curve) {
    auto* bow = dynamic_cast<ThrownWeapon*>(Driver(archer).ActiveWeapon());
    GameObject* go = bow->projectileTemplate.Instantiate(&archer.transform());
    go->transform().SetLocalPosition({0.5f, 1.3f, 0.5f});
    auto* arrow = go->GetComponent<ArrowView>();
    arrow->InitializeArrow(&archer);
    arrow->curve = curve;
    return arrow;
  }
  static ThrownWeapon* Bow(CommonView& archer) { return dynamic_cast<ThrownWeapon*>(Driver(archer).ActiveWeapon()); }
};

TEST_F(ProjectileTest, AProjectileHurtsOnlyItsTargetAndSticksInIt) {
  // A bystander stands on the straight path to the target.
  Arena({{"sword", 0, -3, 12}, {"sword", 0, -3, 6}}, {{"archar", 0, -3, 0}});
  const float targetFull = Opp(0).totalHealth, bystanderFull = Opp(1).totalHealth;
  ArrowView* arrow = Arrow(Mine(0), -300);  // a centre far below: the path is all but straight
  arrow->ShootTheArrow(Bow(Mine(0)), &Opp(0), 5);
  Ref<ArrowView> ref(arrow);
  RunFor(0.8);
  EXPECT_EQ(Opp(1).totalHealth, bystanderFull);
  EXPECT_FLOAT_EQ(Opp(0).totalHealth, targetFull - Bow(Mine(0))->damage * 1.1f);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(arrow->isHit);
  EXPECT_EQ(arrow->transform().parent(), &Opp(0).attackPoint->transform());
  RunFor(0.6);
  EXPECT_FALSE(ref);  // removed half a second after the hit
}

TEST_F(ProjectileTest, AGroundHitStopsTheFlightAndLeavesTheProjectileUnhitInTheGround) {
  Arena({{"sword", 0, -3, 12}}, {{"archar", 0, -3, 0}});
  const float full = Opp(0).totalHealth;
  ArrowView* arrow = Arrow(Mine(0), 8);  // a centre above both ends: the arc sags into the ground
  arrow->ShootTheArrow(Bow(Mine(0)), &Opp(0), 5);
  Ref<ArrowView> ref(arrow);
  RunFor(2.0);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(arrow->isHitGround());
  EXPECT_FALSE(arrow->isHit);
  EXPECT_EQ(Opp(0).totalHealth, full);
  const Vector3 stuck = arrow->transform().position();
  RunFor(3.0);
  ASSERT_TRUE(ref);  // it stays
  EXPECT_LT(Vec3::Distance(stuck, arrow->transform().position()), 1e-4f);
  // Its target walking into it later is still hurt.
  Opp(0).transform().SetPosition({stuck.x, 0, stuck.z});
  RunFor(0.1);
  EXPECT_LT(Opp(0).totalHealth, full);
  EXPECT_TRUE(arrow->isHit);
}

TEST_F(ProjectileTest, TheFlightLastsItsDistanceOverDivTimeAndEndsAtTheTargetPoint) {
  for (float divTime : {20.0f, 10.0f, 5.0f}) {
    SCOPED_TRACE(divTime);
    Arena({{"sword", 0, -3, 20}}, {{"archar", 0, -3, 0}});
    ArrowView* arrow = Arrow(Mine(0), -10);
    arrow->divTime = divTime;
    const Vector3 end = Opp(0).attackPoint->transform().position();
    arrow->ShootTheArrow(Bow(Mine(0)), &Opp(0), 5);
    const float total = arrow->distanceFromTarget / divTime;
    EXPECT_FLOAT_EQ(arrow->flightTime(), total);
    Opp(0).transform().SetPosition({-10, 0, 20});  // it steps aside: the arc still ends where it aimed
    const double start = Time::timeAsDouble();
    float highest = -1e9f;
    while (Time::timeAsDouble() - start < total - 1e-4) {
      Frames(1);
      highest = std::max(highest, arrow->transform().position().y);
      ASSERT_TRUE(Finite(arrow->transform().position()));
      ASSERT_TRUE(Finite(arrow->transform().rotation()));
    }
    EXPECT_LT(Vec3::Distance(arrow->transform().position(), end), 1e-3f);
    EXPECT_GT(highest, end.y + 1.0f);  // a centre below both ends: it rose and fell
    EXPECT_FALSE(arrow->isHit);
    Frames(1);
    EXPECT_FALSE(arrow->arrowRb->isKinematic);  // dropped by physics at the end
  }
}

TEST_F(ProjectileTest, TheArcOfDegenerateEndsStaysDefined) {
  struct Case {
    const char* name;
    Vector3 start, end;
    float curve;
  } cases[] = {
      {"ends level with the centre: opposite arms", {0, 2, 0}, {0, 2, 10}, 2},
      {"start at the centre", {0, 3, 0}, {0, 3, 0}, 3},
      {"one point straight above another", {1, 5, 1}, {1, 1, 1}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
      const Vector3 p = ArrowView::ArcPoint(c.start, c.end, c.curve, t);
      ASSERT_TRUE(Finite(p)) << t;
    }
    EXPECT_LT(Vec3::Distance(ArrowView::ArcPoint(c.start, c.end, c.curve, 1), c.end), 1e-4f);
  }
  // Opposite arms turn through the vertical plane of both ends, upwards.
  const Vector3 mid = ArrowView::ArcPoint({0, 2, 0}, {0, 2, 10}, 2, 0.5f);
  EXPECT_NEAR(mid.x, 0, 1e-4f);
  EXPECT_NEAR(mid.z, 5, 1e-4f);
  EXPECT_NEAR(mid.y, 7, 1e-3f);
}

TEST_F(ProjectileTest, EachKindShowsItsOwnHitEffectOnItsTargetAndDropsAMissOnItsOwnTime) {
  struct Case {
    const char* unit;
    bool (*isKind)(const ArrowView*);
    HitEffectSlot slot;
    float scale;
    bool effectOutlivesProjectile;  // left in the world when played, removed on its own
    float dropLifetime;
  } cases[] = {
      {"archar", [](const ArrowView* a) { return typeid(*a) == typeid(ArrowView); },
       &ParticleController::regularArcharGotHitParticle, 0.4f, false, 2.0f},
      {"balloon", [](const ArrowView* a) { return dynamic_cast<const BalloonArrowView*>(a) != nullptr; },
       &ParticleController::balloonShooterParticle, 0.7f, true, 2.0f},
      {"spear", [](const ArrowView* a) { return dynamic_cast<const SpearView*>(a) != nullptr; },
       &ParticleController::spearManGotHitParticle, 0.4f, false, 2.0f},
      {"stone", [](const ArrowView* a) { return dynamic_cast<const StoneView*>(a) != nullptr; },
       &ParticleController::rockThrowerParticle, 70.0f, false, 2.0f},
      {"poison", [](const ArrowView* a) { return dynamic_cast<const PoisonView*>(a) != nullptr; },
       &ParticleController::poisionThrowerParticle, 0.2f, false, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    Arena({{"sword", 0, -3, 12}}, {{c.unit, 0, -3, 0}});
    ArrowView* shot = Arrow(Mine(0), -300);
    ASSERT_TRUE(c.isKind(shot));
    ASSERT_NE(shot->hitParticle, nullptr);
    ParticleSystem& effect = *shot->hitParticle;
    EXPECT_EQ(effect.gameObject()->name(), (Controller::Particles()->*c.slot).playerParticle.name() + "(Clone)");
    EXPECT_FLOAT_EQ(effect.transform().localScale().x, c.scale);
    EXPECT_EQ(effect.playCount(), 0);

    const Vector3 hitAt = Opp(0).attackPoint->transform().position();
    shot->ShootTheArrow(Bow(Mine(0)), &Opp(0), 5);
    Ref<ArrowView> shotRef(shot);
    Ref<ParticleSystem> effectRef(&effect);
    for (int frame = 0; frame < 60 && !shot->isHit; ++frame) Frames(1);
    ASSERT_TRUE(shot->isHit);
    EXPECT_EQ(effect.playCount(), 1);
    EXPECT_LT(Vec3::Distance(effect.playedFrom(), hitAt), 1e-3f);
    EXPECT_EQ(effect.transform().parent() == nullptr, c.effectOutlivesProjectile);
    RunFor(0.55);  // the projectile is gone half a second after its hit
    EXPECT_FALSE(shotRef);
    EXPECT_EQ(static_cast<bool>(effectRef), c.effectOutlivesProjectile);
    RunFor(0.7);
    EXPECT_FALSE(effectRef);

    // A miss: the target steps out of the arc, and the projectile drops at its end.
    ArrowView* miss = Arrow(Mine(0), -300);
    miss->ShootTheArrow(Bow(Mine(0)), &Opp(0), 5);
    Opp(0).transform().SetPosition({-10, 0, 12});
    Ref<ArrowView> missRef(miss);
    RunFor(miss->flightTime() + c.dropLifetime - 0.15);
    EXPECT_TRUE(missRef);
    EXPECT_FALSE(miss->isHit);
    RunFor(0.3);
    EXPECT_FALSE(missRef);
  }
}

}  // namespace

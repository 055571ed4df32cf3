// The animation controller: which clip its flags and triggers play, how its time runs, and the events
// its clips call at their times.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/animator.h"
#include "support/engine_fixture.h"

namespace {

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* go = GameObject::Create("model");
    anim = go->AddComponent<Animator>();
    ear = go->AddComponent<Ear>();
    anim->AddTriggerState("dead", Clip("Die", 1.0f, false, {}), true);
    anim->AddTriggerState("hit", Clip("Flinch", 0.5f, false, {}));
    anim->AddFlagState("Fire", Clip("Attack", 1.0f, false, {{0.85f, "Slash", 1}, {0.2f, "Draw", 0}}));
    anim->AddFlagState("run", Clip("Run", 0.5f, true, {{0.25f, "Step", 0}}));
    Frames(1);
  }
  static AnimationClip Clip(const char* name, float length, bool loop, std::vector<AnimationEvent> events) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    c.events = std::move(events);
    return c;
  }
  std::string Playing() const { return anim->currentClip().name; }

  class Ear : public Behaviour, public AnimationEventReceiver {
   public:
    std::vector<std::pair<std::string, double>> heard;
    void OnAnimationEvent(const AnimationEvent& e) override {
      heard.emplace_back(e.functionName + std::to_string(e.intParameter), Time::timeAsDouble());
    }
    bool WantsUpdates() const override { return false; }
  };

  Animator* anim = nullptr;
  Ear* ear = nullptr;
};

TEST_F(AnimatorTest, FlagsPickTheFirstStateSetAndTriggersPlayOnce) {
  EXPECT_EQ(Playing(), "Idle");
  anim->SetBool("run", true);
  EXPECT_EQ(Playing(), "Run");
  anim->SetBool("Fire", true);
  EXPECT_EQ(Playing(), "Attack");  // added first, so it wins
  anim->SetBool("Fire", false);
  EXPECT_EQ(Playing(), "Run");
  anim->SetTrigger("hit");
  EXPECT_EQ(Playing(), "Flinch");
  EXPECT_TRUE(anim->triggers().empty());  // taken by its state
  RunFor(0.3);
  EXPECT_EQ(Playing(), "Flinch");
  RunFor(0.3);
  EXPECT_EQ(Playing(), "Run");  // played out
  anim->SetTrigger("dead");
  RunFor(2);
  anim->SetBool("Fire", true);
  EXPECT_EQ(Playing(), "Die");  // a final state is never left
  anim->SetTrigger("unknown");
  EXPECT_EQ(anim->triggers().size(), 1u);  // no state takes it: it stays pending
}

TEST_F(AnimatorTest, EventsFireWhenTheClipTimePassesThemAndLoopsRepeatThem) {
  const double start = Time::timeAsDouble();
  anim->SetBool("Fire", true);
  RunFor(1.5);
  ASSERT_EQ(ear->heard.size(), 2u);
  EXPECT_EQ(ear->heard[0].first, "Draw0");  // in time order, whatever order they were given in
  EXPECT_EQ(ear->heard[1].first, "Slash1");
  EXPECT_NEAR(ear->heard[1].second - start, 0.85, kFrame);
  EXPECT_GE(ear->heard[1].second - start, 0.85 - 1e-6);
  EXPECT_FLOAT_EQ(anim->stateTime(), 1.0f);  // a clip that does not loop holds its end

  ear->heard.clear();
  anim->SetBool("Fire", false);
  anim->SetBool("run", true);
  RunFor(1.0);
  EXPECT_EQ(ear->heard.size(), 2u);  // once per half-second loop
  // Speed scales the clip's time.
  ear->heard.clear();
  anim->SetBool("run", false);
  anim->speed = 0.5f;
  anim->SetBool("run", true);
  RunFor(1.0);
  EXPECT_EQ(ear->heard.size(), 1u);
}

}  // namespace

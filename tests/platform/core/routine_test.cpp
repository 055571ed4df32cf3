/*
 * Starts coroutines on a Runner component and checks in which frame, or after how much time, each
 * one resumes. A routine adds a word to events when its wait is over, and the tests advance the
 * engine and then read that list. The waits cover scaled and real time, the next frame, a
 * condition and another routine. The engine's count of routines shows that finished and stopped
 * ones are let go.
 */
#include "platform/core/engine.h"
#include "support/engine_fixture.h"

namespace {
class Runner : public Behaviour {
 public:
  std::vector<std::string> events;
  Routine Scaled(float s) {
    events.push_back("begin");
    co_await WaitForSeconds(s);
    // Writes the time in hundredths, rounded: a resume at 1.02 s gives "scaled@102", so the prefix
    // "scaled@10" accepts 1.00 to 1.09 s.
    events.push_back("scaled@" + std::to_string(static_cast<int>(Time::time() * 100 + 0.5)));
  }
  Routine Real(float s) {
    co_await WaitForSecondsRealtime(s);
    events.push_back("real");
  }
  Routine Inner() {
    co_await NextFrame();
    events.push_back("inner");
  }
  Routine Outer() {
    co_await Inner();
    events.push_back("outer");
  }
  bool flag = false;
  Routine Until() {
    co_await WaitUntil([this] { return flag; });
    events.push_back("until");
  }
  bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};
}  // namespace

class RoutineTest : public EngineTest {};

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartCoroutine(r->Scaled(1.0f));
  r->StartCoroutine(r->Real(1.0f));
  EXPECT_TRUE(r->Has("begin")) << "a routine runs at once up to its first wait";
  Time::SetTimeScale(0.0f);
  RunFor(2.0);
  EXPECT_TRUE(r->Has("real"));
  EXPECT_FALSE(r->events.back().starts_with("scaled"));
  Time::SetTimeScale(1.0f);
  // Scaled time stood still during the 2 s above, so the whole wait of 1 s remains: 0.9 s is too
  // little, 1.1 s is enough.
  RunFor(0.9);
  EXPECT_EQ(r->events.size(), 2u);
  RunFor(0.2);
  ASSERT_EQ(r->events.size(), 3u);
  EXPECT_TRUE(r->events.back().starts_with("scaled@10")) << r->events.back();
}

TEST_F(RoutineTest, NestedRoutinesAndConditions) {
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartCoroutine(r->Outer());
  r->StartCoroutine(r->Until());
  EXPECT_TRUE(r->events.empty());
  Frames(1);
  // The outer routine goes on in the same frame in which the inner one ends, with no frame lost
  // between them.
  EXPECT_EQ(r->events, (std::vector<std::string>{"inner", "outer"}));
  Frames(3);
  EXPECT_FALSE(r->Has("until"));
  r->flag = true;
  Frames(1);
  EXPECT_TRUE(r->Has("until"));
  EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineStopsWithItsObject) {
  auto* go = GameObject::Create("r");
  auto* r = go->AddComponent<Runner>();
  r->StartCoroutine(r->Scaled(0.5f));
  go->SetActive(false);
  // Activating the object again does not revive the routine: "begin" stays the only event.
  go->SetActive(true);
  RunFor(1.0);
  EXPECT_EQ(r->events.size(), 1u) << "deactivation stopped it";
  r->StartCoroutine(r->Scaled(0.5f));
  Objects::Destroy(go);
  RunFor(1.0);  // must not resume into a destroyed component
  EXPECT_EQ(engine->routines().Count(), 0u);
}

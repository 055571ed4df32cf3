// The checked build's assertions: each programmer error below aborts with its message. A release
// build compiles the checks out, so these tests exist only where they are on.
#include <gtest/gtest.h>

#include "platform/core/check.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "support/engine_fixture.h"

#if defined(MG_CHECKED) && MG_CHECKED

namespace {

class Probe : public Behaviour {};

class CheckDeathTest : public EngineTest {
 protected:
  void SetUp() override {
    // The engine may have started worker threads; the child re-runs the test from the start.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EngineTest::SetUp();
  }
};

TEST_F(CheckDeathTest, RefToADestroyedOrUnsetObjectCannotBeDereferenced) {
  GameObject* go = GameObject::Create("target");
  Ref<GameObject> ref(go);
  EXPECT_EQ(ref->name(), "target");  // live: fine
  Objects::Destroy(go);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_DEATH(ref->name(), "a Ref used while empty");
  EXPECT_DEATH(static_cast<void>(*Ref<Probe>()), "a Ref used while empty");
}

TEST_F(CheckDeathTest, ComponentOfADestroyedObjectCannotReachIt) {
  GameObject* go = GameObject::Create("owner");
  Probe* probe = go->AddComponent<Probe>();
  // Released at once; its memory stays until the frame's end, when the scene lets it go.
  engine->DestroyNow(go);
  EXPECT_DEATH(probe->transform(), "a component used after its object was destroyed");
  EXPECT_DEATH(probe->GetComponent<Probe>(), "a component used after its object was destroyed");
}

TEST(CheckDeath, EngineGetWithoutAnEngine) {
  ASSERT_FALSE(Engine::Exists());
  EXPECT_DEATH(Engine::Get(), "Engine::Get\\(\\) with no Engine");
}

TEST(CheckDeath, MessageNamesTheFileAndLine) {
  EXPECT_DEATH(MG_CHECK(1 + 1 == 3, "arithmetic"), "check_test.cpp:[0-9]+: check failed: arithmetic");
}

}  // namespace

#endif

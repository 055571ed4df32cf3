// The two singleton holders.
#include "ad_mediation/persistent_singleton.h"
#include "ad_mediation/singleton.h"
#include "support/engine_fixture.h"

using namespace FennockStudio;

namespace singleton_test {
// Counts the starts that get past the duplicate check, so a test can tell whether a second copy
// did any start-up work.
class Keeper : public PersistentSingleton<Keeper> {
 public:
  int started = 0;
  void Start() override {
    // Start can also run on a copy that is about to be removed, so the derived class has to ask
    // isDuplicate() before doing its work.
    if (!isDuplicate()) ++started;
  }
};
class Lookup : public Singleton<Lookup> {};
}  // namespace singleton_test
using singleton_test::Keeper;
using singleton_test::Lookup;

class SingletonTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->registry().Add("A", [] { GameObject::Create("KeeperA")->AddComponent<Keeper>(); });
    engine->registry().Add("B", [] { GameObject::Create("KeeperB")->AddComponent<Keeper>(); });
  }
};

TEST_F(SingletonTest, ASceneThatBringsASecondCopyKeepsTheFirstAndRemovesTheNewcomersObject) {
  engine->LoadSceneNow("A");
  Frames(1);
  Keeper* first = Keeper::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "KeeperA");
  SceneManager::LoadScene("B");
  // The requested load and the removal of the second copy happen in the frames after the call, so
  // the checks must wait for them.
  Frames(2);
  EXPECT_EQ(Keeper::Instance(), first);
  EXPECT_EQ(GameObject::Find("KeeperB"), nullptr);
  EXPECT_EQ(first->started, 1);
  EXPECT_EQ(Objects::FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SingletonTest, InstanceMakesAnObjectWhenNoneIsLoaded) {
  Keeper* made = Keeper::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "singleton_test.Keeper");  // the type's qualified name
  EXPECT_EQ(Keeper::Instance(), made);
}

TEST_F(SingletonTest, TheLightHolderSaysSoEachTimeItFindsNothingAndNeverCreates) {
  EXPECT_EQ(Lookup::Instance(), nullptr);
  EXPECT_EQ(Lookup::Instance(), nullptr);
  // Two failed lookups give two lines: the miss isn't remembered and no object is made. Once a
  // component exists, the next lookup finds it.
  EXPECT_EQ(log.Count("An instance of "), 2);
  EXPECT_TRUE(log.Contains(" is needed in the scene, but there is none."));
  Lookup* l = GameObject::Create("L")->AddComponent<Lookup>();
  EXPECT_EQ(Lookup::Instance(), l);
}

// The toolkit's small pieces: the pool, the observed list, number formatting, draws, searches, swipes
// and the particle tidying of a celebration.
#include <string>
#include <vector>

#include "platform/render/particle_system.h"
#include "support/engine_fixture.h"
#include "toolkit/cmath.h"
#include "toolkit/game_behaviour.h"
#include "toolkit/object_pool.h"
#include "toolkit/observed_list.h"
#include "toolkit/particle_helpers.h"
#include "toolkit/swipe_gesture.h"

// Each test builds its own objects, drives one toolkit piece through its public calls and fields,
// and compares the outcome with values worked out by hand. Tests that need game objects, and the
// random draws, run on the engine fixture, while the list and number tests run without it. Where
// time matters, a test either advances the engine with RunFor or writes the timestamps itself. The
// swipe event is static, so its test has to remove its listener before it ends.
class ToolkitTest : public EngineTest {};

TEST_F(ToolkitTest, ThePoolHandsOutInactiveCopiesAndGrowsWhenAllAreTaken) {
  GameObject* holder = GameObject::Create("Pool");
  holder->SetActive(false);  // fields are set before it wakes, as a scene does
  auto* pool = holder->AddComponent<ObjectPool>();
  const Template coin("Coin", [](GameObject&) {});
  const Template gem("Gem", [](GameObject&) {});
  pool->prefabs = {coin, gem};
  holder->SetActive(true);
  // Waking the pool fills it: two templates at twenty copies each make 40.
  ASSERT_EQ(pool->count, 40);
  for (const auto& o : pool->list) EXPECT_FALSE(o->activeSelf());

  std::vector<GameObject*> taken;
  for (int i = 0; i < 20; ++i) {
    GameObject* c = pool->Pool(coin);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "Coin");
    EXPECT_FALSE(c->activeSelf()) << "the caller activates what it takes";
    // Switching each copy on leaves no idle coin after twenty rounds, which is what forces the
    // growth checked below.
    c->SetActive(true);
    taken.push_back(c);
  }
  EXPECT_EQ(pool->count, 40);
  // The twenty gems are still idle, yet a coin request never borrows one: a 21st coin is made and
  // the count goes from 40 to 41.
  GameObject* extra = pool->Pool(coin);
  EXPECT_EQ(pool->count, 41);
  EXPECT_EQ(std::count(taken.begin(), taken.end(), extra), 0);
  // Only indexes 0 and 1 have a template, so 7 yields null and not a new object.
  EXPECT_EQ(pool->Pool(7), nullptr);

  pool->DestroyObjects();
  EXPECT_EQ(pool->count, 0);
  // The templates outlive the destroyed copies, and a request on the emptied pool makes a single
  // object, not a fresh batch of twenty.
  ASSERT_TRUE(pool->PoolFirstPrefab());
  EXPECT_EQ(pool->count, 1);

  // A pool without templates hands out nothing.
  GameObject* empty = GameObject::Create("Empty");
  auto* none = empty->AddComponent<ObjectPool>();
  EXPECT_EQ(none->PoolRandomly(), nullptr);
  EXPECT_EQ(none->PoolFirstPrefab(), nullptr);
  EXPECT_EQ(none->count, 0);
}

TEST(ObservedListTest, ChangesRaiseUpdatedAndAnElementWriteRaisesChanged) {
  ObservedList<int> list;
  int updated = 0;
  std::vector<int> changed;
  list.Updated = [&] { ++updated; };
  list.Changed = [&](int i) { changed.push_back(i); };
  list.Add(1);
  list.AddRange({2, 3, 4});
  list.Insert(0, 9);
  list.Remove(42);  // not there: still an update
  list.RemoveAll([](const int& v) { return v % 2 == 0; });
  // Five calls give five updates, so AddRange reports once for its three values. The contents go
  // 1, then 1 2 3 4, then 9 1 2 3 4, and end as 9 1 3 once the evens are gone.
  EXPECT_EQ(updated, 5);
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{9, 1, 3}));
  list.Set(1, 7);
  EXPECT_EQ(list.Get(1), 7);
  // Changed receives 1 and not the new value 7.
  EXPECT_EQ(changed, std::vector<int>{1});
  EXPECT_EQ(updated, 5) << "reading and writing one element is no update";
  ObservedList<int> quiet;  // events start as empty actions
  quiet.Add(1);
  quiet.Set(0, 2);
}

TEST(CMathTest, NumbersAndRanksReadAsTheScreensShowThem) {
  // Below 10000 the number is only grouped. From there it is divided by 1000 and kept to one
  // decimal, so 12345 gives 12.3K and 99999 rounds up to 100K. Ten million moves on to KK.
  const std::pair<double, const char*> k[] = {{0, "0"},         {9999, "9,999"},     {10000, "10K"},
                                              {12345, "12.3K"}, {99999, "100K"},     {100000, "100K"},
                                              {250000, "250K"}, {1500000, "1,500K"}, {10000000, "10KK"}};
  for (const auto& [n, text] : k) EXPECT_EQ(CMath::FormatNumberWithK(n), text) << n;
  const std::pair<int, const char*> ranks[] = {{1, "1st"}, {2, "2nd"},   {3, "3rd"},
                                               {4, "4th"}, {11, "11th"}, {21, "21th"}};
  for (const auto& [i, text] : ranks) EXPECT_EQ(CMath::GetIndexPostFix(i), text);
  // 7 percent of 50 is 3.5, cut to 3. The negative case gives -3 and not -4, so the cut is towards
  // zero.
  EXPECT_EQ(CMath::GetPercentage(7, 50), 3);
  EXPECT_EQ(CMath::GetPercentage(-7, 50), -3);
  EXPECT_FLOAT_EQ(CMath::GetPercentage(4.0f), 25.0f);
  // The angle is signed: turning from +z to +x is positive and the reverse is negative. A zero
  // vector has no direction and yields 0.
  EXPECT_NEAR(CMath::GetAngle({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(CMath::GetAngle({1, 0, 0}, {0, 0, 1}), -90.0f, 1e-4f);
  EXPECT_EQ(CMath::GetAngle({0, 0, 0}, {1, 0, 0}), 0.0f);
}

TEST_F(ToolkitTest, UniqueDrawsNeverRepeatAndSayWhenNothingIsLeft) {
  std::vector<int> taken;
  // The call itself appends each draw to taken, which is how later draws avoid it.
  for (int i = 0; i < 5; ++i) EXPECT_GE(GameBehaviour::UniqueRandomNumber(5, taken), 0);
  std::vector<int> sorted = taken;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(GameBehaviour::UniqueRandomNumber(5, taken), -1);
  std::vector<int> none;
  EXPECT_EQ(GameBehaviour::UniqueRandomNumber(0, none), -1);
  std::vector<int> evens{0, 2};
  // The candidates here are 0, 2 and 4, so only 4 is left. That draw is recorded too, which makes
  // the next call return -1.
  EXPECT_EQ(GameBehaviour::UniqueRandomNumber(3, 0, evens), 4);
  EXPECT_EQ(GameBehaviour::UniqueRandomNumber(3, 0, evens), -1);
}

TEST_F(ToolkitTest, ChildSearchStopsInsideTheFirstChildThatHasChildren) {
  GameObject* root = GameObject::Create("Root");
  GameObject::Create("Leaf", &root->transform());
  // Sibling order matters here: Leaf is childless and gets passed over, while Branch has a child
  // and must come before Target.
  GameObject* branch = GameObject::Create("Branch", &root->transform());
  GameObject::Create("Inner", &branch->transform());
  GameObject::Create("Target", &root->transform());
  EXPECT_EQ(GameBehaviour::GetChildTransform(root->transform(), "Inner")->gameObject()->name(), "Inner");
  EXPECT_EQ(GameBehaviour::GetChildTransform(root->transform(), "Target"), nullptr)
      << "the search ends inside Branch, before its later sibling";
}

TEST_F(ToolkitTest, ASwipeCountsOnlyWhenFastAndLongEnough) {
  auto* swipe = GameObject::Create("Swipe")->AddComponent<SwipeGesture>();
  std::vector<std::string> seen;
  const int token = SwipeGesture::OnSwipe.Subscribe([&](const std::string& d, Vector3, Vector3) { seen.push_back(d); });
  // Filling the fields by hand replaces real touches and frames, so speed is simply distance
  // divided by seconds.
  auto run = [&](Vector2 from, Vector2 to, float seconds) {
    swipe->startPos = from;
    swipe->endPos = to;
    swipe->startTime = 0;
    swipe->endTime = seconds;
    swipe->Evaluate();
  };
  run({100, 500}, {400, 500}, 0.2f);    // 1500 px/s to the right
  run({100, 500}, {400, 500}, 1.0f);    // 300 px/s: too slow
  run({500, 500}, {500, 510}, 0.001f);  // fast but too short
  // A falling y reads as down, at 400 px in 0.1 s.
  run({500, 900}, {500, 500}, 0.1f);
  // 300 px left and 60 px up is about 11 degrees off the axis, near enough to count as left.
  run({500, 500}, {200, 560}, 0.1f);
  run({500, 500}, {800, 800}, 0.1f);  // on the diagonal: no axis is close enough
  EXPECT_EQ(seen, (std::vector<std::string>{"right", "down", "left"}));
  // The listener holds a reference to the local seen, so leaving it subscribed would let a later
  // swipe write to a dead vector.
  SwipeGesture::OnSwipe.Unsubscribe(token);
}

TEST_F(ToolkitTest, ADisabledCelebrationWaitsForItsLastEffect) {
  GameObject* root = GameObject::Create("Celebration");
  auto* celebration = root->AddComponent<CelebrationParticleSystem>();
  GameObject* fx = GameObject::Create("Confetti", &root->transform());
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->duration = 1.0f;
  celebration->particleSystems.emplace_back(ps);
  // The effect starts switched off, so finding it active later proves that the celebration fired
  // it.
  fx->SetActive(false);
  RunFor(1.2);  // the first effect fires once the wait has passed
  ASSERT_TRUE(fx->activeSelf());
  ASSERT_TRUE(ps->isPlaying());
  celebration->Disable();
  RunFor(0.3);
  EXPECT_TRUE(root->activeSelf()) << "the effect still plays";
  // The effect began within the first 1.2 s and lasts 1 s, so it is over by 2.5 s, and both
  // objects are then switched off.
  RunFor(1.0);
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_FALSE(root->activeSelf());
}

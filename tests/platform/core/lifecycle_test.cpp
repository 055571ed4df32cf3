/*
 * Drives an engine frame by frame and checks when components wake, update and end, which objects
 * outlive a scene load, and what the log of transform changes reports. Recorder components append
 * their tag and the hook's name to the shared g_calls, so a test reads the order of events by
 * comparing that list after a Tick. Tests empty the list between phases to look at one phase
 * alone. Objects::Destroy and SceneManager::LoadScene wait for the end of the frame, so their
 * effect is checked after a further Tick, while LoadSceneNow acts at once.
 */
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

namespace {
// Kept outside the components so that what OnDisable and OnDestroy record can still be read once
// the component is gone.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
 public:
  // Read at each call, not fixed at creation: where waking is put off, by a template or an
  // inactive object, a tag set right after AddComponent already shows in Awake.
  std::string tag;
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(tag + ".Update"); }
  void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
  // Takes any message name and answers true, which the SendMessage test relies on.
  bool OnMessage(const std::string& m) override {
    g_calls.push_back(tag + "." + m);
    return true;
  }
};

// Looks for its sibling in Awake: a template's components all exist by then.
class NeedsSibling : public Behaviour {
 public:
  bool sawSibling = false;
  void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Drops whatever was recorded up to this point, such as the entries of an earlier test, since
    // the list is shared by the whole process.
    g_calls.clear();
  }
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInTheClassicOrder) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>()->tag = "a";
  // Awake and OnEnable run when the component is added (the tag is set after, so they read "").
  ASSERT_EQ(g_calls, (std::vector<std::string>{".Awake", ".OnEnable"}));
  g_calls.clear();
  // One whole fixed step of 0.02 s, so exactly one FixedUpdate falls into this frame. Start comes
  // ahead of it, and only in the component's first frame: the second Tick below shows none.
  engine->Tick(0.02);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  g_calls.clear();
  Objects::Destroy(go);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  engine->Tick(0.01);  // half a fixed step: no FixedUpdate this frame
  // An object marked for destruction still gets the Update and LateUpdate of that frame; OnDisable
  // and then OnDestroy follow them.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  auto* r = GameObject::Create("a")->AddComponent<Recorder>();
  r->tag = "a";
  // A frame of no length gets Start out of the way without adding time towards a fixed step, so
  // the count below begins at zero.
  engine->Tick(0.0);
  g_calls.clear();
  Time::SetTimeScale(0.5f);
  Frames(10, 0.02);  // 0.1 s of scaled time: five steps of 0.02 s
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.FixedUpdate"), 5);
  g_calls.clear();
  // At scale 0 no scaled time builds up and fixed steps stop, while Update goes on once per frame,
  // 10 times in 10 frames.
  Time::SetTimeScale(0.0f);
  Frames(10, 0.02);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.FixedUpdate"), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Update"), 10);
}

TEST_F(LifecycleTest, TemplateComponentsWakeAfterTheWholeTreeExists) {
  Template t("Unit", [](GameObject& root) {
    // Added before the Recorder on purpose: if Awake ran inside AddComponent, as it does on a live
    // object, the sibling would not be there yet and sawSibling would stay false.
    auto* n = root.AddComponent<NeedsSibling>();
    (void)n;
    root.AddComponent<Recorder>()->tag = "u";
    GameObject::Create("child", &root.transform())->AddComponent<Recorder>()->tag = "c";
  });
  GameObject* copy = t.Instantiate(Vector3(1, 2, 3), Quat::identity);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Unit(Clone)");
  EXPECT_TRUE(copy->GetComponent<NeedsSibling>()->sawSibling);
  // The tags are filled in because waking waits for the builder to return. Each object gets Awake
  // and OnEnable as a pair, the root before its child.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"u.Awake", "u.OnEnable", "c.Awake", "c.OnEnable"}));
  EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
  EXPECT_NE(copy->GetComponentInChildren<Recorder>(), nullptr);
  // The child has no NeedsSibling of its own, so the search has to climb to the root to find one.
  EXPECT_EQ(copy->transform().Find("child")->gameObject()->GetComponentInParent<NeedsSibling>(),
            copy->GetComponent<NeedsSibling>());
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndActivationWakesLateObjects) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", &parent->transform());
  child->SetActive(false);
  child->AddComponent<Recorder>()->tag = "c";
  EXPECT_TRUE(g_calls.empty()) << "an inactive object's component sleeps until activation";
  child->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
  // Switching off the parent changes only the child's state in the hierarchy. Its own flag stays
  // true, so the two must not be taken for one another.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(GameObject::Find("c"), nullptr) << "finding skips inactive objects";
}

TEST_F(LifecycleTest, WeakHandlesReadEmptyOnceTheObjectIsGone) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  // One handle to the object and one to its component: destroying the object has to empty both.
  Ref<GameObject> objRef(go);
  Ref<Recorder> compRef(r);
  Objects::Destroy(go);
  EXPECT_TRUE(objRef) << "still there until the end of the frame";
  engine->Tick(kFrame);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(compRef.get(), nullptr);
  // A new object may reuse the slot; the old handle still reads empty.
  auto* other = GameObject::Create("b");
  EXPECT_FALSE(objRef);
  EXPECT_TRUE(Ref<GameObject>(other));
}

TEST_F(LifecycleTest, DelayedDestroyAndNamedMessages) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>()->tag = "a";
  Ref<GameObject> ref(go);
  EXPECT_TRUE(go->SendMessage("OnUIEnable"));
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.OnUIEnable"), g_calls.end());
  Objects::Destroy(go, 0.5f);
  // 0.45 s falls short of the 0.5 s delay; the further 0.1 s makes 0.55 s and passes it.
  RunFor(0.45);
  EXPECT_TRUE(ref);
  RunFor(0.1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneLoads) {
  // The order of Add gives the build index: "One" is 0 and "Two" is 1, which is what LoadScene(1)
  // below refers to.
  engine->registry().Add("One", [] { GameObject::Create("inOne")->AddComponent<Recorder>()->tag = "one"; });
  engine->registry().Add("Two", [] { GameObject::Create("inTwo"); });
  engine->LoadSceneNow("One");
  auto* keeper = GameObject::Create("keeper");
  Objects::DontDestroyOnLoad(keeper);
  // Both handles are taken before the change of scene, so afterwards they tell the kept object
  // from the one that went with its scene.
  Ref<GameObject> keep(keeper), one(GameObject::Find("inOne"));
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "One") << "the change waits for the end of the frame";
  engine->Tick(kFrame);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_TRUE(keep);
  EXPECT_FALSE(one);
  EXPECT_NE(GameObject::Find("inTwo"), nullptr);
}

TEST_F(LifecycleTest, BackgroundLoadReportsProgress) {
  engine->registry().Add("One", [] {});
  engine->registry().Add("Two", [] {});
  engine->LoadSceneNow("One");
  auto op = SceneManager::LoadSceneAsync("Two");
  // Starts below any possible progress, so the first reading passes; from then on a reading may
  // stay level but not fall.
  float last = -1;
  int frames = 0;
  // The cap of 100 frames turns a load that does not finish into a failed check instead of an
  // endless loop.
  while (!op->isDone() && frames < 100) {
    EXPECT_GE(op->progress(), last);
    last = op->progress();
    engine->Tick(kFrame);
    ++frames;
  }
  EXPECT_TRUE(op->isDone());
  // Even an empty scene takes more than one frame to load this way, so callers cannot count on it
  // being there after the next Tick.
  EXPECT_GT(frames, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
  };
  GameObject::Create("t")->AddComponent<Thrower>();
  GameObject::Create("a")->AddComponent<Recorder>()->tag = "a";
  g_calls.clear();
  engine->Tick(kFrame);
  EXPECT_TRUE(log.Contains("Update of t failed: boom"));
  // The exception ends only the hook that threw it: another object's Update still runs in the same
  // frame.
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.Update"), g_calls.end());
}

TEST_F(LifecycleTest, AChildMovedUnderAPersistentObjectSurvivesWithIt) {
  engine->registry().Add("One", [] {});
  engine->registry().Add("Two", [] {});
  engine->LoadSceneNow("One");
  auto* keeper = GameObject::Create("keeper");
  Objects::DontDestroyOnLoad(keeper);
  auto* child = GameObject::Create("child");
  // The child itself is not marked to survive. Hanging under the kept object is what carries it
  // over, so the move has to come before the load.
  child->transform().SetParent(&keeper->transform());
  Ref<GameObject> ref(child);
  engine->LoadSceneNow("Two");
  ASSERT_TRUE(ref);
  EXPECT_EQ(keeper->transform().Find("child")->gameObject(), child);
}

// What was worked out from the transforms can be checked against only those that changed since:
// the log names each changed transform, and the walk adds everything under it.
TEST_F(LifecycleTest, TheChangeLogNamesWhatChangedAndWhatItCarries) {
  GameObject* cloud = GameObject::Create("cloud");
  GameObject::Create("held", &cloud->transform());
  GameObject* other = GameObject::Create("other");
  GameObject* still = GameObject::Create("still");
  // Collects the names that a walk reports, with repeats folded into one. When the walk returns
  // false the names gathered so far are dropped for a marker, so that "cannot tell" is not
  // mistaken for "nothing changed".
  auto names = [](const TransformStamp& since, bool affected, size_t budget = 100) {
    std::set<std::string> seen;
    auto add = [&](Transform& t) { seen.insert(t.gameObject()->name()); };
    const bool known = affected ? since.ForEachAffectedSince(budget, add) : since.ForEachChangeSince(add);
    return known ? seen : std::set<std::string>{"(not known)"};
  };
  TransformStamp since;
  // Marks the moment to compare with: making the objects above does not count as a change, and
  // "still" is not named below.
  since.Take();
  cloud->transform().SetPosition({1, 0, 0});
  other->transform().SetLocalScale(Vector3(2.0f));
  other->transform().SetLocalScale(Vector3(3.0f));
  EXPECT_EQ(names(since, false), (std::set<std::string>{"cloud", "other"}));
  // "held" did not change itself, but its parent moved and its world position with it, so only the
  // affected walk names it. That makes three names, one more than the budget of 2 in the next
  // check allows.
  EXPECT_EQ(names(since, true), (std::set<std::string>{"cloud", "held", "other"}));
  EXPECT_EQ(names(since, true, 2), std::set<std::string>{"(not known)"}) << "over the budget";

  Objects::Destroy(other);
  Frames(1);
  EXPECT_EQ(names(since, false), std::set<std::string>{"cloud"}) << "a destroyed transform is not named";

  // All 300 changes are to one transform, so what runs out is the number of changes remembered,
  // not of transforms.
  for (int i = 0; i < 300; ++i) still->transform().SetPosition({0, static_cast<float>(i), 0});
  EXPECT_EQ(names(since, false), std::set<std::string>{"(not known)"}) << "more changes than remembered";
  TransformStamp fresh;
  EXPECT_EQ(names(fresh, false), std::set<std::string>{"(not known)"}) << "never taken";
}

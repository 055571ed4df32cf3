// The 2D physics layer the fruit board stands on: bodies, shapes, contacts and queries.
#include <cmath>
#include <functional>

#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/collision2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/polygon_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "support/engine_fixture.h"

namespace {
// Records the contacts an object hears, and can act on the first one.
class ContactProbe : public Behaviour {
 public:
  // Each entry in collisions is the other object's name and tag, such as "Floor/Ground", while
  // triggers keeps the name alone. These are copies, so they stay readable after the other object
  // is destroyed.
  std::vector<std::string> collisions, triggers;
  // Filled together with collisions, so normals[i] belongs to collisions[i].
  std::vector<Vector2> normals;
  std::function<void(const Collision2D&)> onFirstCollision;
  bool WantsUpdates() const override { return false; }
  // The contact is recorded before the callback runs. That makes size() 1 exactly on the first
  // collision, and the record is complete even if the callback destroys or moves objects.
  void OnCollisionEnter2D(const Collision2D& c) override {
    collisions.push_back(c.gameObject->name() + "/" + c.gameObject->tag());
    normals.push_back(c.normal);
    order().push_back(name());
    if (onFirstCollision && collisions.size() == 1) onFirstCollision(c);
  }
  void OnTriggerEnter2D(Collider2D& other) override { triggers.push_back(other.gameObject()->name()); }
  // One list shared by all probes, so a test can see in which order different objects were told.
  // It outlives a single test, which is why SetUp clears it: names left from an earlier test would
  // break the comparisons.
  static std::vector<std::string>& order() {
    static std::vector<std::string> o;
    return o;
  }
};

class Physics2DTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ContactProbe::order().clear();
  }
  // Builds a probed box centred on at, with size as full width and height: {10, 1} at the origin
  // has its top at y 0.5. With both flags false it gets a collider and no Rigidbody2D, which makes
  // it static.
  GameObject* Box(const std::string& name, Vector2 at, Vector2 size, bool dynamic, bool kinematic = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<PolygonCollider2D>()->SetPath(PolygonCollider2D::Box(size.x, size.y));
    // kinematic wins over dynamic: if both are true, the body is kinematic.
    if (dynamic || kinematic) go->AddComponent<Rigidbody2D>()->SetKinematic(kinematic);
    go->AddComponent<ContactProbe>();
    return go;
  }
  // Unlike Box, this has no static form: a ball gets a dynamic body.
  GameObject* Ball(const std::string& name, Vector2 at, float radius) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<ContactProbe>();
    return go;
  }
  // Dereferences without a null check, so it is only for objects that carry a ContactProbe, as
  // those from Box and Ball do.
  static ContactProbe& Probe(GameObject* go) { return *go->GetComponent<ContactProbe>(); }
  static float Y(GameObject* go) { return go->transform().position().y; }
};
}  // namespace

TEST_F(Physics2DTest, ABodyFallsRestsOnTheFloorAndBothHearOneCollision) {
  GameObject* floor = Box("Floor", {0, 0}, {10, 1}, false);
  floor->SetTag("Ground");
  GameObject* crate = Box("Crate", {0, 3}, {1, 1}, true);
  crate->SetTag("Crate");
  // The crate has 2 units to fall, about 0.64 s, so most of the 3 s is spent resting. A contact
  // reported again while it lasts would show as extra entries below.
  RunFor(3);
  // Floor top 0.5 plus half the crate's height 0.5 gives 1.0; the tolerance leaves room for the
  // solver's small gap or overlap.
  EXPECT_NEAR(Y(crate), 1.0f, 0.03f) << "rests on top of the floor";
  EXPECT_EQ(Probe(crate).collisions, std::vector<std::string>{"Floor/Ground"});
  EXPECT_EQ(Probe(floor).collisions, std::vector<std::string>{"Crate/Crate"});
  EXPECT_NEAR(Probe(crate).normals[0].y, -1.0f, 1e-3f) << "the normal points from the crate towards the floor";
  EXPECT_NEAR(Probe(floor).normals[0].y, 1.0f, 1e-3f);
  EXPECT_TRUE(Probe(crate).triggers.empty());
  EXPECT_EQ(ContactProbe::order(), (std::vector<std::string>{"Floor", "Crate"})) << "the older collider hears first";
}

TEST_F(Physics2DTest, KinematicSwitchGravityScaleAndVelocity) {
  GameObject* held = Box("Held", {0, 5}, {1, 1}, false, true);
  GameObject* light = Box("Light", {3, 5}, {1, 1}, true);
  GameObject* heavy = Box("Heavy", {6, 5}, {1, 1}, true);
  GameObject* pushed = Box("Pushed", {9, 5}, {1, 1}, true);
  light->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
  heavy->GetComponent<Rigidbody2D>()->SetGravityScale(2.0f);
  pushed->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
  pushed->GetComponent<Rigidbody2D>()->SetVelocity({1.0f, 0.0f});
  RunFor(1.0);
  EXPECT_FLOAT_EQ(Y(held), 5.0f) << "a kinematic body does not fall";
  EXPECT_FLOAT_EQ(Y(light), 5.0f);
  // Half of 2 * 9.81 times 1 s squared is 9.81. The world moves in discrete steps and lands a
  // little off that exact curve, hence the wide tolerance.
  EXPECT_NEAR(Y(heavy), 5.0f - 9.81f, 0.4f) << "2 g for a second: about 9.8 units";
  EXPECT_NEAR(pushed->transform().position().x, 10.0f, 0.05f);
  EXPECT_NEAR(pushed->GetComponent<Rigidbody2D>()->velocity().x, 1.0f, 1e-4f);

  held->GetComponent<Rigidbody2D>()->SetKinematic(false);
  // Half a second of free fall is about 1.23 units, from 5 to roughly 3.77, which clears the limit
  // of 4.
  RunFor(0.5);
  EXPECT_LT(Y(held), 4.0f) << "falls once it is dynamic";
}

TEST_F(Physics2DTest, RemovingTheRigidBodyLeavesAStaticShapeAtOnce) {
  GameObject* shelf = Box("Shelf", {0, 2}, {2, 0.5f}, true);
  // Without gravity the shelf hangs at exactly y 2 while it still has a body, so the exact
  // comparison at the end holds.
  shelf->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
  RunFor(0.1);
  // Only the body component is destroyed; the collider stays on the object. The lookup on the next
  // line runs with no frame in between, so the removal has to show immediately.
  Objects::Destroy(shelf->GetComponent<Rigidbody2D>());
  EXPECT_EQ(shelf->GetComponent<Rigidbody2D>(), nullptr);
  GameObject* crate = Box("Crate", {0, 4}, {0.5f, 0.5f}, true);
  RunFor(2);
  EXPECT_FLOAT_EQ(Y(shelf), 2.0f) << "the shelf does not move when the crate lands on it";
  // The shelf's top is at 2.25 and half the crate is 0.25, so it rests at 2.5.
  EXPECT_NEAR(Y(crate), 2.5f, 0.03f);
  EXPECT_EQ(Probe(crate).collisions, std::vector<std::string>{"Shelf/Untagged"});
}

TEST_F(Physics2DTest, TriggersReportOverlapsOnlyAndASwitchedTriggerCollidesAnew) {
  Box("Floor", {0, 0}, {10, 1}, false);
  // Radius 0.5 at y 1 touches the floor's top at 0.5 from the start, so the ball has its floor
  // collision before the ghost arrives.
  GameObject* ball = Ball("Ball", {0, 1.0f}, 0.5f);
  RunFor(0.5);
  // A kinematic trigger placed over the resting ball, like a fruit held at a drop point.
  GameObject* ghost = Box("Ghost", {0, 1.5f}, {1, 1}, false, true);
  // Set before the next step runs, so the pair is first seen as a trigger overlap. The ghost
  // covers y 1 to 2 and the ball 0.5 to 1.5.
  ghost->GetComponent<PolygonCollider2D>()->SetTrigger(true);
  RunFor(0.5);
  EXPECT_EQ(Probe(ghost).triggers, std::vector<std::string>{"Ball"});
  EXPECT_EQ(Probe(ball).triggers, std::vector<std::string>{"Ghost"});
  EXPECT_TRUE(Probe(ghost).collisions.empty());
  EXPECT_EQ(Probe(ball).collisions, std::vector<std::string>{"Floor/Untagged"});

  // The two shapes already overlap here. The pair must be treated as a new contact, or the ghost
  // would hear no collision begin.
  ghost->GetComponent<PolygonCollider2D>()->SetTrigger(false);
  ghost->GetComponent<Rigidbody2D>()->SetKinematic(false);
  RunFor(0.1);
  EXPECT_EQ(Probe(ghost).collisions, std::vector<std::string>{"Ball/Untagged"}) << "the overlap begins as a collision";
}

TEST_F(Physics2DTest, ChangesMadeInAContactHookWaitForTheEndOfTheDelivery) {
  Box("Floor", {0, 0}, {10, 1}, false);
  GameObject* crate = Box("Crate", {0, 2}, {1, 1}, true);
  // A Ref tests false once its object is destroyed, so the later ASSERT also shows that the
  // spawned object is still alive.
  Ref<GameObject> spawned;
  // Captures locals by reference, which works because the hook runs inside the RunFor below, while
  // they are in scope.
  Probe(crate).onFirstCollision = [&](const Collision2D&) {
    EXPECT_TRUE(Physics2D::World().stepping());
    const int before = Physics2D::World().bodyCount();
    // Make a body, stop this one, move it and switch it kinematic: none of it may reach Box2D mid-step.
    GameObject* go = GameObject::Create("Spawned");
    go->transform().SetPosition({3, 3, 0});
    go->AddComponent<CircleCollider2D>();
    // The velocity is set while the new object has no body in the world yet, so it has to be kept
    // and applied when the body is made.
    go->AddComponent<Rigidbody2D>()->SetVelocity({0, 5});
    spawned = go;
    crate->GetComponent<Rigidbody2D>()->SetKinematic(true);
    crate->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    crate->transform().SetPosition({-3, 4, 0});
    EXPECT_EQ(Physics2D::World().bodyCount(), before);
  };
  RunFor(1.0);
  ASSERT_TRUE(spawned);
  // Floor, crate and spawned ball: a collider without a Rigidbody2D counts as a body too.
  EXPECT_EQ(Physics2D::World().bodyCount(), 3);
  EXPECT_TRUE(crate->GetComponent<Rigidbody2D>()->isKinematic());
  EXPECT_NEAR(crate->transform().position().x, -3.0f, 1e-5f);
  EXPECT_NEAR(Y(crate), 4.0f, 1e-5f) << "a kinematic crate stays where it was put";
  // The crate lands after about 0.45 s, leaving the ball some 0.55 s. Starting at 5 upwards it is
  // then near y 4.3; had the velocity been lost, it would be below 3.
  EXPECT_GT(Y(spawned.get()), 3.0f) << "the new body took its upward velocity";
}

TEST_F(Physics2DTest, AnObjectDestroyedByTheFirstHookIsNotToldOfTheContact) {
  Box("Floor", {0, 0}, {10, 1}, false);
  GameObject* a = Box("A", {0, 2}, {1, 1}, true);
  RunFor(0.1);
  GameObject* floor = GameObject::Find("Floor");
  // The floor is the older collider and is told first, so its hook destroys A while A's own notice
  // is still waiting.
  Probe(floor).onFirstCollision = [&](const Collision2D& c) { Objects::Destroy(c.gameObject); };
  Ref<GameObject> ra(a);
  RunFor(1.0);
  EXPECT_FALSE(ra);
  // A's name is missing because its hook was dropped; the shared list shows this even though A's
  // probe is gone.
  EXPECT_EQ(ContactProbe::order(), std::vector<std::string>{"Floor"});
}

TEST_F(Physics2DTest, AHiddenObjectLeavesTheSimulation) {
  GameObject* shelf = Box("Shelf", {0, 0}, {4, 0.5f}, false);
  GameObject* crate = Box("Crate", {0, 1}, {0.5f, 0.5f}, true);
  RunFor(0.5);
  EXPECT_NEAR(Y(crate), 0.5f, 0.03f);
  // The crate is resting on the shelf at this point, so hiding the shelf must also set free a body
  // that may have stopped moving.
  shelf->SetActive(false);
  RunFor(0.5);
  EXPECT_LT(Y(crate), 0.0f) << "falls through where the hidden shelf was";
  // By now the crate has fallen about 1.2 units, well below the origin, so only the shelf could
  // have answered.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(Physics2DTest, RayCastsAndPointTests) {
  GameObject* floor = Box("Floor", {0, 0}, {10, 1}, false);
  GameObject* trigger = Box("Zone", {0, 3}, {2, 1}, false, true);
  trigger->GetComponent<PolygonCollider2D>()->SetTrigger(true);
  GameObject* high = Box("High", {4, 2}, {1, 1}, false);
  high->SetLayer(8);
  // Gives the world a step with the three shapes before the queries start.
  RunFor(0.05);

  struct Case {
    Vector2 origin, dir;
    float distance;
    int mask;
    const char* hit;  // nullptr: nothing
    // Expected height of the hit; not looked at when hit is nullptr.
    float y;
  } cases[] = {
      {{0, 10}, {0, -1}, Physics2D::Infinity, Physics2D::AllLayers, "Zone", 3.5f},
      {{0, 2.4f}, {0, -1}, Physics2D::Infinity, Physics2D::AllLayers, "Floor", 0.5f},
      {{0, 2.4f}, {0, -1}, 1.0f, Physics2D::AllLayers, nullptr, 0},
      {{4, 10}, {0, -2}, Physics2D::Infinity, ~(1 << 8), "Floor", 0.5f},
      {{4, 10}, {0, -2}, Physics2D::Infinity, Physics2D::AllLayers, "High", 2.5f},
      {{0, 0.2f}, {0, -1}, Physics2D::Infinity, Physics2D::AllLayers, "Floor", 0.2f},  // starts inside
      {{20, 10}, {0, -1}, Physics2D::Infinity, Physics2D::AllLayers, nullptr, 0},
  };
  for (const Case& c : cases) {
    // From y 2.4, just under Zone's lower edge at 2.5, the floor is 1.9 away: an unlimited ray
    // hits it and one of length 1 does not. Masking out bit 8 lets a ray pass High and reach the
    // floor.
    const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.dir, c.distance, c.mask);
    SCOPED_TRACE(std::string("ray from ") + std::to_string(c.origin.x) + "," + std::to_string(c.origin.y));
    if (!c.hit) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), c.hit);
    EXPECT_NEAR(hit.point.y, c.y, 1e-3f);
    // Every ray points straight down, so distance is the drop in y. It is in world units even for
    // direction {0, -2}: from 10 to 2.5 is 7.5, not 3.75. A ray starting inside the floor reports
    // 0.
    EXPECT_NEAR(hit.distance, c.origin.y - c.y, 1e-2f);
  }
  // A setting of the whole world, not of one query, so it is switched back before the lookups that
  // expect the trigger.
  Physics2D::World().queriesHitTriggers = false;
  EXPECT_EQ(Physics2D::Raycast({0, 10}, {0, -1}).gameObject(), floor);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), nullptr);
  Physics2D::World().queriesHitTriggers = true;
  EXPECT_EQ(Physics2D::OverlapPoint({0, 3})->gameObject(), trigger);
  EXPECT_EQ(Physics2D::OverlapPoint({4, 2})->gameObject(), high);
  EXPECT_EQ(Physics2D::OverlapPoint({4, 2}, ~(1 << 8)), nullptr);
  // Asks this one shape rather than the world. The floor reaches x 5 and y 0.5, so 4.9 is inside
  // and 5.1 outside.
  EXPECT_TRUE(floor->GetComponent<Collider2D>()->OverlapPoint({4.9f, 0.4f}));
  EXPECT_FALSE(floor->GetComponent<Collider2D>()->OverlapPoint({5.1f, 0.4f}));
}

TEST_F(Physics2DTest, BoundsFollowScaleAndRotation) {
  GameObject* box = Box("Box", {1, 2}, {2, 1}, false);
  Bounds b = box->GetComponent<Collider2D>()->bounds();
  EXPECT_NEAR(b.min().x, 0.0f, 1e-5f);
  EXPECT_NEAR(b.max().y, 2.5f, 1e-5f);
  box->transform().SetLocalScale({2, 3, 1});
  box->transform().SetEulerAngles({0, 0, 90});
  // No frame has run since the transform changed, so bounds must be worked out from its current
  // state. Scaling gives 4 x 3, and the quarter turn makes that 3 x 4.
  b = box->GetComponent<Collider2D>()->bounds();
  EXPECT_NEAR(b.size.x, 3.0f, 1e-4f) << "the box's 1 x 3 side now lies along x";
  EXPECT_NEAR(b.size.y, 4.0f, 1e-4f);
  box->transform().SetPosition({5, 2, 0});
  b = box->GetComponent<Collider2D>()->bounds();
  EXPECT_NEAR(b.center.x, 5.0f, 1e-4f) << "moved only: the same box, somewhere else";
  EXPECT_NEAR(b.size.x, 3.0f, 1e-4f);
  box->GetComponent<Collider2D>()->offset = {1, 0};  // scaled to 2 along the box, turned onto y
  b = box->GetComponent<Collider2D>()->bounds();
  // The offset of 1 becomes 2 by the x scale and points up after the turn: 2 + 2 = 4, with x still
  // 5.
  EXPECT_NEAR(b.center.y, 4.0f, 1e-4f);
  EXPECT_NEAR(b.center.x, 5.0f, 1e-4f);
  GameObject* ball = Ball("Ball", {0, 0}, 0.5f);
  ball->transform().SetLocalScale({3, 1, 1});
  // A circle stays a circle under uneven scale and takes the larger factor: diameter 1 times 3,
  // along y as well.
  EXPECT_NEAR(ball->GetComponent<Collider2D>()->bounds().size.y, 3.0f, 1e-5f);
}

TEST_F(Physics2DTest, AGrowingShapePushesItsNeighbourAndManyCornersWork) {
  Box("Floor", {0, 0}, {10, 1}, false);
  GameObject* crate = Box("Crate", {0.9f, 0.75f}, {0.5f, 0.5f}, true);
  // A 12-cornered body (more than one Box2D polygon) grows in from scale 0 beside a resting crate.
  GameObject* wheel = GameObject::Create("Wheel");
  wheel->transform().SetPosition({0, 0.6f, 0});
  wheel->AddComponent<PolygonCollider2D>()->SetPath(PolygonCollider2D::RegularPolygon(12, 1.0f));
  // Keeps the wheel from rolling, so its growth pushes the crate and its corners stay where they
  // are.
  wheel->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
  wheel->AddComponent<ContactProbe>();
  wheel->transform().SetLocalScale(Vector3(0.0f));
  RunFor(1.0);
  EXPECT_NEAR(Y(wheel), 0.6f, 0.03f) << "at scale 0 it keeps a small shape and rests on the floor";
  for (int i = 1; i <= 30; ++i) {
    // Goes from 0.13 to 1.0 over 30 frames. Small increases let the solver move the crate aside
    // bit by bit instead of resolving one deep overlap.
    wheel->transform().SetLocalScale(Vector3(0.1f + 0.9f * static_cast<float>(i) / 30.0f));
    Frames(1);
  }
  RunFor(1.5);
  EXPECT_NEAR(Y(wheel), 1.5f, 0.05f) << "full size: radius 1 on the floor";
  // At full size the wheel's corner at 30 degrees below its centre sits at x 0.866, y 1.0, level
  // with the crate's top. Adding the crate's half width of 0.25 puts its centre near 1.12 or
  // beyond.
  EXPECT_GT(crate->transform().position().x, 1.05f) << "pushed aside, off the wheel's curve";
  EXPECT_NEAR(wheel->GetComponent<Collider2D>()->bounds().size.x, 2.0f, 1e-3f);
  EXPECT_EQ(Probe(wheel).collisions, (std::vector<std::string>{"Floor/Untagged", "Crate/Untagged"}))
      << "each contact begins once through the growth";
}

// A body the game puts somewhere while the whole world sleeps goes there at the next step and falls
// from there, written back to its transform, however it was moved.
TEST_F(Physics2DTest, ABodyMovedOverASleepingWorldFallsFromThere) {
  struct Case {
    const char* what;
    std::function<void(GameObject* top, GameObject* holder)> lift;
  };
  const Case cases[] = {
      {"moved itself",
       [](GameObject* top, GameObject*) {
         top->transform().SetPosition({0, 5, 0});
       }},
      {"carried by its parent",
       [](GameObject*, GameObject* holder) {
         // The box's own local position does not change here; only its parent moves, which lifts
         // the box from 1 to 5.
         holder->transform().SetPosition({0, 4, 0});
       }},
      {"after more changes than the engine remembers",
       [](GameObject* top, GameObject*) {
         GameObject* busy = GameObject::Create("Busy");
         // The busy object has no collider and stays at x 20, so it only adds changes ahead of the
         // one that matters.
         for (int i = 0; i < 300; ++i) busy->transform().SetPosition({20, static_cast<float>(i), 0});
         top->transform().SetPosition({0, 5, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeEngine();
    Box("Floor", {0, 0}, {10, 1}, false);
    GameObject* holder = GameObject::Create("Holder");
    GameObject* top = Box("Top", {0, 1.0f}, {1, 1}, true);
    top->transform().SetParent(&holder->transform(), true);
    // Stops as soon as everything sleeps. The cap of 300 frames turns a box that stays awake into
    // a failed assertion instead of an endless loop.
    for (int i = 0; i < 300 && Physics2D::World().awakeBodyCount() > 0; ++i) Frames(1);
    ASSERT_EQ(Physics2D::World().awakeBodyCount(), 0) << "the box fell asleep";
    c.lift(top, holder);
    const float lifted = Y(top);
    ASSERT_GT(lifted, 4.5f);
    Frames(1);
    EXPECT_EQ(Physics2D::Raycast({0, 10}, {0, -1}).gameObject(), top) << "the body went where it was put";
    Frames(10);
    EXPECT_LT(Y(top), lifted - 0.05f) << "and its fall reaches the transform";
    RunFor(2.0);
    // The fall of 4 units takes about 0.9 s, so 2 s leaves time to settle.
    EXPECT_NEAR(Y(top), 1.0f, 0.05f) << "it rests on the floor again";
  }
}

// A query asked again over a sleeping world gives its remembered answer only while nothing it could
// see has changed: each case changes one thing after a first cast and casts again.
TEST_F(Physics2DTest, ARepeatedRayCastOverASleepingWorldSeesEveryChange) {
  struct Case {
    const char* what;
    std::function<void(GameObject* top)> change;
    const char* hit;  // what the same ray hits after the change
  };
  const Case cases[] = {
      {"nothing", [](GameObject*) {}, "Top"},
      {"a box made above",
       [this](GameObject*) {
         Box("New", {0, 4}, {1, 0.5f}, false);
       },
       "New"},
      {"the shape switched off", [](GameObject* top) { top->GetComponent<Collider2D>()->SetEnabled(false); }, "Floor"},
      {"the shape marked for destruction", [](GameObject* top) { Objects::Destroy(top->GetComponent<Collider2D>()); },
       "Floor"},
      {"the object hidden", [](GameObject* top) { top->SetActive(false); }, "Floor"},
      {"the box moved away and a step taken",
       [this](GameObject* top) {
         top->transform().SetPosition({5, 1, 0});
         // A moved body reaches its new place at the next step, so the cast must wait for one.
         Frames(1);
       },
       "Floor"},
      {"the box made a trigger that queries skip",
       [](GameObject* top) {
         // Both changes are needed: a trigger is still hit while the setting is on, and the
         // setting does not affect solid shapes.
         top->GetComponent<Collider2D>()->SetTrigger(true);
         Physics2D::World().queriesHitTriggers = false;
       },
       "Floor"},
      {"the box pushed out of the way",
       [this](GameObject* top) {
         // Setting a velocity has to wake the sleeping box, which then needs to slide only half
         // its width to clear the ray at x 0.
         top->GetComponent<Rigidbody2D>()->SetVelocity({20, 0});
         RunFor(0.5);
       },
       "Floor"},
      {"the parent of a resting shape moved over the ray",
       [this](GameObject*) {
         GameObject* holder = GameObject::Create("Holder");
         holder->transform().SetPosition({-5, 0, 0});
         GameObject* shelf = Box("Shelf", {-5, 3}, {1, 0.5f}, false);
         shelf->transform().SetParent(&holder->transform(), true);
         RunFor(0.1);
         // Casts again with the shelf already present, so the remembered answer is up to date and
         // moving the parent is the one change left to notice.
         EXPECT_EQ(Physics2D::Raycast({0, 10}, {0, -1}).gameObject()->name(), "Top");
         // Carries the shelf from x -5 to 0 at height 3, above Top, although neither its local
         // position nor any body was touched.
         holder->transform().SetPosition({0, 0, 0});
         Frames(1);
       },
       "Shelf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeEngine();
    Box("Floor", {0, 0}, {10, 1}, false);
    GameObject* top = Box("Top", {0, 1.0f}, {1, 1}, true);
    for (int i = 0; i < 300 && Physics2D::World().awakeBodyCount() > 0; ++i) Frames(1);
    ASSERT_EQ(Physics2D::World().awakeBodyCount(), 0) << "the box fell asleep";
    // This cast also leaves an answer to be remembered; the one after the change uses the same
    // arguments, so a stale answer would show up as "Top".
    ASSERT_EQ(Physics2D::Raycast({0, 10}, {0, -1}).gameObject(), top);
    c.change(top);
    const RaycastHit2D hit = Physics2D::Raycast({0, 10}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), c.hit);
  }
}

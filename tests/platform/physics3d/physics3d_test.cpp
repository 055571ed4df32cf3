// The 3D physics world: casts, bodies, contacts delivered after the step, pointer picking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/core/input.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/bullet_tape.h"
#include "platform/physics3d/collision.h"
#include "platform/physics3d/physics.h"
#include "platform/physics3d/physics_world.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/rendering.h"
#include "support/engine_fixture.h"

namespace {

class PhysicsTest : public EngineTest {
 protected:
  template <class C = BoxCollider>
  C* Make(const std::string& name, const Vector3& pos, int layer = 0, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(layer);
    go->transform().SetPosition(pos);
    return go->AddComponent<C>();
  }
  // Runs frames until at least n physics steps have passed.
  void Steps(int n) { Frames(static_cast<int>(std::ceil(n * 0.02 / kFrame))); }
};

// Records the contact hooks it hears, by the other object's name.
class Ear : public Behaviour, public TriggerStayListener {
 public:
  std::vector<std::string> heard;
  std::function<void(Collider&)> onEnter;
  void OnTriggerEnter(Collider& other) override {
    heard.push_back("enter " + other.gameObject()->name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override { heard.push_back("exit " + other.gameObject()->name()); }
  void OnTriggerStay(Collider& other) override { ++stays; }
  void OnCollisionEnter(const Collision& c) override { heard.push_back("collide " + c.gameObject->name()); }
  int stays = 0;
};

TEST_F(PhysicsTest, RaycastReportsTheNearestColliderOnTheMaskedLayers) {
  Make("near", {0, 0, 5}, 3);
  Make("far", {0, 0, 10}, 4);
  auto* trigger = Make<SphereCollider>("trigger", {0, 0, 2}, 4);
  trigger->isTrigger = true;

  struct Case {
    int mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
  } cases[] = {
      {LayerMask::Everything, QueryTriggerInteraction::Ignore, Physics::Infinity, "near"},
      {LayerMask::Of(4), QueryTriggerInteraction::Ignore, Physics::Infinity, "far"},
      {LayerMask::Of(4), QueryTriggerInteraction::Collide, Physics::Infinity, "trigger"},
      {LayerMask::Everything, QueryTriggerInteraction::UseGlobal, Physics::Infinity, "trigger"},
      {LayerMask::Of(3), QueryTriggerInteraction::Collide, 4.0f, nullptr},  // out of reach
      {LayerMask::Of(7), QueryTriggerInteraction::Collide, Physics::Infinity, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool any = Physics::Raycast({0, 0, -1}, {0, 0, 3}, &hit, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(any) << "mask " << c.mask;
      continue;
    }
    ASSERT_TRUE(any) << c.expected;
    EXPECT_EQ(hit.gameObject()->name(), c.expected);
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -1}, {0, 0, 1}, &hit, 100, LayerMask::Of(3)));
  EXPECT_NEAR(hit.distance, 5.5f, 0.05f);  // the box face at z 4.5
  EXPECT_NEAR(hit.point.z, 4.5f, 0.05f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, RaycastTellsApartTheCollidersOfOneBody) {
  GameObject* unit = GameObject::Create("unit");
  auto* rb = unit->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  auto* low = Make("low", {0, 0, 0}, 8, &unit->transform());
  auto* high = Make("high", {0, 5, 0}, 9, &unit->transform());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, -5}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.collider, high);
  EXPECT_EQ(hit.rigidbody, rb);
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.collider, low);
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, &hit, 100, LayerMask::Of(9)));
  // Switched off, a collider is gone from casts at once; switched on, it is back.
  high->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 5, -5}, {0, 0, 1}, &hit));
  high->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 5, -5}, {0, 0, 1}, &hit));
  // Moving the kinematic body by its transform moves its colliders for the next cast.
  unit->transform().SetPosition({10, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, &hit));
  EXPECT_TRUE(Physics::Raycast({10, 0, -5}, {0, 0, 1}, &hit));
  // A scaled object casts with its scaled shape.
  unit->transform().SetLocalScale(Vector3(4.0f));
  EXPECT_TRUE(Physics::Raycast({11.5f, 0, -5}, {0, 0, 1}, &hit));
}

TEST_F(PhysicsTest, BodiesFallRestMoveAndObeyTheirSwitches) {
  auto* ground = Make("ground", {0, -0.5f, 0});
  ground->size = {50, 1, 50};
  auto* ball = Make<SphereCollider>("ball", {0, 5, 0});
  auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
  Steps(150);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);  // resting on the ground
  EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f);

  // No gravity and a set velocity: it glides at that velocity.
  rb->useGravity = false;
  rb->SetVelocity({2, 0, 0});
  Steps(50);
  EXPECT_NEAR(ball->transform().position().x, 2.0f, 0.05f);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);

  // Kinematic: velocity and pushes do nothing, the transform rules.
  rb->SetVelocity({0, 0, 0});
  rb->isKinematic = true;
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);
  Steps(10);
  const Vector3 held = ball->transform().position();
  EXPECT_NEAR(held.y, 0.5f, 0.05f);
  ball->transform().SetPosition({0, 3, 0});
  Steps(10);
  EXPECT_NEAR(ball->transform().position().y, 3.0f, 1e-4f);

  // Dynamic again with gravity: an impulse throws it up and it falls back.
  rb->isKinematic = false;
  rb->useGravity = true;
  rb->AddForce({0, 5, 0}, ForceMode::Impulse);
  Steps(5);
  EXPECT_GT(ball->transform().position().y, 3.0f);
  Steps(200);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, FrozenRotationIgnoresTorque) {
  for (bool frozen : {false, true}) {
    auto* box = Make("box", {frozen ? 5.0f : 0.0f, 0, 0});
    auto* rb = box->gameObject()->AddComponent<Rigidbody>();
    rb->useGravity = false;
    if (frozen) rb->constraints = RigidbodyConstraints::FreezeRotation;
    rb->AddTorque({0, 10, 0}, ForceMode::Impulse);
    Steps(10);
    const float turned = glm::angle(box->transform().rotation());
    if (frozen)
      EXPECT_NEAR(turned, 0.0f, 1e-4f);
    else
      EXPECT_GT(turned, 0.1f);
  }
}

TEST_F(PhysicsTest, AFrozenBodyOnTheMoveKeepsItsRotationExactly) {
  for (float yaw : {37.0f, 73.0f, 143.0f, 311.0f}) {  // several of them turned by Bullet's rounding once
    auto* box = Make("walker", {0, 0, 3.0f * yaw});
    const Quaternion facing = Quat::Euler({0, yaw, 0});
    box->transform().SetRotation(facing);
    auto* rb = box->gameObject()->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    rb->SetVelocity({1, 0, 0.5f});
    Steps(30);
    EXPECT_GT(box->transform().position().x, 0.5f) << yaw;
    EXPECT_EQ(box->transform().rotation(), facing) << yaw;
  }
}

TEST_F(PhysicsTest, TriggerContactsReachBothSidesAfterTheStep) {
  auto* wall = Make("wall", {0, 0, 0});
  auto* wallEar = wall->gameObject()->AddComponent<Ear>();
  // A kinematic projectile with a trigger, moved by its transform through the wall.
  auto* shot = Make<SphereCollider>("shot", {-3, 0, 0});
  shot->isTrigger = true;
  shot->radius = 0.25f;
  shot->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
  auto* shotEar = shot->gameObject()->AddComponent<Ear>();
  // A static trigger beside the wall hears nothing: no body on either side.
  auto* lamp = Make<SphereCollider>("lamp", {0, 0, 0.2f});
  lamp->isTrigger = true;
  auto* lampEar = lamp->gameObject()->AddComponent<Ear>();

  Steps(2);
  EXPECT_TRUE(shotEar->heard.empty());
  shot->transform().SetPosition({0, 0, 0});
  Steps(2);
  shot->transform().SetPosition({3, 0, 0});
  Steps(3);
  const std::vector<std::string> wallHeard{"enter shot", "exit shot"};
  EXPECT_EQ(wallEar->heard, wallHeard);
  EXPECT_EQ(shotEar->heard, (std::vector<std::string>{"enter wall", "enter lamp", "exit wall", "exit lamp"}));
  EXPECT_GE(shotEar->stays, 2);
  EXPECT_EQ(lampEar->heard, (std::vector<std::string>{"enter shot", "exit shot"}));
  // Layers that ignore each other never meet.
  Physics::IgnoreLayerCollision(0, 5);
  shot->gameObject()->SetLayer(5);
  shot->transform().SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_EQ(wallEar->heard.size(), 2u);
}

// The world works a shape or a place out again only when something it is made from changed: each
// such change shows in the next cast, though a cast just before found things as they were.
TEST_F(PhysicsTest, ACastSeesEveryChangeOfAShapeOrAPlace) {
  struct Case {
    const char* change;
    std::function<void(GameObject& unit, BoxCollider& part, BoxCollider& wall)> apply;
    Vector3 from;  // a cast along +z from here misses before the change and hits after it
  };
  const std::vector<Case> cases = {
      {"a part of a body grown",
       [](GameObject&, BoxCollider& part, BoxCollider&) {
         part.size = {1, 6, 1};
       },
       {0, 7.5f, -5}},
      {"a part moved on its body",
       [](GameObject&, BoxCollider& part, BoxCollider&) {
         part.transform().SetLocalPosition({0, 8, 0});
       },
       {0, 8, -5}},
      {"a part's centre moved",
       [](GameObject&, BoxCollider& part, BoxCollider&) {
         part.center = {0, 3, 0};
       },
       {0, 8, -5}},
      {"a body turned",
       [](GameObject& unit, BoxCollider&, BoxCollider&) {
         unit.transform().SetRotation(Quat::Euler({0, 0, 90}));
       },
       {-5, 0, -5}},
      {"a body scaled",
       [](GameObject& unit, BoxCollider&, BoxCollider&) {
         unit.transform().SetLocalScale({1, 2, 1});
       },
       {0, 10, -5}},
      {"a lone collider grown",
       [](GameObject&, BoxCollider&, BoxCollider& wall) {
         wall.size = {1, 10, 1};
       },
       {20, 4, -5}},
      {"a lone collider's centre moved",
       [](GameObject&, BoxCollider&, BoxCollider& wall) {
         wall.center = {0, 4, 0};
       },
       {20, 4, -5}},
  };
  for (const Case& c : cases) {
    GameObject* unit = GameObject::Create("unit");
    unit->AddComponent<Rigidbody>()->isKinematic = true;
    auto* part = Make("part", {0, 5, 0}, 0, &unit->transform());
    auto* wall = Make("wall", {20, 0, 0});
    Steps(1);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(c.from, {0, 0, 1}, &hit)) << c.change;
    c.apply(*unit, *part, *wall);
    EXPECT_TRUE(Physics::Raycast(c.from, {0, 0, 1}, &hit)) << c.change;
    Steps(1);
    EXPECT_TRUE(Physics::Raycast(c.from, {0, 0, 1}, &hit)) << c.change << ", after a step";
    Objects::Destroy(unit);
    Objects::Destroy(wall->gameObject());
    Frames(1);
  }
}

// A component that comes to an overlap already going on hears its stays from then on.
TEST_F(PhysicsTest, AListenerAddedDuringAnOverlapHearsItsStays) {
  Make("wall", {0, 0, 0});
  auto* shot = Make<SphereCollider>("shot", {0, 0, 0});
  shot->isTrigger = true;
  shot->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
  Steps(3);
  auto* ear = shot->gameObject()->AddComponent<Ear>();
  Steps(3);
  EXPECT_GE(ear->stays, 2);
  ear->SetEnabled(false);
  const int heard = ear->stays;
  Steps(2);
  EXPECT_EQ(ear->stays, heard);
}

// A thrown projectile is a kinematic trigger; the units it looks for are kinematic bodies while they
// stand, dynamic while they walk, and the ground has no body at all.
TEST_F(PhysicsTest, AKinematicTriggerMeetsKinematicAndDynamicBodiesAndStaticGround) {
  auto* shot = Make<SphereCollider>("shot", {0, 5, 0});
  shot->isTrigger = true;
  shot->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
  auto* ear = shot->gameObject()->AddComponent<Ear>();
  auto* standing = Make<CapsuleCollider>("standing", {10, 0, 0}, 8);
  auto* rb = standing->gameObject()->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  auto* walking = Make<CapsuleCollider>("walking", {20, 0, 0}, 8);
  walking->gameObject()->AddComponent<Rigidbody>()->useGravity = false;
  Make("ground", {30, 0, 0}, 6);
  for (const char* other : {"standing", "walking", "ground"}) {
    SCOPED_TRACE(other);
    const int before = ear->stays;
    shot->transform().SetPosition(GameObject::Find(other)->transform().position());
    Steps(2);
    EXPECT_EQ(ear->heard.back(), std::string("enter ") + other);
    EXPECT_GE(ear->stays, before + 1);
  }
}

TEST_F(PhysicsTest, HandlersMayDestroyAndSwitchCollidersDuringDelivery) {
  auto* wall = Make("wall", {0, 0, 0});
  auto* ear = wall->gameObject()->AddComponent<Ear>();
  std::vector<Collider*> shots;
  for (int i = 0; i < 3; ++i) {
    auto* s = Make<SphereCollider>("shot" + std::to_string(i), {0, 0, 0.1f * i});
    s->isTrigger = true;
    s->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    shots.push_back(s);
  }
  ear->onEnter = [&](Collider& other) {
    Objects::Destroy(other.gameObject());
    wall->SetEnabled(false);  // the wall goes too: the later contacts of this step are dropped
  };
  Steps(1);
  EXPECT_EQ(ear->heard.size(), 1u);
  Steps(3);
  EXPECT_EQ(PhysicsWorld3D::Get().colliderCount(), 2);  // the two shots left
  RaycastHit hit;
  EXPECT_FALSE(
      Physics::Raycast({0, 0, -5}, {0, 0, 1}, &hit, 100, LayerMask::Everything, QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsTest, DynamicBodiesCollideAndReport) {
  auto* ground = Make("ground", {0, -0.5f, 0});
  ground->size = {50, 1, 50};
  auto* groundEar = ground->gameObject()->AddComponent<Ear>();
  auto* crate = Make("crate", {0, 2, 0});
  crate->gameObject()->AddComponent<Rigidbody>();
  auto* ear = crate->gameObject()->AddComponent<Ear>();
  Steps(100);
  EXPECT_EQ(ear->heard, std::vector<std::string>{"collide ground"});
  EXPECT_EQ(groundEar->heard, std::vector<std::string>{"collide crate"});
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

// Each part of a body tells its own collisions: once while it lasts, and again when it begins anew.
TEST_F(PhysicsTest, EachPartOfABodyReportsItsOwnCollisionOnceAsItBegins) {
  auto* west = Make("west", {-2, -0.5f, 0});
  west->size = {2, 1, 4};
  auto* east = Make("east", {2, -0.5f, 0});
  east->size = {2, 1, 4};
  auto* westEar = west->gameObject()->AddComponent<Ear>();
  auto* eastEar = east->gameObject()->AddComponent<Ear>();
  GameObject* raft = GameObject::Create("raft");
  raft->transform().SetPosition({0, 2, 0});
  raft->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
  auto* raftEar = raft->AddComponent<Ear>();
  Make("left", {-2, 2, 0}, 0, &raft->transform());
  Make("right", {2, 2, 0}, 0, &raft->transform());
  Steps(100);
  EXPECT_EQ(westEar->heard, std::vector<std::string>{"collide left"});
  EXPECT_EQ(eastEar->heard, std::vector<std::string>{"collide right"});
  std::vector<std::string> raftHeard = raftEar->heard;
  std::sort(raftHeard.begin(), raftHeard.end());
  EXPECT_EQ(raftHeard, (std::vector<std::string>{"collide east", "collide west"}));

  raft->transform().SetPosition({0, 2, 0});  // lifted off: the collisions end, and begin again on landing
  Steps(100);
  EXPECT_EQ(westEar->heard, (std::vector<std::string>{"collide left", "collide left"}));
  EXPECT_EQ(eastEar->heard, (std::vector<std::string>{"collide right", "collide right"}));
  EXPECT_EQ(raftEar->heard.size(), 4u);
}

class Clicks : public Behaviour {
 public:
  std::vector<std::string> seen;
  void OnMouseDown() override { seen.push_back("down"); }
  void OnMouseDrag() override { seen.push_back("drag"); }
  void OnMouseUp() override { seen.push_back("up"); }
};

TEST_F(PhysicsTest, PointerEventsReachTheColliderUnderTheFingerThroughTheMainCamera) {
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->AddComponent<Camera>();
  camObj->transform().SetPosition({0, 10, -10});
  camObj->transform().SetEulerAngles({45, 0, 0});
  auto* unit = Make("unit", {2, 0, 0});
  auto* clicks = unit->gameObject()->AddComponent<Clicks>();
  auto* hidden = Make("hidden", {-2, 0, 0}, LayerMask::IGNORE_RAYCAST_LAYER);
  auto* hiddenClicks = hidden->gameObject()->AddComponent<Clicks>();

  const Camera* cam = Camera::main();
  const Vector3 onUnit = cam->WorldToScreenPoint({2, 0, 0});
  const Vector3 onHidden = cam->WorldToScreenPoint({-2, 0, 0});
  Input::QueuePointer(PointerEvent::Down, {onUnit.x, onUnit.y});
  Frames(1);
  Input::QueuePointer(PointerEvent::Move, {100, 100});  // dragging goes on off the collider
  Frames(2);
  Input::QueuePointer(PointerEvent::Up, {100, 100});
  Frames(1);
  EXPECT_EQ(clicks->seen, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  Input::QueuePointer(PointerEvent::Down, {onHidden.x, onHidden.y});
  Frames(1);
  Input::QueuePointer(PointerEvent::Up, {onHidden.x, onHidden.y});
  Frames(1);
  EXPECT_TRUE(hiddenClicks->seen.empty());
  EXPECT_EQ(clicks->seen.size(), 4u);
}

}  // namespace

// What the world hands Bullet, played back in a plain Bullet world, reaches the same poses bit for
// bit: falling and pushed bodies, one made of two parts, a kinematic body and a trigger carried
// around, a part that is destroyed, a body switched to kinematic and a layer pair that stops
// colliding on the way.
TEST_F(PhysicsTest, ARecordingPlaysBackToTheSameWorld) {
  BulletTape tape;
  ASSERT_TRUE(PhysicsWorld3D::Get().RecordBulletCalls(&tape));
  Make("floor", {0, -0.5f, 0})->size = {20, 1, 20};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 4; ++i) {
    BoxCollider* box =
        Make("box" + std::to_string(i), {0.3f * static_cast<float>(i), 1.0f + 1.2f * static_cast<float>(i), 0}, i % 2);
    bodies.push_back(box->gameObject()->AddComponent<Rigidbody>());
  }
  BoxCollider* part = Make("part", {0.5f, 0, 0}, 0, &bodies[3]->transform());
  auto* carried = Make<SphereCollider>("carried", {-3, 0.5f, 0});
  auto* mover = carried->gameObject()->AddComponent<Rigidbody>();
  mover->isKinematic = true;
  auto* sensor = Make<SphereCollider>("sensor", {0, 0, 0}, 0, &carried->transform());
  sensor->isTrigger = true;
  bodies[0]->AddForce({0, 0, 40}, ForceMode::Impulse);
  bodies[1]->SetVelocity({1, 0, 0});
  for (int frame = 0; frame < 120; ++frame) {
    carried->transform().SetPosition({-3.0f + 0.05f * static_cast<float>(frame), 0.5f, 0});
    if (frame == 30) bodies[2]->AddTorque({0, 3, 0}, ForceMode::Impulse);
    if (frame == 50) Objects::Destroy(part->gameObject());
    if (frame == 70) bodies[1]->isKinematic = true;
    if (frame == 80) Physics::IgnoreLayerCollision(0, 1);
    Frames(1);
  }
  ASSERT_GT(tape.steps, 90);
  BulletReplay replay(tape);
  while (replay.PlayStep()) {
  }
  EXPECT_EQ(replay.stepsPlayed(), tape.steps);
  const std::vector<float> game = PhysicsWorld3D::Get().ObjectPosesWorldOnly(), replayed = replay.Poses();
  ASSERT_EQ(game.size(), replayed.size());
  EXPECT_EQ(std::memcmp(game.data(), replayed.data(), game.size() * sizeof(float)), 0);
  EXPECT_GT(bodies[0]->transform().position().z, 0.5f) << "the pushed box moved";
}

TEST_F(PhysicsTest, OnlyAWorldThatMadeNothingInBulletYetCanBeRecorded) {
  Make("floor", {0, 0, 0});
  Steps(1);
  BulletTape tape;
  EXPECT_FALSE(PhysicsWorld3D::Get().RecordBulletCalls(&tape));
  Steps(2);
  EXPECT_TRUE(tape.calls.empty());
}

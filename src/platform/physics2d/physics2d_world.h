// The engine's 2D physics world on Box2D, as an engine service. Each fixed step it
//   1. moves the bodies whose transforms the game moved (teleport) and rebuilds shapes whose scale
//      changed,
//   2. steps Box2D, collecting every contact that began,
//   3. writes the moved bodies back to their transforms,
//   4. delivers the collected contacts: OnCollisionEnter2D between solid shapes, OnTriggerEnter2D
//      when either shape is a trigger, to both objects, the older collider's object first;
//      a contact whose collider is gone, or whose object is being destroyed, is skipped,
//   5. applies the body changes (creation, removal, kinematic or trigger switches) that were asked
//      for during steps 2 to 4.
// Outside a step every change applies at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics2d/physics2d.h"

class Collider2D;
class Rigidbody2D;
class b2World;
class b2Body;
class b2Fixture;

// The world's record of one object that has a rigid body or colliders.
struct Physics2DBody {
  Ref<GameObject> object;
  // The object's transform, read by the per-step sync without a handle check: the record is released
  // before its object can go, since each component that leaves tells the world (see Reconcile).
  Transform* transform = nullptr;
  Ref<Rigidbody2D> rigidbody;
  std::vector<Ref<Collider2D>> colliders;
  b2Body* body = nullptr;
  // Per collider, the Box2D pieces built for it and how (to see when they must be rebuilt).
  struct Built {
    Collider2D* collider;
    std::vector<b2Fixture*> fixtures;
    bool trigger;
    Vector3 scale;
  };
  std::vector<Built> built;
  // Where the body was last put or left, to tell game moves from physics moves.
  Vector3 syncedPosition{0.0f};
  Quaternion syncedRotation{1, 0, 0, 0};
  Vector3 syncedScale{1.0f};
  // When the object and its parents were looked at in the last sync.
  TransformStamp syncedStamp;
  Vector2 bodyPosition{0.0f};  // the Box2D pose at the last sync, to see what the step moved
  float bodyAngle = 0;
  uint64_t order = 0;  // when it was made: records are synced in this order
  bool queued = false;
  bool released = false;
};

class Physics2DWorld : public EngineService {
 public:
  Physics2DWorld();
  ~Physics2DWorld() override;

  void FixedStep(float dt) override;
  GameObject* PickPointerTarget(const Vector2& screenPoint) override;

  Vector2 gravity() const;
  void SetGravity(const Vector2& g);
  int velocityIterations = 8;
  int positionIterations = 3;
  // Bodies at rest fall asleep and cost almost nothing until something touches them.
  bool allowSleeping() const;
  void SetAllowSleeping(bool allow);
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;

  // A query asked again with nothing moved since gives the answer it gave (see poseEpoch).
  RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask);
  Collider2D* OverlapPoint(const Vector2& point, int layerMask);

  // True from the start of a step until its contacts are delivered: changes asked for meanwhile wait.
  bool stepping() const { return stepping_; }
  int bodyCount() const;
  int contactCount() const;
  int awakeBodyCount() const;
  // Counts what can change where the bodies are or what their shapes are: a body that was awake in a
  // step, a teleport or reshape, a body made, rebuilt, removed or switched, a velocity or force set.
  // While it stands still, so does every body, and so do the answers of the queries.
  uint64_t poseEpoch() const { return poseEpoch_; }
  // The same for the velocities of dynamic bodies: a dynamic body awake in a step, a body made,
  // rebuilt or switched, a velocity or force set. A kinematic body carried around (the held fruit)
  // leaves it alone.
  uint64_t velocityEpoch() const { return velocityEpoch_; }
  // Called by a rigid body that was given a velocity or a push, or woken.
  void NoteVelocityChange() {
    ++poseEpoch_;
    ++velocityEpoch_;
  }
  // Box2D alone, for the benchmarks' anchors: what a program on plain Box2D would ask of the same
  // world, with no transform sync, no contact delivery and nothing remembered between calls.
  //  - a step;
  void StepWorldOnly(float dt);
  //  - a body put somewhere;
  void TeleportWorldOnly(const Rigidbody2D& rb, const Vector2& position, float angleRadians);
  //  - a ray's nearest hit, as a fraction of the way (1 for none; 0 when it starts inside a shape,
  //    tried first when startInside), past the shapes a query is told to leave out: sensors unless
  //    hitSensors, and shapes on layers outside layerMask;
  float RaycastWorldOnly(const Vector2& from, const Vector2& to, int layerMask, bool hitSensors,
                         bool startInside) const;
  //  - a new dynamic body made like an existing one (its settings and shapes), unturned at a place;
  void CreateBodyLikeWorldOnly(const Rigidbody2D& like, const Vector2& position);
  //  - and, to tell whether two runs reached the same state: every body's place and turn, in
  //    Box2D's order of its bodies.
  std::vector<float> BodyPosesWorldOnly() const;

  // Called by the components.
  void Attach(Rigidbody2D& rb);
  void Detach(Rigidbody2D& rb);
  void Attach(Collider2D& c);
  void Detach(Collider2D& c);
  // Brings the record's Box2D body in line with its components, now or after the step.
  void Changed(Physics2DBody& rec);
  b2Body* BodyOf(const Physics2DBody* rec) const { return rec ? rec->body : nullptr; }

 private:
  struct ContactEvent {
    Ref<Collider2D> a, b;
    bool trigger;
    Vector2 point, normal;  // normal from a towards b
    Vector2 velocityA, velocityB;
    int points;
  };
  class Listener;

  Physics2DBody& RecordFor(GameObject& obj);
  void Reconcile(Physics2DBody& rec);
  void DestroyFixtures(Physics2DBody& rec, size_t builtIndex);
  void BuildFixtures(Physics2DBody& rec, Collider2D& c, const Vector3& scale);
  RaycastHit2D CastRay(const Vector2& origin, const Vector2& direction, float distance, int layerMask);
  void SyncFromTransforms();
  void SyncRecord(Physics2DBody& rec);
  void Reshape(Physics2DBody& rec, const Vector3& scale);
  void SyncToTransforms();
  void Deliver(const ContactEvent& e);
  void ApplyQueued();
  void Compact();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<std::unique_ptr<Physics2DBody>> bodies_;     // creation order
  std::unordered_map<uint64_t, Physics2DBody*> byObject_;  // by object id
  std::vector<Physics2DBody*> queued_;
  std::vector<ContactEvent> events_;
  // The last ray cast and its answer, for the epochs and settings it was made under.
  struct RayMemo {
    Vector2 origin{0.0f}, direction{0.0f};
    float distance = 0;
    bool hitTriggers = false, startInColliders = false;
    uint64_t poseEpoch = 0, destroyRequests = 0;
    RaycastHit2D hit;
    bool valid = false;
  };
  RayMemo rayMemo_;
  uint64_t poseEpoch_ = 0;
  uint64_t velocityEpoch_ = 0;
  uint64_t scannedDestroyRequests_ = ~uint64_t{0};  // the engine's count at the last liveness scan
  // Whether a body (a dynamic one) is awake: as the last write-back found them, and from the sync on
  // also those it woke.
  bool anyAwake_ = true, dynamicAwake_ = true;
  TransformStamp synced_;                 // the end of the last sync
  std::vector<Physics2DBody*> affected_;  // the records a sync found under changed transforms
  uint64_t nextOrder_ = 0;
  uint64_t writtenBackVelocityEpoch_ = ~uint64_t{0};  // the velocity count the last write-back left
  uint64_t nextSerial_ = 1;
  bool stepping_ = false;
  bool needsCompact_ = false;
  friend class Rigidbody2D;
  friend class Collider2D;
};

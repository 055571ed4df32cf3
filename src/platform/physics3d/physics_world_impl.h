// The 3D world's private side, shared by its sources: the records kept of each collider and body,
// the Bullet objects made from them, the tape and the touches of a step. physics_world.cpp holds the
// world's interface and the order of a step; physics_world_records.cpp, _poses.cpp, _pushes.cpp
// and _touches.cpp hold the phases of a step, each with the helpers of its inner loops.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics3d/bullet_detail.h"
#include "platform/physics3d/bullet_tape.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/collision.h"
#include "platform/physics3d/physics_world.h"
#include "platform/physics3d/rigidbody.h"

struct PhysicsWorld3D::Impl {
  static btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
  static Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
  static btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
  static Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
  static btTransform MakePose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

  // ---- records: what the world keeps of each collider and body

  struct Body;

  // What every Bullet object points back to; the pair filter reads only this.
  struct Part {
    bool isBody = false;
    int layer = 0;
    bool trigger = false;
    bool moved = false;    // a Rigidbody carries it
    bool dynamic = false;  // a non-kinematic body
    bool empty = false;    // a body without solid colliders takes part in nothing
    Body* owner = nullptr;
  };

  // The fields a step reads of every collider and body come first, so that the sync reads one or
  // two cache lines of each.
  struct Col : Part {
    Collider* raw = nullptr;
    bool removed = false;
    bool fresh = true;
    bool child = false;  // a solid part of its body's shape
    // When, and from which fields, it was last resolved.
    TransformStamp resolvedAt;
    Vector3 localDims{NAN};
    // When, and from which centre, its pose in Bullet was worked out.
    TransformStamp posedAt;
    Vector3 posedCenter{NAN};
    Vector3 lastPos{NAN};
    Quaternion lastRot{NAN, NAN, NAN, NAN};
    std::unique_ptr<btCollisionObject> object;  // a static or trigger collider stands alone
    Body* body = nullptr;                       // the body it moves with
    Ref<Collider> ref;
    int childIndex = -1;
    ColliderShape kind = ColliderShape::Box;
    Vector3 dims{-1.0f};
    Vector3 posedBodyScale{NAN};
    std::unique_ptr<btCollisionShape> shape;
    btTransform local;  // its place in the body's shape
    // The components of its object and its body's object that hear OnTriggerStay, as read off the
    // component lists at these counts.
    std::vector<std::pair<Ref<Behaviour>, TriggerStayListener*>> stayListeners;
    std::tuple<uint32_t, const GameObject*, uint32_t> listenersReadAt{~0u, nullptr, 0};
    // The object's parent chain (with its activations) when the body it moves with was looked up.
    size_t chain = 0;
    uint64_t seq = 0;  // its place in the order of the records
  };
  struct Body : Part {
    Rigidbody* raw = nullptr;
    bool removed = false;
    bool rebuild = true;
    bool inWorld = false;
    // The configuration as applied to Bullet.
    bool kinematic = false, gravity = true;
    float mass = 1, drag = 0, angularDrag = 0;
    int constraints = 0;
    TransformStamp posedAt;
    Vector3 lastPos{NAN};
    Quaternion lastRot{NAN, NAN, NAN, NAN};
    std::unique_ptr<btRigidBody> body;
    std::vector<Col*> children;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    Ref<Rigidbody> ref;
    uint64_t seq = 0;    // its place in the order of the records
    btTransform before;  // a dynamic body's pose as the step starts
  };

  struct Filter : btOverlapFilterCallback {
    const PhysicsWorld3D* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return bullet_detail::MayTouch(Of(p0), Of(p1), world->layerMatrix_);
    }
  };

  // What the contact walk needs of a Bullet object is kept in the object itself, beside its pointer
  // back here, so that the touches that last from step to step are told without reading the parts:
  // the one collider it stands for (its id in the user indices) and whether that is a trigger, or
  // that it stands for none or for several (which are looked up).
  enum Stands : int { FOR_NONE = 0, FOR_SOLID = 1, FOR_TRIGGER = 2, FOR_SEVERAL = 3 };
  static void Label(btCollisionObject* o, Stands stands, const Col* single = nullptr) {
    const ObjectId id = single ? single->ref.id() : ObjectId{};
    o->setUserIndex(static_cast<int>(id.index));
    o->setUserIndex2(static_cast<int>(id.generation));
    o->setUserIndex3(stands);
  }
  // The collider a contact's side belongs to, as its id and whether it is a trigger; false for none.
  // `col` is set when it had to be looked up.
  bool Identify(const btCollisionObject* o, int childIndex, ObjectId& id, bool& trigger, Col*& col);

  static const Part* Of(const btBroadphaseProxy* p) {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o ? static_cast<const Part*>(o->getUserPointer()) : nullptr;
  }
  static Part* Of(const btCollisionObject* o) { return o ? static_cast<Part*>(o->getUserPointer()) : nullptr; }

  // ---- touches: what a step found touching, and what the last one did

  // A pair of colliders that touch, with canonical order by id.
  struct Touch {
    Ref<Collider> a, b;
    Col* colA = nullptr;  // valid in the step that found the touch
    Col* colB = nullptr;
    ContactPoint contact;  // seen from a
    Vector3 relativeVelocity{0.0f};
  };
  // The identity of a touching pair: both ids, each packed as index, then generation.
  struct PairKey {
    uint64_t a = 0, b = 0;
    bool operator==(const PairKey& o) const = default;
  };
  static PairKey KeyOf(const Touch& t) { return {t.a.id().packed(), t.b.id().packed()}; }
  // The keys of a step's touches (a few hundred): open addressing in one array that keeps its room
  // from step to step. The empty slot is the zero key, which names no pair (no live id is zero).
  class PairSet {
   public:
    void Clear() {
      for (size_t i : used_) slots_[i] = PairKey{};
      used_.clear();
    }
    bool empty() const { return used_.empty(); }
    void swap(PairSet& o) {
      slots_.swap(o.slots_);
      used_.swap(o.used_);
    }
    bool Contains(const PairKey& k) const {
      if (slots_.empty()) return false;
      for (size_t i = SlotOf(k);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == k) return true;
        if (slots_[i] == PairKey{}) return false;
      }
    }
    // False when it was there already.
    bool Insert(const PairKey& k) {
      if ((used_.size() + 1) * 2 > slots_.size()) Grow();
      for (size_t i = SlotOf(k);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == k) return false;
        if (slots_[i] == PairKey{}) {
          slots_[i] = k;
          used_.push_back(i);
          return true;
        }
      }
    }

   private:
    size_t SlotOf(const PairKey& k) const {
      const uint64_t h = (k.a * 0x9E3779B97F4A7C15ull) ^ (k.b * 0xC2B2AE3D27D4EB4Full);
      return static_cast<size_t>(h ^ (h >> 31)) & (slots_.size() - 1);
    }
    void Grow() {
      std::vector<PairKey> old = std::exchange(slots_, std::vector<PairKey>(std::max<size_t>(64, slots_.size() * 2)));
      used_.clear();
      for (const PairKey& k : old)
        if (!(k == PairKey{})) Insert(k);
    }
    std::vector<PairKey> slots_;
    std::vector<size_t> used_;  // the slots in use
  };

  // A step's touches, each pair once, in the order found, with the sets of their keys. Of the
  // collisions only those that begin are kept whole (a lasting one is told nothing).
  struct Touches {
    std::vector<Touch> triggers, collisionsBegun;
    PairSet triggerKeys, collisionKeys;
    void Clear() {
      triggers.clear();
      collisionsBegun.clear();
      triggerKeys.Clear();
      collisionKeys.Clear();
    }
  };
  static bool Holds(const PairSet& keys, const Touch& t) { return keys.Contains(KeyOf(t)); }
  // ---- the world's state

  bullet_detail::DynamicsWorld bullet;
  btCollisionDispatcher& dispatcher = bullet.dispatcher;
  btDiscreteDynamicsWorld& world = bullet.world;
  Filter filter;
  Vector3 appliedGravity{NAN};

  std::vector<std::unique_ptr<Col>> cols;
  std::vector<std::unique_ptr<Body>> bodies;
  std::unordered_map<const Collider*, Col*> colOf;
  std::unordered_map<const Rigidbody*, Body*> bodyOf;
  // Those removed since the last sync, which drops them.
  std::vector<Col*> removedCols;
  std::vector<Body*> removedBodies;
  bool anyRemoved = false;
  uint64_t nextSeq = 0;  // numbers the records in the order they were made
  uint64_t layerChangesSynced = ~0ull;
  std::vector<Touch> triggersBefore;
  PairSet triggerKeysBefore, collisionKeysBefore;  // theirs, and the colliding pairs'
  uint64_t unloads = 0;                            // scene unloads so far
  // The lists of the step being delivered; they trade places with the lists above, so that their
  // room is used again.
  Touches now;
  std::vector<Touch> triggersDelivered;
  PairSet triggerKeysDelivered;
  bool refreshAabbs = true;
  double bulletSeconds = 0;

  explicit Impl(const PhysicsWorld3D* owner) {
    filter.world = owner;
    world.getPairCache()->setOverlapFilterCallback(&filter);
  }

  ~Impl() {
    for (auto& b : bodies)
      if (b->inWorld) world.removeRigidBody(b->body.get());
    for (auto& c : cols)
      if (c->object) world.removeCollisionObject(c->object.get());
  }

  // ---- the tape: while one is attached, every call that changes Bullet's state is written down as
  // it is made (see bullet_tape.h)

  BulletTape* tape = nullptr;
  std::unordered_map<const void*, uint32_t> tapeIds;   // Bullet's shapes and objects
  std::unordered_map<const Body*, uint32_t> ownerIds;  // bodies, as the owners the pair filter compares
  uint32_t nextTapeId = 1;

  uint32_t TapeId(const void* p) const {
    auto it = tapeIds.find(p);
    return it == tapeIds.end() ? 0 : it->second;
  }
  BulletCall& Note(BulletCall::Kind kind, const void* about) {
    BulletCall& c = tape->calls.emplace_back();
    c.kind = kind;
    c.id = TapeId(about);
    return c;
  }
  // A shape or object just made: it gets its number on the tape.
  BulletCall& NoteNew(BulletCall::Kind kind, const void* made) {
    tapeIds[made] = nextTapeId++;
    return Note(kind, made);
  }
  void Note(BulletCall::Kind kind, const void* about, const btVector3& v) {
    if (!tape) return;
    BulletCall& c = Note(kind, about);
    for (int k = 0; k < 3; ++k) c.f[k] = v[k];
  }
  void Note(BulletCall::Kind kind, const void* about, const btTransform& t) {
    if (tape) bullet_detail::Write(t, Note(kind, about).f);
  }
  void NoteInt(BulletCall::Kind kind, const void* about, int n, int m = 0) {
    if (!tape) return;
    BulletCall& c = Note(kind, about);
    c.n = n;
    c.m = m;
  }
  void NotePart(const btCollisionObject* o, const Part& p) {
    if (!tape) return;
    BulletCall& c = Note(BulletCall::SetPart, o);
    c.n = (p.isBody ? 1 : 0) | (p.trigger ? 2 : 0) | (p.moved ? 4 : 0) | (p.dynamic ? 8 : 0) | (p.empty ? 16 : 0);
    c.m = p.layer;
    if (p.owner) c.other = ownerIds.try_emplace(p.owner, static_cast<uint32_t>(ownerIds.size() + 1)).first->second;
  }
  void NoteLayers(const unsigned* matrix) {
    if (!tape) return;
    for (int i = 0; i < 32; ++i) {
      BulletCall& c = Note(BulletCall::LayerRow, nullptr);
      c.n = i;
      c.other = matrix[i];
    }
  }

  // Bullet calls that change its state, each written down too.
  void Remove(btRigidBody* b) {
    world.removeRigidBody(b);
    if (tape) Note(BulletCall::RemoveBody, b);
  }
  void Remove(btCollisionObject* o) {
    world.removeCollisionObject(o);
    if (tape) Note(BulletCall::RemoveObject, o);
  }
  void SetPose(btCollisionObject* o, const btTransform& t) {
    o->setWorldTransform(t);
    Note(BulletCall::SetPose, o, t);
  }
  void SetInterpolationPose(btCollisionObject* o, const btTransform& t) {
    o->setInterpolationWorldTransform(t);
    Note(BulletCall::SetInterpolationPose, o, t);
  }
  void UpdateAabb(btCollisionObject* o) {
    world.updateSingleAabb(o);
    if (tape) Note(BulletCall::UpdateSingleAabb, o);
  }
  void SetLinearVelocity(btRigidBody* b, const btVector3& v) {
    b->setLinearVelocity(v);
    Note(BulletCall::SetLinearVelocity, b, v);
  }
  void SetAngularVelocity(btRigidBody* b, const btVector3& v) {
    b->setAngularVelocity(v);
    Note(BulletCall::SetAngularVelocity, b, v);
  }
  void SetGravity(btRigidBody* b, const btVector3& g) {
    b->setGravity(g);
    Note(BulletCall::SetGravity, b, g);
  }
  void ForceActive(btCollisionObject* o) {
    o->forceActivationState(DISABLE_DEACTIVATION);
    NoteInt(BulletCall::ForceActivationState, o, DISABLE_DEACTIVATION);
  }

  // ---- reconciliation: turning the components' wishes into Bullet objects (physics_world_records.cpp)

  // Before a step the bounding boxes need no update: the step recomputes every one of them.
  //
  // Before a step each object is also posed as soon as it is made up to date: a pose handed to Bullet
  // without its bounding box changes nothing that adding or removing another object does, so the
  // order makes no difference there, and every object is visited once. A query poses everything
  // after everything is made, since its bounding boxes are updated as they go.
  void Sync(bool stepFollows = false);

  // Takes a body out of Bullet until it is rebuilt, so no Bullet list holds a child shape that goes away.
  void Detach(Body& b);

  // Drops the removed records without reading the others: Bullet is told in the order of the lists
  // (the order of its own list of objects follows the order of removals), the records found by
  // their addresses.
  void DropRemoved();
  // Both lists are in the order of the records.
  template <class T>
  static void EraseRecords(std::vector<std::unique_ptr<T>>& records, std::vector<T*>& gone);

  std::unique_ptr<btCollisionShape> MakeShape(ColliderShape kind, const Vector3& d);
  void NoteShape(const btCollisionShape* shape, int code, const btVector3& size);

  static size_t ChainOf(const Collider* comp);

  // Nothing a collider is made from changed: the tree above it and the scales in it (moves and turns
  // do not count), its fields, its layer. (An activation that matters enables or disables it or a
  // body, which registers again and marks it fresh.)
  static bool Resolved(const Col& c);

  void ResolveCollider(Col& c);

  void RebuildBody(Body& b);

  // ---- pose sync: the transforms handed to Bullet (physics_world_poses.cpp)

  // A part's place in its body's shape.
  btTransform ChildPose(const Body& b, const Col& c) const;

  // A pose is worked out again only when the transform, an ancestor or the collider's centre changed
  // since it was last handed to Bullet.
  static bool Posed(const Col& c) { return c.posedAt.Holds(c.raw->transform()) && c.raw->center == c.posedCenter; }
  static void MarkPosed(Col& c) {
    c.posedAt.Take();
    c.posedCenter = c.raw->center;
  }

  void SyncBodyPose(Body& b);

  void SyncStandalonePose(Col& c);

  // ---- the step (physics_world.cpp): pushes and velocities in, Bullet's step, poses and velocities
  // out, touches collected and delivered

  void Step(float dt, const Vector3& gravity);

  // ---- pushes and write-back (physics_world_pushes.cpp)

  // Hands the velocities set and the forces added since the last step to Bullet.
  void ApplyPushes();

  void Push(BulletCall::Kind kind, btRigidBody* body, const btVector3& v);

  // Copies what the step changed of the dynamic bodies back to their transforms and Rigidbodies.
  void WriteBack();

  // ---- touch collection and delivery (physics_world_touches.cpp)

  // The collider a Bullet object stands for; a body's by the index of its part.
  Col* ColliderOf(Part* p, int childIndex);

  // Fills `now`. A pair touches at several points: the first one found stands for it, in the order found.
  void CollectTouches();

  // Tells every active component of the collider's object and of its body's object, but those that
  // turned out not to listen to the hook. The component lists are read as they go, since a hook may
  // destroy objects or add components (those hear the next contact).
  template <class F>
  static void Tell(Collider* self, Behaviour::IdleHook idle, const char* hook, F&& f);

  // Few components listen to OnTriggerStay: they are found once per change of the component lists
  // of the collider's object and its body's object, in the order Tell would meet them.
  static const std::vector<std::pair<Ref<Behaviour>, TriggerStayListener*>>& StayListeners(Col& c);

  static void TellStay(Col& self, Collider& other);

  static bool Live(const Ref<Collider>& c) { return c && !c->IsDestroying() && c->isActiveAndEnabled(); }

  // Ends, begins and keeps the step's triggers and begins its collisions, in the components' hooks.
  void Deliver();

  // ---- queries (physics_world.cpp)

  // Finds the nearest collider a ray hits, by the layer mask and whether triggers count.
  struct RayCallback;
};

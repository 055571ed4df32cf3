#include "platform/physics3d/physics_world.h"
#include "platform/core/hook_guard.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/core/log.h"
#include "platform/physics3d/bullet_detail.h"
#include "platform/physics3d/bullet_tape.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/collision.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/rendering.h"

namespace {
btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
btTransform MakePose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Contacts deeper than this count as touching (Bullet keeps points a little apart as well).
constexpr float kTouchDistance = 1e-3f;
// Casts of unlimited length stop here: Bullet needs an end point.
constexpr float kLongestRay = 1e5f;

bool SameKey(const Vector3& a, const Vector3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vector3(1e-6f))); }

}  // namespace

struct PhysicsWorld3D::Impl {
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
  bool Identify(const btCollisionObject* o, int childIndex, ObjectId& id, bool& trigger, Col*& col) {
    switch (o->getUserIndex3()) {
      case FOR_SOLID:
      case FOR_TRIGGER:
        id = {static_cast<uint32_t>(o->getUserIndex()), static_cast<uint32_t>(o->getUserIndex2())};
        trigger = o->getUserIndex3() == FOR_TRIGGER;
        return true;
      case FOR_SEVERAL:
        col = ColliderOf(Of(o), childIndex);
        if (!col || col->removed) return false;
        id = col->ref.id();
        trigger = col->trigger;
        return true;
      default: return false;
    }
  }

  static const Part* Of(const btBroadphaseProxy* p) {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o ? static_cast<const Part*>(o->getUserPointer()) : nullptr;
  }
  static Part* Of(const btCollisionObject* o) { return o ? static_cast<Part*>(o->getUserPointer()) : nullptr; }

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
  uint64_t unloads = 0;  // scene unloads so far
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
  std::unordered_map<const void*, uint32_t> tapeIds;    // Bullet's shapes and objects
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

  // ---- turning the components' wishes into Bullet objects

  // Before a step the bounding boxes need no update: the step recomputes every one of them.
  //
  // Before a step each object is also posed as soon as it is made up to date: a pose handed to Bullet
  // without its bounding box changes nothing that adding or removing another object does, so the
  // order makes no difference there, and every object is visited once. A query poses everything
  // after everything is made, since its bounding boxes are updated as they go.
  void Sync(bool stepFollows = false) {
    refreshAabbs = !stepFollows;
    if (anyRemoved) DropRemoved();
    // A body's layer is read again only when some layer changed: every body had its own at the last sync.
    const bool layersChanged = GameObject::LayerChanges() != layerChangesSynced;
    layerChangesSynced = GameObject::LayerChanges();
    for (auto& c : cols) {
      if (!Resolved(*c)) ResolveCollider(*c);
      if (stepFollows && c->object && !Posed(*c)) SyncStandalonePose(*c);
    }
    for (auto& b : bodies) {
      Rigidbody* rb = b->raw;
      const int layer = layersChanged || b->rebuild ? rb->gameObject()->layer() : b->layer;
      if (rb->isKinematic != b->kinematic || rb->useGravity != b->gravity || rb->mass != b->mass ||
          rb->drag != b->drag || rb->angularDrag != b->angularDrag || rb->constraints != b->constraints ||
          layer != b->layer)
        b->rebuild = true;
      if (b->rebuild) RebuildBody(*b);
      if (stepFollows && b->inWorld) SyncBodyPose(*b);  // most bodies out of Bullet are weapons held
    }
    if (stepFollows) return;
    for (auto& b : bodies)
      if (b->inWorld) SyncBodyPose(*b);
    for (auto& c : cols)
      if (c->object) SyncStandalonePose(*c);
  }

  // Takes a body out of Bullet until it is rebuilt, so no Bullet list holds a child shape that goes away.
  void Detach(Body& b) {
    if (b.inWorld) Remove(b.body.get());
    b.inWorld = false;
    b.rebuild = true;
  }

  // Drops the removed records without reading the others: Bullet is told in the order of the lists
  // (the order of its own list of objects follows the order of removals), the records found by
  // their addresses.
  void DropRemoved() {
    anyRemoved = false;
    const auto bySeq = [](const auto* x, const auto* y) { return x->seq < y->seq; };
    std::sort(removedBodies.begin(), removedBodies.end(), bySeq);
    std::sort(removedCols.begin(), removedCols.end(), bySeq);
    for (Body* b : removedBodies) {
      if (b->inWorld) Remove(b->body.get());
      b->inWorld = false;
    }
    if (!removedBodies.empty())
      for (auto& c : cols)
        if (c->body && c->body->removed) {
          c->body = nullptr;
          c->fresh = true;  // finds its body again
        }
    for (Col* c : removedCols) {
      if (c->object) Remove(c->object.get());
      if (c->child && c->body) Detach(*c->body);
    }
    EraseRecords(bodies, removedBodies);
    EraseRecords(cols, removedCols);
  }
  // Both lists are in the order of the records.
  template <class T>
  static void EraseRecords(std::vector<std::unique_ptr<T>>& records, std::vector<T*>& gone) {
    if (gone.empty()) return;
    size_t kept = 0, next = 0;
    for (size_t i = 0; i < records.size(); ++i) {
      if (next < gone.size() && records[i].get() == gone[next]) {
        ++next;
        continue;
      }
      if (kept != i) records[kept] = std::move(records[i]);
      ++kept;
    }
    records.resize(kept);
    gone.clear();
  }

  std::unique_ptr<btCollisionShape> MakeShape(ColliderShape kind, const Vector3& d) {
    // The shape, and its numbers as the tape gives them (see BulletCall::NewShape).
    std::unique_ptr<btCollisionShape> shape;
    int code = 0;
    btVector3 size(0, 0, 0);
    switch (kind) {
      case ColliderShape::Box:
        size = ToBt(glm::max(d * 0.5f, Vector3(1e-4f)));
        shape = std::make_unique<btBoxShape>(size);
        break;
      case ColliderShape::Sphere:
        code = 1;
        size.setX(std::max(d.x, 1e-4f));
        shape = std::make_unique<btSphereShape>(size.x());
        break;
      case ColliderShape::Capsule: {
        const float r = std::max(d.x, 1e-4f);
        const float cylinder = std::max(d.y - 2.0f * r, 0.0f);
        size = btVector3(r, cylinder, 0);
        switch (static_cast<int>(d.z)) {
          case 0: code = 2, shape = std::make_unique<btCapsuleShapeX>(r, cylinder); break;
          case 2: code = 4, shape = std::make_unique<btCapsuleShapeZ>(r, cylinder); break;
          default: code = 3, shape = std::make_unique<btCapsuleShape>(r, cylinder); break;
        }
      }
    }
    if (tape && shape) NoteShape(shape.get(), code, size);
    return shape;
  }
  void NoteShape(const btCollisionShape* shape, int code, const btVector3& size) {
    BulletCall& c = NoteNew(BulletCall::NewShape, shape);
    c.n = code;
    for (int k = 0; k < 3; ++k) c.f[k] = size[k];
  }

  static size_t ChainOf(const Collider* comp) {
    size_t h = 0;
    for (const Transform* t = &comp->transform(); t; t = t->parent())
      h = h * 1000003u ^ reinterpret_cast<uintptr_t>(t) ^ (t->gameObject()->activeInHierarchy() ? 1u : 0u);
    return h;
  }

  // Nothing a collider is made from changed: the tree above it and the scales in it (moves and turns
  // do not count), its fields, its layer. (An activation that matters enables or disables it or a
  // body, which registers again and marks it fresh.)
  static bool Resolved(const Col& c) {
    const Collider* comp = c.raw;
    return !c.fresh && c.resolvedAt.HoldsForScale(comp->transform()) && comp->isTrigger == c.trigger &&
           comp->gameObject()->layer() == c.layer && comp->LocalDimensions() == c.localDims;
  }

  void ResolveCollider(Col& c) {
    Collider* comp = c.raw;
    c.resolvedAt.Take();
    c.localDims = comp->LocalDimensions();
    Body* body = c.body;
    const size_t chain = ChainOf(comp);
    // Registrations mark the colliders whose body may have changed (fresh); a move in the tree or an
    // activation changes the chain.
    if (c.fresh || c.chain != chain) {
      Rigidbody* rb = comp->attachedRigidbody();
      auto it = rb ? bodyOf.find(rb) : bodyOf.end();
      body = it == bodyOf.end() ? nullptr : it->second;
      c.chain = chain;
    }
    const bool child = body && !comp->isTrigger;
    const ColliderShape kind = comp->shape();
    const Vector3 dims = comp->WorldDimensions();
    const int layer = comp->gameObject()->layer();
    if (!c.fresh && body == c.body && child == c.child && kind == c.kind && SameKey(dims, c.dims) &&
        layer == c.layer && comp->isTrigger == c.trigger)
      return;
    c.fresh = false;
    if (c.child && c.body) Detach(*c.body);  // its shape is about to go
    if (c.object) {
      Remove(c.object.get());
      c.object.reset();
    }
    c.body = body;
    c.child = child;
    c.kind = kind;
    c.dims = dims;
    c.layer = layer;
    c.trigger = comp->isTrigger;
    c.moved = body != nullptr;
    c.owner = body;
    c.shape = MakeShape(kind, dims);
    c.lastPos = Vector3(NAN);
    c.posedAt.Clear();
    if (child) {
      body->rebuild = true;
      return;
    }
    c.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c.object.get();
    if (tape) NoteNew(BulletCall::NewObject, o);
    o->setCollisionShape(c.shape.get());
    if (tape) Note(BulletCall::SetShape, o).other = TapeId(c.shape.get());
    o->setUserPointer(static_cast<Part*>(&c));
    Label(o, c.trigger ? FOR_TRIGGER : FOR_SOLID, &c);
    NotePart(o, c);
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    NoteInt(BulletCall::SetCollisionFlags, o, flags);
    SetPose(o, MakePose(comp->WorldCenter(), comp->transform().rotation()));
    world.addCollisionObject(o, 1, -1);
    NoteInt(BulletCall::AddObject, o, 1, -1);
    if (body) ForceActive(o);
  }

  btTransform ChildPose(const Body& b, const Col& c) const {
    const Transform& bt = b.raw->transform();
    if (&c.raw->transform() == &bt)  // on the body's own object: only its centre sets it apart
      return btTransform(btQuaternion::getIdentity(), ToBt(c.raw->center * bt.lossyScale()));
    const btTransform bodyPose = MakePose(bt.position(), bt.rotation());
    const Transform& ct = c.raw->transform();
    return bodyPose.inverse() * MakePose(c.raw->WorldCenter(), ct.rotation());
  }

  void RebuildBody(Body& b) {
    Rigidbody* rb = b.raw;
    if (b.inWorld) Remove(b.body.get());
    b.inWorld = false;
    b.children.clear();
    for (auto& c : cols)
      if (!c->removed && c->child && c->body == &b) b.children.push_back(c.get());
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    if (tape) NoteNew(BulletCall::NewCompound, compound.get()).n = static_cast<int>(b.children.size());
    for (size_t i = 0; i < b.children.size(); ++i) {
      Col* c = b.children[i];
      c->local = ChildPose(b, *c);
      c->posedAt.Clear();
      c->childIndex = static_cast<int>(i);
      compound->addChildShape(c->local, c->shape.get());
      if (tape) {
        BulletCall& add = Note(BulletCall::AddChild, compound.get());
        add.other = TapeId(c->shape.get());
        bullet_detail::Write(c->local, add.f);
      }
    }
    if (!b.placeholder) {
      b.placeholder = std::make_unique<btSphereShape>(0.05f);
      if (tape) NoteShape(b.placeholder.get(), 1, btVector3(0.05f, 0, 0));
    }
    b.empty = b.children.empty();
    btCollisionShape* shape = b.empty ? static_cast<btCollisionShape*>(b.placeholder.get()) : compound.get();

    b.kinematic = rb->isKinematic;
    b.gravity = rb->useGravity;
    b.mass = rb->mass;
    b.drag = rb->drag;
    b.angularDrag = rb->angularDrag;
    b.constraints = rb->constraints;
    b.layer = rb->gameObject()->layer();
    b.isBody = true;
    b.moved = true;
    b.dynamic = !b.kinematic;
    b.owner = &b;

    const btScalar mass = b.kinematic ? 0 : std::max(rb->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) shape->calculateLocalInertia(mass, inertia);
    auto noteMass = [&](BulletCall& c) {
      c.other = TapeId(shape);
      c.f[0] = mass;
      for (int i = 0; i < 3; ++i) c.f[1 + i] = inertia[i];
    };
    if (!b.body) {
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      b.body = std::make_unique<btRigidBody>(info);
      b.body->setUserPointer(static_cast<Part*>(&b));
      if (tape) noteMass(NoteNew(BulletCall::NewBody, b.body.get()));
    } else {
      b.body->setCollisionShape(shape);
      b.body->setMassProps(mass, inertia);
      if (tape) {
        Note(BulletCall::SetShape, b.body.get()).other = TapeId(shape);
        noteMass(Note(BulletCall::SetMassProps, b.body.get()));
      }
    }
    b.compound = std::move(compound);  // the old shape goes only after the body holds the new one
    btRigidBody* body = b.body.get();
    // Its parts are solid (its triggers stand alone).
    if (b.children.size() == 1)
      Label(body, FOR_SOLID, b.children[0]);
    else
      Label(body, b.children.empty() ? FOR_NONE : FOR_SEVERAL);
    NotePart(body, b);

    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    NoteInt(BulletCall::SetCollisionFlags, body, flags);
    const bool falls = b.gravity && !b.kinematic;
    const int bodyFlags = falls ? body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body->getFlags() | BT_DISABLE_WORLD_GRAVITY;
    body->setFlags(bodyFlags);
    NoteInt(BulletCall::SetBodyFlags, body, bodyFlags);
    const int k = b.constraints;
    using namespace RigidbodyConstraints;
    const btVector3 linear((k & FreezePositionX) ? 0 : 1, (k & FreezePositionY) ? 0 : 1, (k & FreezePositionZ) ? 0 : 1);
    const btVector3 angular((k & FreezeRotationX) ? 0 : 1, (k & FreezeRotationY) ? 0 : 1, (k & FreezeRotationZ) ? 0 : 1);
    body->setLinearFactor(linear);
    Note(BulletCall::SetLinearFactor, body, linear);
    body->setAngularFactor(angular);
    Note(BulletCall::SetAngularFactor, body, angular);
    const btVector3 damping(std::clamp(b.drag, 0.0f, 1.0f), std::clamp(b.angularDrag, 0.0f, 1.0f), 0);
    body->setDamping(damping.x(), damping.y());
    Note(BulletCall::SetDamping, body, damping);
    const Transform& t = rb->transform();
    const btTransform pose = MakePose(t.position(), t.rotation());
    SetPose(body, pose);
    SetInterpolationPose(body, pose);
    b.lastPos = t.position();
    b.lastRot = t.rotation();
    b.posedAt.Clear();
    if (b.kinematic) {
      SetLinearVelocity(body, btVector3(0, 0, 0));
      SetAngularVelocity(body, btVector3(0, 0, 0));
    } else {
      SetLinearVelocity(body, ToBt(rb->velocity_));
      SetAngularVelocity(body, ToBt(rb->angularVelocity_));
    }
    b.rebuild = false;
    // A kinematic body without solid colliders neither moves under physics nor touches anything (its
    // triggers stand alone): Bullet need not know it.
    if (b.empty && b.kinematic) return;
    world.addRigidBody(body, 1, -1);
    NoteInt(BulletCall::AddBody, body, 1, -1);
    ForceActive(body);
    SetGravity(body, falls ? world.getGravity() : btVector3(0, 0, 0));
    b.inWorld = true;
  }

  // A pose is worked out again only when the transform, an ancestor or the collider's centre changed
  // since it was last handed to Bullet.
  static bool Posed(const Col& c) {
    return c.posedAt.Holds(c.raw->transform()) && c.raw->center == c.posedCenter;
  }
  static void MarkPosed(Col& c) {
    c.posedAt.Take();
    c.posedCenter = c.raw->center;
  }

  void SyncBodyPose(Body& b) {
    if (!b.inWorld) return;
    const Transform& t = b.raw->transform();
    if (!b.posedAt.Holds(t)) {
      const Vector3 p = t.position();
      const Quaternion q = t.rotation();
      if (p != b.lastPos || q != b.lastRot) {
        const btTransform pose = MakePose(p, q);
        SetPose(b.body.get(), pose);
        if (!b.kinematic) SetInterpolationPose(b.body.get(), pose);
        b.lastPos = p;
        b.lastRot = q;
        if (refreshAabbs) UpdateAabb(b.body.get());
      }
      b.posedAt.Take();
    }
    // A part's place in the body's shape changes only with the objects between it and the body, its
    // centre, or the body's scale: a body that moves or turns keeps its parts where they were.
    bool childMoved = false;
    const Vector3 scale = t.lossyScale();
    for (Col* c : b.children) {
      if (c->posedAt.HoldsBelow(c->raw->transform(), &t) && c->raw->center == c->posedCenter &&
          scale == c->posedBodyScale)
        continue;
      const btTransform local = ChildPose(b, *c);
      MarkPosed(*c);
      c->posedBodyScale = scale;
      if (!(local == c->local)) {
        c->local = local;
        b.compound->updateChildTransform(c->childIndex, local, false);
        if (tape) {
          BulletCall& u = Note(BulletCall::UpdateChild, b.compound.get());
          u.n = c->childIndex;
          bullet_detail::Write(local, u.f);
        }
        childMoved = true;
      }
    }
    if (childMoved) {
      b.compound->recalculateLocalAabb();
      if (tape) Note(BulletCall::RecalculateLocalAabb, b.compound.get());
      if (refreshAabbs) UpdateAabb(b.body.get());
    }
  }

  void SyncStandalonePose(Col& c) {
    if (Posed(c)) return;
    const Vector3 p = c.raw->WorldCenter();
    const Quaternion q = c.raw->transform().rotation();
    MarkPosed(c);
    if (p == c.lastPos && q == c.lastRot) return;
    SetPose(c.object.get(), MakePose(p, q));
    SetInterpolationPose(c.object.get(), c.object->getWorldTransform());
    c.lastPos = p;
    c.lastRot = q;
    if (refreshAabbs) UpdateAabb(c.object.get());
  }

  // ---- the step

  void ApplyPushes() {
    for (auto& b : bodies) {
      Rigidbody* rb = b->raw;
      btRigidBody* body = b->body.get();
      if (b->kinematic) {
        rb->pushes_.clear();
        rb->velocityDirty_ = rb->angularVelocityDirty_ = false;
        continue;
      }
      b->before = body->getWorldTransform();
      if (rb->velocityDirty_) SetLinearVelocity(body, ToBt(rb->velocity_));
      if (rb->angularVelocityDirty_) SetAngularVelocity(body, ToBt(rb->angularVelocity_));
      rb->velocityDirty_ = rb->angularVelocityDirty_ = false;
      for (const auto& push : rb->pushes_) {
        const btVector3 v = ToBt(push.amount);
        if (!push.torque) {
          switch (push.mode) {
            case ForceMode::Force: Push(BulletCall::ApplyCentralForce, body, v); break;
            case ForceMode::Acceleration: Push(BulletCall::ApplyCentralForce, body, v * body->getMass()); break;
            case ForceMode::Impulse: Push(BulletCall::ApplyCentralImpulse, body, v); break;
            case ForceMode::VelocityChange:
              SetLinearVelocity(body, body->getLinearVelocity() + v * body->getLinearFactor());
              break;
          }
        } else {
          switch (push.mode) {
            case ForceMode::Force: Push(BulletCall::ApplyTorque, body, v); break;
            case ForceMode::Acceleration: Push(BulletCall::ApplyTorque, body, v * body->getMass()); break;
            case ForceMode::Impulse: Push(BulletCall::ApplyTorqueImpulse, body, v); break;
            case ForceMode::VelocityChange:
              SetAngularVelocity(body, body->getAngularVelocity() + v * body->getAngularFactor());
              break;
          }
        }
      }
      rb->pushes_.clear();
    }
  }

  void Push(BulletCall::Kind kind, btRigidBody* body, const btVector3& v) {
    switch (kind) {
      case BulletCall::ApplyCentralForce: body->applyCentralForce(v); break;
      case BulletCall::ApplyCentralImpulse: body->applyCentralImpulse(v); break;
      case BulletCall::ApplyTorque: body->applyTorque(v); break;
      default: body->applyTorqueImpulse(v); break;
    }
    Note(kind, body, v);
  }

  void WriteBack() {
    for (auto& b : bodies) {
      Rigidbody* rb = b->raw;
      if (b->kinematic) continue;
      const btTransform& pose = b->body->getWorldTransform();
      // The transform holds the pose the step started from (it was handed to Bullet or taken from
      // it), so only what the step changed is written back.
      const bool moved = !(pose.getOrigin() == b->before.getOrigin());
      // A body frozen against turning on every axis, and not spinning, is not turned by a step:
      // Bullet's integration only rounds its rotation through a quaternion and back, and that
      // rounding is left in Bullet.
      using RigidbodyConstraints::FreezeRotation;
      const bool frozen = (b->constraints & FreezeRotation) == FreezeRotation && b->body->getAngularVelocity().isZero();
      const bool turned = !frozen && !(pose.getBasis() == b->before.getBasis());
      if (moved || turned) {
        Transform& t = rb->transform();
        if (moved) t.SetPosition(FromBt(pose.getOrigin()));
        if (turned) t.SetRotation(FromBt(pose.getRotation()));
        b->lastPos = t.position();
        b->lastRot = t.rotation();
        b->posedAt.Take();  // Bullet holds what the transform now says
      }
      rb->velocity_ = FromBt(b->body->getLinearVelocity());
      rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
  }

  Col* ColliderOf(Part* p, int childIndex) {
    if (!p) return nullptr;
    if (!p->isBody) return static_cast<Col*>(p);
    auto* b = static_cast<Body*>(p);
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
    return b->children.size() == 1 ? b->children[0] : nullptr;
  }

  // Fills `now`. A pair touches at several points: the first one found stands for it, in the order found.
  void CollectTouches() {
    now.Clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      // Most manifolds of near pairs hold no point: their objects are not looked at.
      if (m->getNumContacts() == 0) continue;
      const btCollisionObject* oa = m->getBody0();
      const btCollisionObject* ob = m->getBody1();
      // The points of one manifold mostly belong to one pair of parts.
      ObjectId lastA, lastB;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (pt.getDistance() > kTouchDistance) continue;
        ObjectId ia, ib;
        bool ta = false, tb = false;
        Col* ca = nullptr;
        Col* cb = nullptr;
        if (!Identify(oa, pt.m_index0, ia, ta, ca) || !Identify(ob, pt.m_index1, ib, tb, cb) || ia == ib) continue;
        if (ia == lastA && ib == lastB) continue;
        lastA = ia;
        lastB = ib;
        const bool swap = ia.index > ib.index;
        const PairKey key = swap ? PairKey{ib.packed(), ia.packed()} : PairKey{ia.packed(), ib.packed()};
        const bool trigger = ta || tb;
        if (!(trigger ? now.triggerKeys : now.collisionKeys).Insert(key)) continue;
        if (!trigger && collisionKeysBefore.Contains(key)) continue;
        // A trigger's touch, or a collision that begins: its colliders, and for a collision where
        // and how fast.
        if (!ca) ca = ColliderOf(Of(oa), pt.m_index0);
        if (!cb) cb = ColliderOf(Of(ob), pt.m_index1);
        // Bullet's normal on B points from B towards A.
        Vector3 normalOnA = -FromBt(pt.m_normalWorldOnB);
        Vector3 pointOnA = FromBt(pt.getPositionWorldOnA());
        if (swap) {
          std::swap(ca, cb);
          normalOnA = -normalOnA;
          pointOnA = FromBt(pt.getPositionWorldOnB());
        }
        Touch& t = (trigger ? now.triggers : now.collisionsBegun).emplace_back();
        t.a = ca->ref;
        t.b = cb->ref;
        t.colA = ca;
        t.colB = cb;
        if (trigger) continue;
        t.contact = {pointOnA, -normalOnA, pt.getDistance()};
        const Vector3 va = ca->body ? FromBt(ca->body->body->getLinearVelocity()) : Vector3(0.0f);
        const Vector3 vb = cb->body ? FromBt(cb->body->body->getLinearVelocity()) : Vector3(0.0f);
        t.relativeVelocity = vb - va;
      }
    }
  }

  // Tells every active component of the collider's object and of its body's object, but those that
  // turned out not to listen to the hook. The component lists are read as they go, since a hook may
  // destroy objects or add components (those hear the next contact).
  template <class F>
  static void Tell(Collider* self, Behaviour::IdleHook idle, const char* hook, F&& f) {
    GameObject* own = self->gameObject();
    const Rigidbody* rb = self->attachedRigidbody();
    GameObject* body = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
    for (GameObject* o : {own, body}) {
      if (!o) continue;
      const Ref<GameObject> alive(o);
      const size_t n = o->components().size();
      for (size_t i = 0; i < n && alive && i < o->components().size(); ++i) {
        Behaviour* b = o->components()[i].get();
        if (!b->IsIdle(idle) && b->isActiveAndEnabled() && !b->IsDestroying()) RunHook(*b, hook, [&] { f(*b); });
      }
    }
  }

  // Few components listen to OnTriggerStay: they are found once per change of the component lists
  // of the collider's object and its body's object, in the order Tell would meet them.
  static const std::vector<std::pair<Ref<Behaviour>, TriggerStayListener*>>& StayListeners(Col& c) {
    GameObject* own = c.raw->gameObject();
    const Rigidbody* rb = c.body && !c.body->removed ? c.body->raw : nullptr;
    GameObject* body = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
    const std::tuple<uint32_t, const GameObject*, uint32_t> now{own->componentChanges(), body,
                                                                body ? body->componentChanges() : 0u};
    if (now != c.listenersReadAt) {
      c.listenersReadAt = now;
      c.stayListeners.clear();
      for (GameObject* o : {own, body})
        for (size_t i = 0; o && i < o->components().size(); ++i)
          if (auto* l = dynamic_cast<TriggerStayListener*>(o->components()[i].get()))
            c.stayListeners.emplace_back(o->components()[i].get(), l);
    }
    return c.stayListeners;
  }

  static void TellStay(Col& self, Collider& other) {
    for (const auto& entry : StayListeners(self)) {
      Behaviour* b = entry.first.get();
      TriggerStayListener* listener = entry.second;
      if (b && b->isActiveAndEnabled() && !b->IsDestroying()) RunHook(*b, "OnTriggerStay", [&] { listener->OnTriggerStay(other); });
    }
  }

  static bool Live(const Ref<Collider>& c) { return c && !c->IsDestroying() && c->isActiveAndEnabled(); }

  void Deliver() {
    const std::vector<Touch>& triggers = now.triggers;
    const std::vector<Touch>& collisionsBegun = now.collisionsBegun;
    const PairSet& triggeredNow = now.triggerKeys;
    // The last step's lists move aside while the hooks run (a scene unload clears the "before" ones).
    std::vector<Touch>& before = triggersDelivered;
    PairSet& triggeredBefore = triggerKeysDelivered;
    before.swap(triggersBefore);
    triggeredBefore.swap(triggerKeysBefore);
    triggersBefore.clear();
    triggerKeysBefore.Clear();
    collisionKeysBefore.Clear();
    // This step's lists become the next step's "before" once the hooks are through, unless a hook
    // unloaded the scene meanwhile (which forgets every touch).
    const uint64_t unloadsBefore = unloads;

    for (const Touch& t : before) {
      if (Holds(triggeredNow, t) || !Live(t.a) || !Live(t.b)) continue;
      Tell(t.a.get(), Behaviour::IDLE_TRIGGER_EXIT, "OnTriggerExit", [&](Behaviour& b) { if (t.b) b.OnTriggerExit(*t.b.get()); });
      Tell(t.b.get(), Behaviour::IDLE_TRIGGER_EXIT, "OnTriggerExit", [&](Behaviour& b) { if (t.a) b.OnTriggerExit(*t.a.get()); });
    }
    for (const Touch& t : triggers) {
      if (Holds(triggeredBefore, t)) continue;
      if (Live(t.a) && Live(t.b)) Tell(t.a.get(), Behaviour::IDLE_TRIGGER_ENTER, "OnTriggerEnter", [&](Behaviour& b) { b.OnTriggerEnter(*t.b.get()); });
      if (Live(t.a) && Live(t.b)) Tell(t.b.get(), Behaviour::IDLE_TRIGGER_ENTER, "OnTriggerEnter", [&](Behaviour& b) { b.OnTriggerEnter(*t.a.get()); });
    }
    for (const Touch& t : triggers) {
      if (Live(t.a) && Live(t.b)) TellStay(*t.colA, *t.b.get());
      if (Live(t.a) && Live(t.b)) TellStay(*t.colB, *t.a.get());
    }
    for (const Touch& t : collisionsBegun) {
      auto collide = [](Collider* self, Collider* other, const ContactPoint& contact, const Vector3& relative) {
        Collision c;
        c.collider = other;
        c.gameObject = other->gameObject();
        c.rigidbody = other->attachedRigidbody();
        c.relativeVelocity = relative;
        c.contact = contact;
        Tell(self, Behaviour::IDLE_COLLISION_ENTER, "OnCollisionEnter", [&](Behaviour& b) { b.OnCollisionEnter(c); });
      };
      if (Live(t.a) && Live(t.b)) collide(t.a.get(), t.b.get(), t.contact, t.relativeVelocity);
      if (Live(t.a) && Live(t.b)) {
        ContactPoint mirrored{t.contact.point, -t.contact.normal, t.contact.separation};
        collide(t.b.get(), t.a.get(), mirrored, -t.relativeVelocity);
      }
    }
    if (unloads != unloadsBefore) return;
    triggersBefore.swap(now.triggers);
    triggerKeysBefore.swap(now.triggerKeys);
    collisionKeysBefore.swap(now.collisionKeys);
  }

  void Step(float dt, const Vector3& gravity) {
    Sync(true);
    if (gravity != appliedGravity) {
      world.setGravity(ToBt(gravity));
      Note(BulletCall::SetWorldGravity, nullptr, ToBt(gravity));
      appliedGravity = gravity;
      for (auto& b : bodies)
        if (b->gravity && !b->kinematic) SetGravity(b->body.get(), ToBt(gravity));
    }
    // A scene without 3D bodies (the fruit board) and with no touches left to end has nothing to step.
    if (world.getNumCollisionObjects() == 0 && triggersBefore.empty() && collisionKeysBefore.empty()) return;
    ApplyPushes();
    const auto start = std::chrono::steady_clock::now();
    world.stepSimulation(dt, 0);
    bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (tape) {
      Note(BulletCall::Step, nullptr).f[0] = dt;
      ++tape->steps;
    }
    WriteBack();
    CollectTouches();
    Deliver();
  }

  // ---- queries

  struct RayCallback : btCollisionWorld::RayResultCallback {
    Impl* impl;
    int mask;
    bool hitTriggers;
    Col* best = nullptr;
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Part* p = Of(proxy);
      if (!p || p->empty) return false;
      if (p->isBody) return true;  // its parts are told apart per hit
      if (p->trigger && !hitTriggers) return false;
      return (mask & (1 << p->layer)) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      Part* p = Of(r.m_collisionObject);
      Col* c = impl->ColliderOf(p, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
      if (!c || c->removed || (mask & (1 << c->layer)) == 0 || (c->trigger && !hitTriggers)) return m_closestHitFraction;
      if (r.m_hitFraction >= m_closestHitFraction && best) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  };
};

PhysicsWorld3D::PhysicsWorld3D() : impl_(std::make_unique<Impl>(this)) { std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), ~0u); }

PhysicsWorld3D::~PhysicsWorld3D() = default;

void PhysicsWorld3D::FixedStep(float dt) { impl_->Step(dt, gravity); }

void PhysicsWorld3D::StepWorldOnly(float dt) { impl_->world.stepSimulation(dt, 0); }

double PhysicsWorld3D::bulletStepSeconds() const { return impl_->bulletSeconds; }

bool PhysicsWorld3D::RecordBulletCalls(BulletTape* tape) {
  Impl& w = *impl_;
  if (tape && (w.world.getNumCollisionObjects() > 0 || !w.cols.empty() || !w.bodies.empty())) return false;
  w.tape = tape;
  w.tapeIds.clear();
  w.ownerIds.clear();
  w.NoteLayers(layerMatrix_);
  w.appliedGravity = Vector3(NAN);  // set again, on the tape, at the next step
  return true;
}

std::vector<float> PhysicsWorld3D::ObjectPosesWorldOnly() const { return bullet_detail::PosesOf(impl_->world); }

void PhysicsWorld3D::SceneUnloading() {
  impl_->triggersBefore.clear();
  impl_->triggerKeysBefore.Clear();
  impl_->collisionKeysBefore.Clear();
  ++impl_->unloads;
}

bool PhysicsWorld3D::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
  const float len = glm::length(direction);
  if (len < 1e-6f || !(maxDistance > 0)) return false;
  impl_->Sync();
  if (impl_->tape) ++impl_->tape->casts;
  const float reach = std::isfinite(maxDistance) ? std::min(maxDistance, kLongestRay) : kLongestRay;
  const Vector3 dir = direction / len;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  Impl::RayCallback cb;
  cb.impl = impl_.get();
  cb.mask = layerMask;
  cb.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                   (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.best) return false;
  if (hit) {
    hit->distance = cb.m_closestHitFraction * reach;
    hit->point = origin + dir * hit->distance;
    hit->normal = Vec3::Normalized(FromBt(cb.normal));
    hit->collider = cb.best->raw;
    hit->rigidbody = cb.best->body ? cb.best->body->raw : nullptr;
  }
  return true;
}

GameObject* PhysicsWorld3D::PickPointerTarget(const Vector2& screenPoint) {
  if (impl_->cols.empty()) return nullptr;
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  const Ray ray = cam->ScreenPointToRay(screenPoint);
  RaycastHit hit;
  if (!Raycast(ray.origin, ray.direction, &hit, cam->farClipPlane - cam->nearClipPlane, LayerMask::DefaultRaycastLayers,
               QueryTriggerInteraction::UseGlobal))
    return nullptr;
  return hit.collider->gameObject();
}

void PhysicsWorld3D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (ignore) {
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  } else {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  }
  impl_->NoteLayers(layerMatrix_);
  // Pairs already made keep going until their objects are made again; a change of layer or shape does that.
}

bool PhysicsWorld3D::LayersCollide(int a, int b) const { return bullet_detail::LayersCollide(layerMatrix_, a, b); }

void PhysicsWorld3D::Add(Collider* c) {
  if (impl_->colOf.count(c)) return;
  auto e = std::make_unique<Impl::Col>();
  e->ref = c;
  e->raw = c;
  e->seq = impl_->nextSeq++;
  impl_->colOf[c] = e.get();
  impl_->cols.push_back(std::move(e));
}

void PhysicsWorld3D::Remove(Collider* c) {
  auto it = impl_->colOf.find(c);
  if (it == impl_->colOf.end()) return;
  it->second->removed = true;
  impl_->removedCols.push_back(it->second);
  impl_->colOf.erase(it);
  impl_->anyRemoved = true;
}

void PhysicsWorld3D::Add(Rigidbody* rb) {
  if (impl_->bodyOf.count(rb)) return;
  auto e = std::make_unique<Impl::Body>();
  e->ref = rb;
  e->raw = rb;
  e->seq = impl_->nextSeq++;
  impl_->bodyOf[rb] = e.get();
  impl_->bodies.push_back(std::move(e));
  // Colliders on and below it now move with it.
  for (auto& c : impl_->cols)
    if (!c->removed && c->raw->transform().IsChildOf(&rb->transform())) c->fresh = true;
}

void PhysicsWorld3D::Remove(Rigidbody* rb) {
  auto it = impl_->bodyOf.find(rb);
  if (it == impl_->bodyOf.end()) return;
  it->second->removed = true;
  impl_->removedBodies.push_back(it->second);
  impl_->bodyOf.erase(it);
  impl_->anyRemoved = true;
}

int PhysicsWorld3D::colliderCount() const {
  return static_cast<int>(std::count_if(impl_->cols.begin(), impl_->cols.end(), [](auto& c) { return !c->removed; }));
}

int PhysicsWorld3D::bodyCount() const {
  return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](auto& b) { return !b->removed; }));
}

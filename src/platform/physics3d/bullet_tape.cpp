/*
 * Rebuilds a Bullet world from a tape and runs it one step at a time. PlayStep takes the calls in
 * order and hands each to World::Play, which makes the matching Bullet call, until one of them was
 * a step. Shapes, objects and their filter data lie in vectors indexed by the tape's numbers, so a
 * call can name what an earlier one made. The tape is held by reference and must outlive the
 * replay.
 */
#include "platform/physics3d/bullet_tape.h"

#include <algorithm>

#include "platform/physics3d/bullet_detail.h"

namespace {
btVector3 V(const float* f) { return btVector3(f[0], f[1], f[2]); }

// The pair filter's view of one object, as the tape gave it.
struct Part {
  // Until a SetPart call fills these in, an object counts as solid, static and on layer 0. An
  // owner of 0 means no body, and MayTouch does not take two such objects for parts of one.
  bool empty = false, trigger = false, moved = false, dynamic = false;
  int layer = 0;
  uint32_t owner = 0;
};
}  // namespace

// The world is made as the engine's is: the same configuration, broadphase, solver and pair filter.
struct BulletReplay::World {
  // With this callback set, Bullet asks it about each new pair in place of its own group and mask
  // test, so the layer rows and the parts decide what collides.
  struct Filter : btOverlapFilterCallback {
    const unsigned* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return bullet_detail::MayTouch(Of(p0), Of(p1), layers);
    }
    // Bullet keeps the collision object in the proxy, and NewObject and NewBody put the Part in
    // that object's user pointer. A null on the way makes MayTouch refuse the pair.
    static const Part* Of(const btBroadphaseProxy* p) {
      auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      return o ? static_cast<const Part*>(o->getUserPointer()) : nullptr;
    }
  };

  const BulletTape& tape;
  size_t next = 0;
  int steps = 0;
  unsigned layers[32];
  bullet_detail::DynamicsWorld bullet;
  btDiscreteDynamicsWorld& world = bullet.world;
  Filter filter;
  // By the tape's numbers (0 is none). Nothing is freed before the replay ends: the tape does not say
  // when the world lets go of a shape or an object, and no later call names a number again.
  std::vector<std::unique_ptr<btCollisionShape>> shapes{1};
  // The 1 in braces is a size here, since a number cannot become a unique_ptr: the vector starts
  // with one null slot for number 0.
  std::vector<std::unique_ptr<btCollisionObject>> objects{1};
  std::vector<std::unique_ptr<Part>> parts{1};

  explicit World(const BulletTape& t) : tape(t) {
    // Every layer collides with every other until a LayerRow call says otherwise.
    std::fill(std::begin(layers), std::end(layers), ~0u);
    filter.layers = layers;
    world.getPairCache()->setOverlapFilterCallback(&filter);
  }

  // Members are destroyed in reverse order, so the objects would be freed while the Bullet world
  // still lists them; they are taken out first. Going from the end keeps the index valid as the
  // array shrinks.
  ~World() {
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
      world.removeCollisionObject(world.getCollisionObjectArray()[i]);
  }

  template <class T>
  static void Put(std::vector<std::unique_ptr<T>>& v, uint32_t id, std::unique_ptr<T> p) {
    // Numbers may arrive with gaps: id 5 in a vector of size 1 grows it to 6 and leaves 1 to 4
    // null.
    if (v.size() <= id) v.resize(id + 1);
    v[id] = std::move(p);
  }
  // These lookups need a number that an earlier call has made, and the two below also need it to
  // be of the type they cast to.
  btCollisionObject& Object(uint32_t id) { return *objects[id]; }
  btRigidBody& Body(uint32_t id) { return *static_cast<btRigidBody*>(objects[id].get()); }
  btCompoundShape& Compound(uint32_t id) { return *static_cast<btCompoundShape*>(shapes[id].get()); }

  void Play(const BulletCall& c) {
    using K = BulletCall;
    const float* f = c.f;
    switch (c.kind) {
      case K::NewShape: {
        std::unique_ptr<btCollisionShape> s;
        switch (c.n) {
          case 0: s = std::make_unique<btBoxShape>(V(f)); break;
          case 1: s = std::make_unique<btSphereShape>(f[0]); break;
          case 2: s = std::make_unique<btCapsuleShapeX>(f[0], f[1]); break;
          case 4: s = std::make_unique<btCapsuleShapeZ>(f[0], f[1]); break;
          // Number 3, the capsule along y, lands here: Bullet's plain capsule is upright.
          default: s = std::make_unique<btCapsuleShape>(f[0], f[1]); break;
        }
        Put(shapes, c.id, std::move(s));
        break;
      }
      // The type is named because it cannot be deduced from a pointer to the derived shape. The
      // true gives the compound a tree over its children's boxes.
      case K::NewCompound: Put<btCollisionShape>(shapes, c.id, std::make_unique<btCompoundShape>(true, c.n)); break;
      case K::AddChild: Compound(c.id).addChildShape(bullet_detail::Read(f), shapes[c.other].get()); break;
      // The false leaves the compound's own box as it was, so several children can be moved before
      // one RecalculateLocalAabb.
      case K::UpdateChild: Compound(c.id).updateChildTransform(c.n, bullet_detail::Read(f), false); break;
      case K::RecalculateLocalAabb: Compound(c.id).recalculateLocalAabb(); break;
      case K::NewObject: {
        Put(objects, c.id, std::make_unique<btCollisionObject>());
        Put(parts, c.id, std::make_unique<Part>());
        // The Part has its own allocation, so this pointer stays good when the vector grows.
        Object(c.id).setUserPointer(parts[c.id].get());
        break;
      }
      case K::NewBody: {
        // No motion state is given, so the pose comes from the SetPose calls.
        btRigidBody::btRigidBodyConstructionInfo info(f[0], nullptr, shapes[c.other].get(), V(f + 1));
        Put<btCollisionObject>(objects, c.id, std::make_unique<btRigidBody>(info));
        Put(parts, c.id, std::make_unique<Part>());
        Object(c.id).setUserPointer(parts[c.id].get());
        break;
      }
      case K::SetShape: Object(c.id).setCollisionShape(shapes[c.other].get()); break;
      case K::SetMassProps: Body(c.id).setMassProps(f[0], V(f + 1)); break;
      case K::SetCollisionFlags: Object(c.id).setCollisionFlags(c.n); break;
      case K::SetBodyFlags: Body(c.id).setFlags(c.n); break;
      case K::SetLinearFactor: Body(c.id).setLinearFactor(V(f)); break;
      case K::SetAngularFactor: Body(c.id).setAngularFactor(V(f)); break;
      case K::SetDamping: Body(c.id).setDamping(f[0], f[1]); break;
      case K::SetPose: Object(c.id).setWorldTransform(bullet_detail::Read(f)); break;
      case K::SetInterpolationPose: Object(c.id).setInterpolationWorldTransform(bullet_detail::Read(f)); break;
      case K::SetLinearVelocity: Body(c.id).setLinearVelocity(V(f)); break;
      case K::SetAngularVelocity: Body(c.id).setAngularVelocity(V(f)); break;
      case K::SetGravity: Body(c.id).setGravity(V(f)); break;
      case K::ForceActivationState: Object(c.id).forceActivationState(c.n); break;
      case K::ApplyCentralForce: Body(c.id).applyCentralForce(V(f)); break;
      case K::ApplyCentralImpulse: Body(c.id).applyCentralImpulse(V(f)); break;
      case K::ApplyTorque: Body(c.id).applyTorque(V(f)); break;
      case K::ApplyTorqueImpulse: Body(c.id).applyTorqueImpulse(V(f)); break;
      case K::SetPart: {
        Part& p = *parts[c.id];
        // For n = 13 (1 + 4 + 8) the part is dynamic and moved, neither trigger nor empty. Bit 1
        // is not kept, as MayTouch has no use for it.
        p.dynamic = c.n & 8;
        p.trigger = c.n & 2;
        p.moved = c.n & 4;
        p.empty = c.n & 16;
        p.layer = c.m;
        p.owner = c.other;
        break;
      }
      case K::AddObject: world.addCollisionObject(&Object(c.id), c.n, c.m); break;
      case K::RemoveObject: world.removeCollisionObject(&Object(c.id)); break;
      case K::AddBody: world.addRigidBody(&Body(c.id), c.n, c.m); break;
      case K::RemoveBody: world.removeRigidBody(&Body(c.id)); break;
      case K::UpdateSingleAabb: world.updateSingleAabb(&Object(c.id)); break;
      case K::SetWorldGravity: world.setGravity(V(f)); break;
      // Replaces the whole row; n must be 0 to 31.
      case K::LayerRow: layers[c.n] = c.other; break;
      // With n = 0 Bullet makes a single step of f[0] seconds instead of cutting the time into
      // fixed ones.
      case K::Step: world.stepSimulation(f[0], c.n); break;
    }
  }
};

BulletReplay::BulletReplay(const BulletTape& tape) : w_(std::make_unique<World>(tape)) {}
// Defined here, where World is a complete type that unique_ptr can delete.
BulletReplay::~BulletReplay() = default;

// Calls after the last step are still played before it returns false. For a tape of NewShape,
// Step, SetPose the first call plays two and returns true, the second plays SetPose and returns
// false.
bool BulletReplay::PlayStep() {
  World& w = *w_;
  const std::vector<BulletCall>& calls = w.tape.calls;
  while (w.next < calls.size()) {
    const BulletCall& c = calls[w.next++];
    w.Play(c);
    if (c.kind == BulletCall::Step) {
      ++w.steps;
      return true;
    }
  }
  return false;
}

int BulletReplay::stepsPlayed() const { return w_->steps; }

std::vector<float> BulletReplay::Poses() const { return bullet_detail::PosesOf(w_->world); }

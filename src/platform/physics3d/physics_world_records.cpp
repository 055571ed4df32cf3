// The 3D world's records reconciled with the components before a step or a query: records dropped,
// colliders resolved to shapes and standalone objects, bodies rebuilt.
#include "platform/physics3d/physics_world_impl.h"

#include <cmath>

namespace {
// True when each component differs by less than 1e-6, so sizes recomputed with rounding noise do
// not cost a new shape: 1.0 and 1.0000005 match. A NaN component makes it false.
bool SameKey(const Vector3& a, const Vector3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vector3(1e-6f))); }
}  // namespace

// Colliders go first, because ResolveCollider can mark a body for rebuild and RebuildBody gathers
// its children from the resolved colliders. Before a step the poses are written within the two
// loops; before a query they are written in a pass of their own at the end.
void PhysicsWorld3D::Impl::Sync(bool stepFollows) {
  refreshAabbs = !stepFollows;
  // The loops below read the components through the records' raw pointers, so the records of
  // removed components have to be gone first.
  if (anyRemoved) DropRemoved();
  // A body's layer is read again only when some layer changed: every body had its own at the last sync.
  const bool layersChanged = GameObject::LayerChanges() != layerChangesSynced;
  layerChangesSynced = GameObject::LayerChanges();
  for (auto& c : cols) {
    if (!Resolved(*c)) ResolveCollider(*c);
    // A collider that is part of a body has no object of its own; its pose comes from the body's
    // compound shape.
    if (stepFollows && c->object && !Posed(*c)) SyncStandalonePose(*c);
  }
  for (auto& b : bodies) {
    Rigidbody* rb = b->raw;
    // A body marked for rebuild also reads its layer anew, since RebuildBody stores it; otherwise
    // the stored layer is compared with itself and costs no lookup.
    const int layer = layersChanged || b->rebuild ? rb->gameObject()->layer() : b->layer;
    // The right-hand values are the copies RebuildBody took. The comparison is exact, so any
    // change of a field, however small, rebuilds the body.
    if (rb->isKinematic != b->kinematic || rb->useGravity != b->gravity || rb->mass != b->mass || rb->drag != b->drag ||
        rb->angularDrag != b->angularDrag || rb->constraints != b->constraints || layer != b->layer)
      b->rebuild = true;
    // The rebuild comes before the inWorld test because it decides whether the body is in Bullet
    // at all.
    if (b->rebuild) RebuildBody(*b);
    if (stepFollows && b->inWorld) SyncBodyPose(*b);  // most bodies out of Bullet are weapons held
  }
  if (stepFollows) return;
  for (auto& b : bodies)
    if (b->inWorld) SyncBodyPose(*b);
  for (auto& c : cols)
    if (c->object) SyncStandalonePose(*c);
}

// Takes the body out of Bullet while its compound still points to a child shape that is about to
// be freed. The body stays out until RebuildBody gives it a new compound, so a caller must run
// before the body loop of Sync or leave the rebuild to the next one.
void PhysicsWorld3D::Impl::Detach(Body& b) {
  if (b.inWorld) Remove(b.body.get());
  b.inWorld = false;
  b.rebuild = true;
}

// Unhooks removed records from Bullet and from each other, and frees them only at the end, since
// the steps before still follow pointers into them.
void PhysicsWorld3D::Impl::DropRemoved() {
  anyRemoved = false;
  // EraseRecords walks the records and the removed ones side by side, so both must be in the same
  // order; seq supplies it.
  const auto bySeq = [](const auto* x, const auto* y) { return x->seq < y->seq; };
  std::sort(removedBodies.begin(), removedBodies.end(), bySeq);
  std::sort(removedCols.begin(), removedCols.end(), bySeq);
  for (Body* b : removedBodies) {
    if (b->inWorld) Remove(b->body.get());
    b->inWorld = false;
  }
  // Colliders let go of a removed body before its record is freed, or c->body would dangle. The
  // mark makes ResolveCollider look the body up again.
  if (!removedBodies.empty())
    for (auto& c : cols)
      if (c->body && c->body->removed) {
        c->body = nullptr;
        c->fresh = true;  // finds its body again
      }
  for (Col* c : removedCols) {
    if (c->object) Remove(c->object.get());
    // Pointers to removed bodies were cleared above, so this reaches only bodies that stay. They
    // need a compound without this collider's shape.
    if (c->child && c->body) Detach(*c->body);
  }
  EraseRecords(bodies, removedBodies);
  EraseRecords(cols, removedCols);
}

// Removes the listed records in one pass and keeps the order of the rest. With records A B C D and
// gone B D, C moves into slot 1 and the list shrinks to two. Each entry of gone must be in
// records, once and in the same order: with D before B, the pass would meet D last and leave B in
// place.
template <class T>
void PhysicsWorld3D::Impl::EraseRecords(std::vector<std::unique_ptr<T>>& records, std::vector<T*>& gone) {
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
  // Cuts off the tail, which holds only moved-from pointers and removed records; the latter are
  // freed here at the latest.
  records.resize(kept);
  gone.clear();
}

// Reads d by kind: full edge lengths for a box, the radius in x for a sphere, and radius, full
// height and axis number for a capsule. Sizes are held at 1e-4 or more so that no shape is
// degenerate. A kind without a case yields null.
std::unique_ptr<btCollisionShape> PhysicsWorld3D::Impl::MakeShape(ColliderShape kind, const Vector3& d) {
  // The shape, and its numbers as the tape gives them (see BulletCall::NewShape).
  std::unique_ptr<btCollisionShape> shape;
  int code = 0;
  btVector3 size(0, 0, 0);
  switch (kind) {
    case ColliderShape::Box:
      // Bullet takes half extents, so a box of 2 x 1 x 4 becomes (1, 0.5, 2).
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
      // Bullet wants the length between the two cap centres, not the full height. Radius 0.5 and
      // height 2 give 1; height 0.8 would give -0.2 and is held at 0, which leaves a sphere.
      const float cylinder = std::max(d.y - 2.0f * r, 0.0f);
      size = btVector3(r, cylinder, 0);
      // 0 is the X axis and 2 the Z axis; any other number falls to Y.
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

void PhysicsWorld3D::Impl::NoteShape(const btCollisionShape* shape, int code, const btVector3& size) {
  BulletCall& c = NoteNew(BulletCall::NewShape, shape);
  c.n = code;
  for (int k = 0; k < 3; ++k) c.f[k] = size[k];
}

// Hashes the path from the collider's transform to the root, with each object's active state mixed
// into the lowest bit, which an aligned address leaves clear. Multiplying before each link makes
// the order count, so reparenting or an activation anywhere above changes the value.
size_t PhysicsWorld3D::Impl::ChainOf(const Collider* comp) {
  size_t h = 0;
  for (const Transform* t = &comp->transform(); t; t = t->parent())
    h = h * 1000003u ^ reinterpret_cast<uintptr_t>(t) ^ (t->gameObject()->activeInHierarchy() ? 1u : 0u);
  return h;
}

// The cheap test that spares most colliders ResolveCollider. It compares against what was read at
// the last resolve, and a fresh record fails it at once.
bool PhysicsWorld3D::Impl::Resolved(const Col& c) {
  const Collider* comp = c.raw;
  return !c.fresh && c.resolvedAt.HoldsForScale(comp->transform()) && comp->isTrigger == c.trigger &&
         comp->gameObject()->layer() == c.layer && comp->LocalDimensions() == c.localDims;
}

void PhysicsWorld3D::Impl::ResolveCollider(Col& c) {
  Collider* comp = c.raw;
  // The stamp and the local size are taken before the early return below, so a collider whose
  // result turns out unchanged passes Resolved next time.
  c.resolvedAt.Take();
  c.localDims = comp->LocalDimensions();
  Body* body = c.body;
  const size_t chain = ChainOf(comp);
  // Registrations mark the colliders whose body may have changed (fresh); a move in the tree or an
  // activation changes the chain.
  if (c.fresh || c.chain != chain) {
    Rigidbody* rb = comp->attachedRigidbody();
    // A rigidbody without a record here counts as no body, and the collider then stands as a
    // static object.
    auto it = rb ? bodyOf.find(rb) : bodyOf.end();
    body = it == bodyOf.end() ? nullptr : it->second;
    c.chain = chain;
  }
  // Only solid colliders join the body's compound. A trigger keeps its own object even on a body,
  // because the no-response flag applies to a whole object.
  const bool child = body && !comp->isTrigger;
  const ColliderShape kind = comp->shape();
  const Vector3 dims = comp->WorldDimensions();
  const int layer = comp->gameObject()->layer();
  // Something was touched but nothing that Bullet sees has changed, so shape and object are kept.
  if (!c.fresh && body == c.body && child == c.child && kind == c.kind && SameKey(dims, c.dims) && layer == c.layer &&
      comp->isTrigger == c.trigger)
    return;
  c.fresh = false;
  if (c.child && c.body) Detach(*c.body);  // its shape is about to go
  // The object leaves the world before it is freed, and before MakeShape below replaces the shape
  // it points to.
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
  // NaN compares unequal to every position, so no earlier pose can pass for the current one.
  c.lastPos = Vector3(NAN);
  c.posedAt.Clear();
  // The shape waits in the record; RebuildBody adds it to the compound later in the same Sync.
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
  // A trigger reports contacts without pushing. A standalone object on a body moves with it and is
  // therefore kinematic; one without a body is static.
  int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o->setCollisionFlags(flags);
  NoteInt(BulletCall::SetCollisionFlags, o, flags);
  SetPose(o, MakePose(comp->WorldCenter(), comp->transform().rotation()));
  // Group 1 with mask -1 lets Bullet's broadphase pair it with every group.
  world.addCollisionObject(o, 1, -1);
  NoteInt(BulletCall::AddObject, o, 1, -1);
  if (body) ForceActive(o);
}

// Builds the compound from the current children, copies the component's fields and puts the body
// back into Bullet. It leaves the world first because Bullet sorts bodies by their mass and flags
// when they are added.
void PhysicsWorld3D::Impl::RebuildBody(Body& b) {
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
    // The index in the compound equals the index in b.children; ColliderOf relies on this to turn
    // a contact's child index into a collider.
    c->childIndex = static_cast<int>(i);
    compound->addChildShape(c->local, c->shape.get());
    if (tape) {
      BulletCall& add = Note(BulletCall::AddChild, compound.get());
      add.other = TapeId(c->shape.get());
      bullet_detail::Write(c->local, add.f);
    }
  }
  // A body without solid colliders still needs a shape with volume for its inertia. The sphere is
  // made once and kept across rebuilds.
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

  // Zero mass means immovable to Bullet, so a dynamic body with mass 0 gets 1e-4 instead.
  const btScalar mass = b.kinematic ? 0 : std::max(rb->mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) shape->calculateLocalInertia(mass, inertia);
  auto noteMass = [&](BulletCall& c) {
    c.other = TapeId(shape);
    c.f[0] = mass;
    for (int i = 0; i < 3; ++i) c.f[1 + i] = inertia[i];
  };
  // Later rebuilds reuse the Bullet body, so its address and user pointer stay the same.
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

  // setMassProps marks a body of zero mass as static, so both flags are cleared before the
  // kinematic one is set.
  int flags =
      body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body->setCollisionFlags(flags);
  NoteInt(BulletCall::SetCollisionFlags, body, flags);
  // Without the disabling flag, adding the body to the world would give it the world's gravity.
  const bool falls = b.gravity && !b.kinematic;
  const int bodyFlags =
      falls ? body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body->getFlags() | BT_DISABLE_WORLD_GRAVITY;
  body->setFlags(bodyFlags);
  NoteInt(BulletCall::SetBodyFlags, body, bodyFlags);
  const int k = b.constraints;
  using namespace RigidbodyConstraints;
  // A factor of 0 blocks motion along or about that axis. FreezeRotationX | FreezeRotationZ is 16
  // | 64 = 80, which gives angular (0, 1, 0) and linear (1, 1, 1).
  const btVector3 linear((k & FreezePositionX) ? 0 : 1, (k & FreezePositionY) ? 0 : 1, (k & FreezePositionZ) ? 0 : 1);
  const btVector3 angular((k & FreezeRotationX) ? 0 : 1, (k & FreezeRotationY) ? 0 : 1, (k & FreezeRotationZ) ? 0 : 1);
  body->setLinearFactor(linear);
  Note(BulletCall::SetLinearFactor, body, linear);
  body->setAngularFactor(angular);
  Note(BulletCall::SetAngularFactor, body, angular);
  // Bullet's damping is the share of velocity lost per second, so a drag of 5 acts as 1.
  const btVector3 damping(std::clamp(b.drag, 0.0f, 1.0f), std::clamp(b.angularDrag, 0.0f, 1.0f), 0);
  body->setDamping(damping.x(), damping.y());
  Note(BulletCall::SetDamping, body, damping);
  const Transform& t = rb->transform();
  const btTransform pose = MakePose(t.position(), t.rotation());
  SetPose(body, pose);
  // Bullet derives a kinematic body's velocity from its interpolation pose; a stale one would read
  // as a sudden jump.
  SetInterpolationPose(body, pose);
  b.lastPos = t.position();
  b.lastRot = t.rotation();
  b.posedAt.Clear();
  if (b.kinematic) {
    SetLinearVelocity(body, btVector3(0, 0, 0));
    SetAngularVelocity(body, btVector3(0, 0, 0));
  } else {
    // The component's velocities carry a dynamic body's motion over the rebuild.
    SetLinearVelocity(body, ToBt(rb->velocity_));
    SetAngularVelocity(body, ToBt(rb->angularVelocity_));
  }
  // Cleared before the early return, or a body kept out of Bullet would be rebuilt at every sync.
  b.rebuild = false;
  // A kinematic body without solid colliders neither moves under physics nor touches anything (its
  // triggers stand alone): Bullet need not know it.
  if (b.empty && b.kinematic) return;
  world.addRigidBody(body, 1, -1);
  NoteInt(BulletCall::AddBody, body, 1, -1);
  ForceActive(body);
  // Set after the body is added, and to zero where it does not fall: adding leaves the gravity of
  // such a body as it was, even if it fell before.
  SetGravity(body, falls ? world.getGravity() : btVector3(0, 0, 0));
  b.inWorld = true;
}

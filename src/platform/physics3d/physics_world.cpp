/*
 * Runs the 3D physics step, answers ray casts and keeps the lists of colliders and bodies. Add and
 * Remove leave the Bullet world alone: they list new entries and mark old ones, and both Step and
 * Raycast call Sync before they ask Bullet anything. A step then applies gravity and pushes, runs
 * Bullet, and collects the touches before delivering them. While a tape is set, gravity, layer
 * rows and steps are noted on it as they are applied.
 */
#include "platform/physics3d/physics_world.h"

#include <chrono>
#include <cmath>

#include "platform/physics3d/physics_world_impl.h"
#include "platform/render/rendering.h"

namespace {
// Casts of unlimited length stop here: Bullet needs an end point.
constexpr float kLongestRay = 1e5f;
}  // namespace

// ---------------------------------------------------------------------------------------------------
// The step

void PhysicsWorld3D::Impl::Step(float dt, const Vector3& gravity) {
  Sync(true);
  // Also true when appliedGravity is NaN, which is unequal to everything; RecordBulletCalls uses
  // that to have gravity applied again.
  if (gravity != appliedGravity) {
    world.setGravity(ToBt(gravity));
    Note(BulletCall::SetWorldGravity, nullptr, ToBt(gravity));
    appliedGravity = gravity;
    // Bullet keeps gravity per body and the world's setting reaches only the active ones, so each
    // body that uses it is given the new value here.
    for (auto& b : bodies)
      if (b->gravity && !b->kinematic) SetGravity(b->body.get(), ToBt(gravity));
  }
  // A scene without 3D bodies (the fruit board) and with no touches left to end has nothing to step.
  if (world.getNumCollisionObjects() == 0 && triggersBefore.empty() && collisionKeysBefore.empty()) return;
  ApplyPushes();
  const auto start = std::chrono::steady_clock::now();
  // Zero substeps means one step of exactly dt, with no time carried over to the next. The clock
  // covers this call alone.
  world.stepSimulation(dt, 0);
  bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (tape) {
    Note(BulletCall::Step, nullptr).f[0] = dt;
    ++tape->steps;
  }
  WriteBack();
  CollectTouches();
  // Delivery comes last because listeners are game code, which may enable, disable or destroy
  // colliders.
  Deliver();
}

// ---------------------------------------------------------------------------------------------------
// Queries

struct PhysicsWorld3D::Impl::RayCallback : btCollisionWorld::RayResultCallback {
  Impl* impl;
  int mask;
  bool hitTriggers;
  Col* best = nullptr;
  btVector3 normal;
  // A first test by whole object, before the exact one. It takes the place of Bullet's group and
  // mask test.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Part* p = Of(proxy);
    if (!p || p->empty) return false;
    if (p->isBody) return true;  // its parts are told apart per hit
    if (p->trigger && !hitTriggers) return false;
    return (mask & (1 << p->layer)) != 0;
  }
  // The returned fraction is where Bullet cuts the ray off from then on. A refused hit returns the
  // old limit, so a collider on the wrong layer does not hide what lies behind it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Part* p = Of(r.m_collisionObject);
    // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 stands for no
    // child.
    Col* c = impl->ColliderOf(p, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!c || c->removed || (mask & (1 << c->layer)) == 0 || (c->trigger && !hitTriggers)) return m_closestHitFraction;
    // The limit starts at 1, so testing best lets a first hit at the very end of the ray count.
    // After that, of two hits at the same fraction the first one found stays.
    if (r.m_hitFraction >= m_closestHitFraction && best) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = c;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// ---------------------------------------------------------------------------------------------------
// The interface

PhysicsWorld3D::PhysicsWorld3D() : impl_(std::make_unique<Impl>(this)) {
  std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), ~0u);
}

PhysicsWorld3D::~PhysicsWorld3D() = default;

void PhysicsWorld3D::FixedStep(float dt) { impl_->Step(dt, gravity); }

// Steps Bullet alone: no sync, pushes, write back or delivery, and neither the clock nor the tape
// notices.
void PhysicsWorld3D::StepWorldOnly(float dt) { impl_->world.stepSimulation(dt, 0); }

double PhysicsWorld3D::bulletStepSeconds() const { return impl_->bulletSeconds; }

bool PhysicsWorld3D::RecordBulletCalls(BulletTape* tape) {
  Impl& w = *impl_;
  // A replay starts from an empty world, so a recording must too. Entries marked as removed count
  // as well until they leave the lists. A null tape ends the recording at any time.
  if (tape && (w.world.getNumCollisionObjects() > 0 || !w.cols.empty() || !w.bodies.empty())) return false;
  w.tape = tape;
  w.tapeIds.clear();
  w.ownerIds.clear();
  w.NoteLayers(layerMatrix_);
  w.appliedGravity = Vector3(NAN);  // set again, on the tape, at the next step
  return true;
}

std::vector<float> PhysicsWorld3D::ObjectPosesWorldOnly() const { return bullet_detail::PosesOf(impl_->world); }

// With the earlier touches forgotten, the next step has none of them left to end.
void PhysicsWorld3D::SceneUnloading() {
  impl_->triggersBefore.clear();
  impl_->triggerKeysBefore.Clear();
  impl_->collisionKeysBefore.Clear();
  ++impl_->unloads;
}

bool PhysicsWorld3D::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
  const float len = glm::length(direction);
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (len < 1e-6f || !(maxDistance > 0)) return false;
  // Lets the cast see what changed since the last step.
  impl_->Sync();
  if (impl_->tape) ++impl_->tape->casts;
  const float reach = std::isfinite(maxDistance) ? std::min(maxDistance, kLongestRay) : kLongestRay;
  // Dividing by the length makes distances come out in world units whatever the direction's
  // length. For direction (0, 0, 5) and maxDistance 20 the ray ends 20 units away, and a fraction
  // of 0.25 gives a distance of 5.
  const Vector3 dir = direction / len;
  const btVector3 from = Impl::ToBt(origin);
  const btVector3 to = Impl::ToBt(origin + dir * reach);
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
    hit->normal = Vec3::Normalized(Impl::FromBt(cb.normal));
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
  // Raycast returns true only with a collider found, so this needs no null test.
  return hit.collider->gameObject();
}

void PhysicsWorld3D::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Keeps the index and the shifts below within the 32 rows of 32 bits.
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (ignore) {
    // LayersCollide reads only the first layer's row, so both rows must change together: ignoring
    // 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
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
  // A collider is listed once, however often it is added.
  if (impl_->colOf.count(c)) return;
  auto e = std::make_unique<Impl::Col>();
  e->ref = c;
  e->raw = c;
  // Colliders and bodies draw from one counter, so the numbers give the order of registration
  // across both.
  e->seq = impl_->nextSeq++;
  // The map points at the entry that cols owns; the entry stays in place when the vector grows.
  impl_->colOf[c] = e.get();
  impl_->cols.push_back(std::move(e));
}

void PhysicsWorld3D::Remove(Collider* c) {
  auto it = impl_->colOf.find(c);
  if (it == impl_->colOf.end()) return;
  // The entry stays in cols, but raw may soon point to a destroyed collider, so removed must be
  // tested before raw is used.
  it->second->removed = true;
  impl_->removedCols.push_back(it->second);
  // Out of the map at once, so that enabling the collider again gets a new entry even while the
  // old one is still listed.
  impl_->colOf.erase(it);
  impl_->anyRemoved = true;
}

// Colliders and bodies may register in either order, so a new body has to mark the colliders
// already listed.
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

// Marks the entry and leaves it in bodies, in the same way as for a collider.
void PhysicsWorld3D::Remove(Rigidbody* rb) {
  auto it = impl_->bodyOf.find(rb);
  if (it == impl_->bodyOf.end()) return;
  it->second->removed = true;
  impl_->removedBodies.push_back(it->second);
  impl_->bodyOf.erase(it);
  impl_->anyRemoved = true;
}

// Removed entries can still be in the list, so its size would count too many.
int PhysicsWorld3D::colliderCount() const {
  return static_cast<int>(std::count_if(impl_->cols.begin(), impl_->cols.end(), [](auto& c) { return !c->removed; }));
}

int PhysicsWorld3D::bodyCount() const {
  return static_cast<int>(
      std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](auto& b) { return !b->removed; }));
}

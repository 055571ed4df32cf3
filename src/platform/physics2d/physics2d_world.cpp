#include "platform/physics2d/physics2d_world.h"
#include "platform/core/hook_guard.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/collision2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/rendering.h"

namespace {
// Shapes of a transform scaled below this keep the size of this scale: Box2D cannot build a
// polygon of (almost) no area, and an object growing in from scale 0 still needs a shape.
constexpr float MIN_SHAPE_SCALE = 0.1f;
// Box2D welds polygon points closer than half its linear slop.
constexpr float MIN_POINT_DISTANCE = 0.003f;

Vector3 ShapeScale(const Vector3& s) {
  auto clamp = [](float v) {
    return std::fabs(v) < MIN_SHAPE_SCALE ? (v < 0 ? -MIN_SHAPE_SCALE : MIN_SHAPE_SCALE) : v;
  };
  return {clamp(s.x), clamp(s.y), s.z};
}

// The turn about z. An unturned object (the held fruit, the walls) skips the Euler angles, which
// give exactly 0 for it.
float ZAngleRadians(const Quaternion& q) {
  if (q == Quat::identity) return 0.0f;
  return Quat::EulerAngles(q).z * Mathf::Deg2Rad;
}

bool Live(const Collider2D* c) { return c && c->isActiveAndEnabled(); }
bool Live(const Rigidbody2D* rb) { return rb && rb->isActiveAndEnabled(); }

b2BodyType WantedType(const Rigidbody2D* rb) {
  if (!Live(rb)) return b2_staticBody;
  return rb->isKinematic() ? b2_kinematicBody : b2_dynamicBody;
}

// Drops points that Box2D would weld; false when fewer than three remain or the piece has no area.
bool CleanPolygon(std::vector<Vector2>& pts) {
  std::vector<Vector2> kept;
  for (const Vector2& p : pts) {
    if (!kept.empty() && glm::length(p - kept.back()) < MIN_POINT_DISTANCE) continue;
    kept.push_back(p);
  }
  while (kept.size() > 1 && glm::length(kept.front() - kept.back()) < MIN_POINT_DISTANCE) kept.pop_back();
  if (kept.size() < 3 || kept.size() > b2_maxPolygonVertices) return false;
  float area = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    const Vector2& a = kept[i];
    const Vector2& b = kept[(i + 1) % kept.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area) * 0.5f < 1e-6f) return false;
  pts = std::move(kept);
  return true;
}

}  // namespace

// Collects contacts during the step; no game code runs inside Box2D.
class Physics2DWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(Physics2DWorld& w) : world_(w) {}
  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* ca = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (!ca || !cb) return;
    ContactEvent e{Ref<Collider2D>(ca), Ref<Collider2D>(cb), fa->IsSensor() || fb->IsSensor(), {}, {}, {}, {}, 0};
    if (!e.trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      e.points = contact->GetManifold()->pointCount;
      if (e.points > 0) e.point = {wm.points[0].x, wm.points[0].y};
      e.normal = {wm.normal.x, wm.normal.y};
    } else {
      const b2Vec2 c = fa->GetBody()->GetPosition();
      e.point = {c.x, c.y};
    }
    const b2Vec2 p(e.point.x, e.point.y);
    const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
    const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
    e.velocityA = {va.x, va.y};
    e.velocityB = {vb.x, vb.y};
    world_.events_.push_back(std::move(e));
  }

 private:
  Physics2DWorld& world_;
};

Physics2DWorld::Physics2DWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), listener_(std::make_unique<Listener>(*this)) {
  world_->SetContactListener(listener_.get());
}

Physics2DWorld::~Physics2DWorld() {
  // Components that outlive the world (they should not) must not reach back into it.
  for (auto& rec : bodies_) {
    if (Rigidbody2D* rb = rec->rigidbody.get()) rb->body_ = nullptr;
    for (auto& c : rec->colliders)
      if (Collider2D* col = c.get()) col->body_ = nullptr;
  }
  world_->SetContactListener(nullptr);
}

Vector2 Physics2DWorld::gravity() const {
  const b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void Physics2DWorld::SetGravity(const Vector2& g) {
  world_->SetGravity(b2Vec2(g.x, g.y));
  NoteVelocityChange();
}

bool Physics2DWorld::allowSleeping() const { return world_->GetAllowSleeping(); }
void Physics2DWorld::SetAllowSleeping(bool allow) {
  world_->SetAllowSleeping(allow);  // turning sleep off wakes every body
  NoteVelocityChange();
}

int Physics2DWorld::bodyCount() const { return world_->GetBodyCount(); }
int Physics2DWorld::contactCount() const { return world_->GetContactCount(); }
int Physics2DWorld::awakeBodyCount() const {
  int n = 0;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    n += b->IsAwake() && b->GetType() == b2_dynamicBody;
  return n;
}

// ---------------------------------------------------------------------------------------------------
// Records and reconciliation

Physics2DBody& Physics2DWorld::RecordFor(GameObject& obj) {
  const uint64_t key = obj.Id().packed();
  if (auto it = byObject_.find(key); it != byObject_.end() && !it->second->released) return *it->second;
  auto rec = std::make_unique<Physics2DBody>();
  rec->object = &obj;
  rec->transform = &obj.transform();
  rec->order = nextOrder_++;
  Physics2DBody* raw = rec.get();
  bodies_.push_back(std::move(rec));
  byObject_[key] = raw;
  return *raw;
}

void Physics2DWorld::Attach(Rigidbody2D& rb) {
  Physics2DBody& rec = RecordFor(*rb.gameObject());
  rec.rigidbody = &rb;
  rb.body_ = &rec;
  Changed(rec);
}

void Physics2DWorld::Detach(Rigidbody2D& rb) {
  Physics2DBody* rec = rb.body_;
  if (!rec) return;
  if (rec->rigidbody.id() == rb.Id()) rec->rigidbody.reset();
  rb.body_ = nullptr;
  Changed(*rec);
}

void Physics2DWorld::Attach(Collider2D& c) {
  if (c.serial_ == 0) c.serial_ = nextSerial_++;
  Physics2DBody& rec = RecordFor(*c.gameObject());
  rec.colliders.emplace_back(&c);
  c.body_ = &rec;
  Changed(rec);
}

void Physics2DWorld::Detach(Collider2D& c) {
  Physics2DBody* rec = c.body_;
  if (!rec) return;
  auto& v = rec->colliders;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Ref<Collider2D>& r) { return r.id() == c.Id(); }), v.end());
  c.body_ = nullptr;
  if (!stepping_) {
    // The collider may be freed right after this; its pieces go now, not at the next reconcile.
    for (size_t i = 0; i < rec->built.size(); ++i)
      if (rec->built[i].collider == &c) {
        DestroyFixtures(*rec, i);
        break;
      }
  }
  Changed(*rec);
}

void Physics2DWorld::Changed(Physics2DBody& rec) {
  if (rec.released) return;
  NoteVelocityChange();  // what the queries see may differ from now on, even while the change waits
  if (stepping_) {
    if (!rec.queued) {
      rec.queued = true;
      queued_.push_back(&rec);
    }
    return;
  }
  Reconcile(rec);
}

void Physics2DWorld::DestroyFixtures(Physics2DBody& rec, size_t i) {
  if (rec.body)
    for (b2Fixture* f : rec.built[i].fixtures) rec.body->DestroyFixture(f);
  rec.built.erase(rec.built.begin() + static_cast<long>(i));
}

void Physics2DWorld::BuildFixtures(Physics2DBody& rec, Collider2D& c, const Vector3& scale) {
  Physics2DBody::Built entry{&c, {}, c.isTrigger_, scale};
  std::vector<ColliderShape> shapes;
  c.Geometry(ShapeScale(scale), shapes);
  for (ColliderShape& s : shapes) {
    b2FixtureDef def;
    def.density = c.density;
    def.friction = c.friction;
    def.restitution = c.bounciness;
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    if (s.circle) {
      b2CircleShape circle;
      circle.m_p.Set(s.center.x, s.center.y);
      circle.m_radius = std::max(s.radius, MIN_POINT_DISTANCE);
      def.shape = &circle;
      entry.fixtures.push_back(rec.body->CreateFixture(&def));
    } else {
      if (!CleanPolygon(s.points)) {
        Debug::LogWarning("A polygon piece of " + c.name() + " has no area and is left out");
        continue;
      }
      b2Vec2 pts[b2_maxPolygonVertices];
      for (size_t i = 0; i < s.points.size(); ++i) pts[i].Set(s.points[i].x, s.points[i].y);
      b2PolygonShape poly;
      poly.Set(pts, static_cast<int32>(s.points.size()));
      def.shape = &poly;
      entry.fixtures.push_back(rec.body->CreateFixture(&def));
    }
  }
  rec.built.push_back(std::move(entry));
}

void Physics2DWorld::Reconcile(Physics2DBody& rec) {
  NoteVelocityChange();  // a body may appear, go, switch type or get new pieces
  GameObject* obj = rec.object.get();
  Rigidbody2D* rb = rec.rigidbody.get();
  auto& cols = rec.colliders;
  cols.erase(std::remove_if(cols.begin(), cols.end(), [](const Ref<Collider2D>& r) { return !r; }), cols.end());
  std::vector<Collider2D*> live;
  for (auto& r : cols)
    if (Live(r.get())) live.push_back(r.get());
  // Pieces of colliders that left (or were switched off) go first.
  for (size_t i = rec.built.size(); i-- > 0;)
    if (std::find(live.begin(), live.end(), rec.built[i].collider) == live.end()) DestroyFixtures(rec, i);

  const bool wanted = obj && (Live(rb) || !live.empty());
  if (!wanted) {
    while (!rec.built.empty()) DestroyFixtures(rec, rec.built.size() - 1);
    if (rec.body) world_->DestroyBody(rec.body);
    rec.body = nullptr;
    if (!obj || (cols.empty() && !rb)) {
      rec.released = true;
      if (obj)
        byObject_.erase(obj->Id().packed());
      else
        std::erase_if(byObject_, [&](const auto& kv) { return kv.second == &rec; });
      needsCompact_ = true;
    }
    return;
  }

  const b2BodyType type = WantedType(rb);
  Transform& t = obj->transform();
  if (!rec.body) {
    b2BodyDef def;
    def.type = type;
    const Vector3 p = t.position();
    def.position.Set(p.x, p.y);
    def.angle = ZAngleRadians(t.rotation());
    rec.body = world_->CreateBody(&def);
    rec.syncedPosition = p;
    rec.syncedRotation = t.rotation();
    rec.syncedScale = t.lossyScale();
    rec.bodyPosition = {def.position.x, def.position.y};
    rec.bodyAngle = def.angle;
  } else if (rec.body->GetType() != type) {
    rec.body->SetType(type);  // drops the body's contacts: those still touching begin anew
  }
  if (Live(rb)) {
    b2Body* b = rec.body;
    b->SetGravityScale(rb->gravityScale_);
    b->SetLinearDamping(rb->drag_);
    b->SetAngularDamping(rb->angularDrag_);
    b->SetFixedRotation(rb->freezeRotation_);
    if (rb->velocityPending_) {
      b->SetLinearVelocity(b2Vec2(rb->velocity_.x, rb->velocity_.y));
      b->SetAngularVelocity(rb->angularVelocity_ * Mathf::Deg2Rad);
      rb->velocityPending_ = false;
    }
  }

  const Vector3 scale = t.lossyScale();
  for (Collider2D* c : live) {
    auto it = std::find_if(rec.built.begin(), rec.built.end(), [c](const auto& b) { return b.collider == c; });
    if (it != rec.built.end() && (it->trigger != c->isTrigger_ || c->refreshPending_))
      DestroyFixtures(rec, static_cast<size_t>(it - rec.built.begin()));
    else if (it != rec.built.end())
      continue;
    c->refreshPending_ = false;
    BuildFixtures(rec, *c, scale);
  }
  rec.syncedScale = scale;
}

// ---------------------------------------------------------------------------------------------------
// The step

void Physics2DWorld::SyncFromTransforms() {
  // A component that leaves tells the world from its OnDisable or its destructor; only one marked
  // for destruction (or left on an object deactivated while marked) stops being live without a
  // word. So the liveness of every record is looked at only after the engine saw such a request.
  const uint64_t destroys = Engine::Get().destroyRequests();
  const bool scanLiveness = destroys != scannedDestroyRequests_;
  scannedDestroyRequests_ = destroys;
  // No body was made, removed, rebuilt, woken or pushed since the last write-back: the bodies awake
  // now are those the step left awake, and only records at or under a transform changed since the
  // last sync can be out of it (every other one was in sync then). A resting pile under a moving
  // cloud costs the few transforms that moved, not a look at every body.
  if (!scanLiveness && velocityEpoch_ == writtenBackVelocityEpoch_) {
    affected_.clear();
    const bool found = synced_.ForEachAffectedSince(bodies_.size() + 16, [this](Transform& t) {
      if (auto it = byObject_.find(t.gameObject()->Id().packed()); it != byObject_.end())
        affected_.push_back(it->second);
    });
    if (found) {
      // In the order of the full pass: the order of the teleports is the order of Box2D's new pairs.
      std::sort(affected_.begin(), affected_.end(),
                [](const Physics2DBody* a, const Physics2DBody* b) { return a->order < b->order; });
      affected_.erase(std::unique(affected_.begin(), affected_.end()), affected_.end());
      for (Physics2DBody* rec : affected_) SyncRecord(*rec);
      synced_.Take();
      return;
    }
  }
  anyAwake_ = dynamicAwake_ = false;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Physics2DBody& rec = *bodies_[i];
    if (rec.released) continue;
    if (scanLiveness) {
      // A removed rigid body or collider whose component is on its way out stops acting at once.
      bool stale = !rec.object || (rec.body && rec.body->GetType() != WantedType(rec.rigidbody.get()));
      for (size_t k = 0; !stale && k < rec.colliders.size(); ++k) stale = !Live(rec.colliders[k].get());
      if (stale) Reconcile(rec);
    }
    SyncRecord(rec);
  }
  synced_.Take();
}

void Physics2DWorld::SyncRecord(Physics2DBody& rec) {
  if (rec.released || !rec.body) return;
  Transform& t = *rec.transform;
  // Untouched since the last sync (the common case of a resting pile): no pose to work out.
  if (!rec.syncedStamp.Holds(t)) {
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    if (pos != rec.syncedPosition || rot != rec.syncedRotation) {
      const float angle = ZAngleRadians(rot);
      rec.body->SetTransform(b2Vec2(pos.x, pos.y), angle);
      ++poseEpoch_;
      if (rec.body->GetType() == b2_dynamicBody) {
        rec.body->SetAwake(true);
        ++velocityEpoch_;
      }
      rec.syncedPosition = pos;
      rec.syncedRotation = rot;
      rec.bodyPosition = {pos.x, pos.y};
      rec.bodyAngle = angle;
    }
    const Vector3 scale = t.lossyScale();
    if (scale != rec.syncedScale) Reshape(rec, scale);
    rec.syncedStamp.Take();
  }
  // Awake after its teleport: a body woken here moves in the step and is written back after it.
  if (rec.body && rec.body->IsAwake()) {
    anyAwake_ = true;
    if (rec.body->GetType() == b2_dynamicBody) dynamicAwake_ = true;
  }
}

void Physics2DWorld::Reshape(Physics2DBody& rec, const Vector3& scale) {
  // Reshape in place where the pieces match, so contacts held through a grow or shrink go on.
  for (auto& b : rec.built) {
    std::vector<ColliderShape> shapes;
    b.collider->Geometry(ShapeScale(scale), shapes);
    bool same = shapes.size() == b.fixtures.size();
    for (size_t k = 0; same && k < shapes.size(); ++k) {
      b2Shape* s = b.fixtures[k]->GetShape();
      if (shapes[k].circle != (s->GetType() == b2Shape::e_circle))
        same = false;
      else if (!shapes[k].circle && !CleanPolygon(shapes[k].points))
        same = false;
    }
    if (!same) {
      b.collider->refreshPending_ = true;
      continue;
    }
    for (size_t k = 0; k < shapes.size(); ++k) {
      b2Shape* s = b.fixtures[k]->GetShape();
      if (shapes[k].circle) {
        auto* c = static_cast<b2CircleShape*>(s);
        c->m_p.Set(shapes[k].center.x, shapes[k].center.y);
        c->m_radius = std::max(shapes[k].radius, MIN_POINT_DISTANCE);
      } else {
        b2Vec2 pts[b2_maxPolygonVertices];
        for (size_t j = 0; j < shapes[k].points.size(); ++j) pts[j].Set(shapes[k].points[j].x, shapes[k].points[j].y);
        static_cast<b2PolygonShape*>(s)->Set(pts, static_cast<int32>(shapes[k].points.size()));
      }
    }
    b.scale = scale;
  }
  rec.syncedScale = scale;
  NoteVelocityChange();
  rec.body->ResetMassData();
  rec.body->SetTransform(rec.body->GetPosition(), rec.body->GetAngle());  // refreshes the broad phase
  if (rec.body->GetType() == b2_dynamicBody) rec.body->SetAwake(true);
  bool rebuild = false;
  for (auto& r : rec.colliders)
    if (Collider2D* c = r.get(); c && c->refreshPending_) rebuild = true;
  if (rebuild) Reconcile(rec);
}

void Physics2DWorld::SyncToTransforms() {
  // Bodies awake before the step moved in it (a body that falls asleep in the step still moves in it).
  const bool movedAny = anyAwake_, movedDynamic = dynamicAwake_;
  bool awakeAfter = false, dynamicAwakeAfter = false;
  // Box2D wakes a sleeping body only through an awake one: with none awake before the step, none is
  // after it.
  for (size_t i = 0; movedAny && i < bodies_.size(); ++i) {
    Physics2DBody& rec = *bodies_[i];
    if (rec.released || !rec.body || !rec.body->IsAwake()) continue;
    const b2BodyType type = rec.body->GetType();
    if (type == b2_staticBody) continue;
    awakeAfter = true;
    if (type == b2_dynamicBody) dynamicAwakeAfter = true;
    const b2Vec2 p = rec.body->GetPosition();
    const float angle = rec.body->GetAngle();
    if (p.x == rec.bodyPosition.x && p.y == rec.bodyPosition.y && angle == rec.bodyAngle) continue;
    GameObject* obj = rec.object.get();
    if (!obj) continue;
    Transform& t = obj->transform();
    t.SetPosition({p.x, p.y, t.position().z});
    t.SetRotation(Quat::AngleAxis(angle * Mathf::Rad2Deg, Vec3::forward));
    rec.syncedPosition = t.position();
    rec.syncedRotation = t.rotation();
    rec.syncedStamp.Take();
    rec.bodyPosition = {p.x, p.y};
    rec.bodyAngle = angle;
  }
  if (movedAny) ++poseEpoch_;
  if (movedDynamic) ++velocityEpoch_;
  anyAwake_ = awakeAfter;
  dynamicAwake_ = dynamicAwakeAfter;
  writtenBackVelocityEpoch_ = velocityEpoch_;
}

void Physics2DWorld::Deliver(const ContactEvent& e) {
  Collider2D* a = e.a.get();
  Collider2D* b = e.b.get();
  if (!a || !b) return;
  const bool aFirst = a->serial_ < b->serial_;
  Collider2D* first = aFirst ? a : b;
  Collider2D* second = aFirst ? b : a;
  auto deliverTo = [&](Collider2D* self, Collider2D* other) {
    Ref<Collider2D> selfRef(self), otherRef(other);
    if (!selfRef || !otherRef) return;
    GameObject* go = self->gameObject();
    if (go->IsDestroying() || !self->isActiveAndEnabled()) return;
    Ref<GameObject> goRef(go);
    Collision2D col;
    if (!e.trigger) {
      const bool selfIsA = self == a;
      col.collider = other;
      col.otherCollider = self;
      col.rigidbody = other->attachedRigidbody();
      col.gameObject = other->gameObject();
      col.point = e.point;
      col.normal = selfIsA ? e.normal : -e.normal;
      col.relativeVelocity = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
      col.contactCount = e.points;
    }
    for (size_t i = 0; goRef && otherRef && i < go->components().size(); ++i) {
      Behaviour* beh = go->components()[i].get();
      if (!beh->isActiveAndEnabled()) continue;
      if (e.trigger)
        RunHook(*beh, "OnTriggerEnter2D", [&] { beh->OnTriggerEnter2D(*other); });
      else
        RunHook(*beh, "OnCollisionEnter2D", [&] { beh->OnCollisionEnter2D(col); });
    }
  };
  deliverTo(first, second);
  deliverTo(second, first);
}

void Physics2DWorld::ApplyQueued() {
  while (!queued_.empty()) {
    std::vector<Physics2DBody*> batch;
    batch.swap(queued_);
    for (Physics2DBody* rec : batch) {
      rec->queued = false;
      if (!rec->released) Reconcile(*rec);
    }
  }
}

void Physics2DWorld::Compact() {
  if (!needsCompact_ || stepping_ || !queued_.empty()) return;
  needsCompact_ = false;
  std::erase_if(bodies_, [](const std::unique_ptr<Physics2DBody>& r) { return r->released; });
}

void Physics2DWorld::FixedStep(float dt) {
  if (bodies_.empty()) return;
  SyncFromTransforms();
  stepping_ = true;
  events_.clear();
  world_->Step(dt, velocityIterations, positionIterations);
  SyncToTransforms();
  std::vector<ContactEvent> events;
  events.swap(events_);
  for (const ContactEvent& e : events) Deliver(e);
  stepping_ = false;
  ApplyQueued();
  Compact();
}

void Physics2DWorld::StepWorldOnly(float dt) {
  NoteVelocityChange();  // the bodies may move without the world looking
  world_->SetContactListener(nullptr);
  world_->Step(dt, velocityIterations, positionIterations);
  world_->SetContactListener(listener_.get());
}

void Physics2DWorld::TeleportWorldOnly(const Rigidbody2D& rb, const Vector2& position, float angleRadians) {
  if (b2Body* b = BodyOf(rb.body_)) b->SetTransform(b2Vec2(position.x, position.y), angleRadians);
}

float Physics2DWorld::RaycastWorldOnly(const Vector2& from, const Vector2& to, int layerMask, bool hitSensors,
                                       bool startInside) const {
  auto keeps = [&](b2Fixture* f) {
    if (f->IsSensor() && !hitSensors) return false;
    const auto* c = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer);
    const int layer = c ? c->gameObject()->layer() : 0;
    return layer < 0 || layer > 31 || (layerMask & (1 << layer)) != 0;
  };
  const b2Vec2 p1(from.x, from.y), p2(to.x, to.y);
  if (startInside) {
    struct Inside : b2QueryCallback {
      const decltype(keeps)& keep;
      b2Vec2 p;
      bool found = false;
      Inside(const decltype(keeps)& k, b2Vec2 at) : keep(k), p(at) {}
      bool ReportFixture(b2Fixture* f) override {
        found = keep(f) && f->TestPoint(p);
        return !found;
      }
    } inside(keeps, p1);
    b2AABB box;
    box.lowerBound = p1 - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p1 + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&inside, box);
    if (inside.found) return 0.0f;
  }
  struct Nearest : b2RayCastCallback {
    const decltype(keeps)& keep;
    float fraction = 1;
    explicit Nearest(const decltype(keeps)& k) : keep(k) {}
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float at) override {
      return keep(f) ? fraction = at : -1.0f;
    }
  } nearest(keeps);
  world_->RayCast(&nearest, p1, p2);
  return nearest.fraction;
}

void Physics2DWorld::CreateBodyLikeWorldOnly(const Rigidbody2D& like, const Vector2& position) {
  const b2Body* model = BodyOf(like.body_);
  if (!model) return;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(position.x, position.y);
  def.gravityScale = model->GetGravityScale();
  def.linearDamping = model->GetLinearDamping();
  def.angularDamping = model->GetAngularDamping();
  def.fixedRotation = model->IsFixedRotation();
  b2Body* body = world_->CreateBody(&def);
  // Box2D keeps a body's fixtures newest first: made oldest first, the copy lists them the same way.
  std::vector<const b2Fixture*> fixtures;
  for (const b2Fixture* f = model->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
  for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
    b2FixtureDef fd;
    fd.shape = (*it)->GetShape();
    fd.density = (*it)->GetDensity();
    fd.friction = (*it)->GetFriction();
    fd.restitution = (*it)->GetRestitution();
    fd.isSensor = (*it)->IsSensor();
    fd.filter = (*it)->GetFilterData();
    body->CreateFixture(&fd);
  }
}

std::vector<float> Physics2DWorld::BodyPosesWorldOnly() const {
  std::vector<float> poses;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    const b2Vec2 p = b->GetPosition();
    poses.insert(poses.end(), {p.x, p.y, b->GetAngle()});
  }
  return poses;
}

// ---------------------------------------------------------------------------------------------------
// Queries

namespace {
bool OnLayers(const Collider2D* c, int layerMask) {
  const int layer = c->gameObject()->layer();
  return layer < 0 || layer > 31 || (layerMask & (1 << layer)) != 0;
}

class PointQuery : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 p, int mask, bool triggers) : p_(p), mask_(mask), triggers_(triggers) {}
  bool ReportFixture(b2Fixture* f) override {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (!Live(c) || (f->IsSensor() && !triggers_) || !OnLayers(c, mask_) || !f->TestPoint(p_)) return true;
    // The oldest collider wins, whatever the tree's order.
    if (!best || c->serial() < best->serial()) best = c;
    return true;
  }
  Collider2D* best = nullptr;

 private:
  b2Vec2 p_;
  int mask_;
  bool triggers_;
};

class RayQuery : public b2RayCastCallback {
 public:
  RayQuery(int mask, bool triggers) : mask_(mask), triggers_(triggers) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& at, const b2Vec2& facing, float along) override {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (!Live(c) || (f->IsSensor() && !triggers_) || !OnLayers(c, mask_)) return -1.0f;
    hit = c;
    point = at;
    normal = facing;
    fraction = along;
    return along;
  }
  Collider2D* hit = nullptr;
  b2Vec2 point, normal;
  float fraction = 1;

 private:
  int mask_;
  bool triggers_;
};
}  // namespace

Collider2D* Physics2DWorld::OverlapPoint(const Vector2& point, int layerMask) {
  const b2Vec2 p(point.x, point.y);
  b2AABB box;
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  PointQuery q(p, layerMask, queriesHitTriggers);
  world_->QueryAABB(&q, box);
  return q.best;
}

RaycastHit2D Physics2DWorld::Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask) {
  // A collider's layer can change without the world hearing of it, so only a cast on every layer is
  // remembered; a cast on all layers reads no layer at all.
  const bool memoable = layerMask == Physics2D::AllLayers;
  const uint64_t destroys = Engine::Get().destroyRequests();
  RayMemo& m = rayMemo_;
  if (memoable && m.valid && m.poseEpoch == poseEpoch_ && m.destroyRequests == destroys && m.origin == origin &&
      m.direction == direction && m.distance == distance && m.hitTriggers == queriesHitTriggers &&
      m.startInColliders == queriesStartInColliders)
    return m.hit;
  RaycastHit2D hit = CastRay(origin, direction, distance, layerMask);
  if (memoable)
    m = {origin, direction, distance, queriesHitTriggers, queriesStartInColliders, poseEpoch_, destroys, hit, true};
  return hit;
}

RaycastHit2D Physics2DWorld::CastRay(const Vector2& origin, const Vector2& direction, float distance, int layerMask) {
  RaycastHit2D hit;
  const float len = glm::length(direction);
  if (len < 1e-6f || !(distance >= 0)) return hit;
  const Vector2 dir = direction / len;
  const float reach = std::isinf(distance) ? Physics2D::MAX_RAY_LENGTH : std::min(distance, Physics2D::MAX_RAY_LENGTH);
  if (queriesStartInColliders)
    if (Collider2D* inside = OverlapPoint(origin, layerMask)) {
      hit.collider = inside;
      hit.point = origin;
      hit.normal = -dir;
      return hit;
    }
  if (reach <= 0) return hit;
  RayQuery q(layerMask, queriesHitTriggers);
  const b2Vec2 p1(origin.x, origin.y);
  const b2Vec2 p2(origin.x + dir.x * reach, origin.y + dir.y * reach);
  world_->RayCast(&q, p1, p2);
  if (!q.hit) return hit;
  hit.collider = q.hit;
  hit.point = {q.point.x, q.point.y};
  hit.normal = {q.normal.x, q.normal.y};
  hit.fraction = q.fraction;
  hit.distance = q.fraction * reach;
  return hit;
}

GameObject* Physics2DWorld::PickPointerTarget(const Vector2& screenPoint) {
  Camera* cam = Camera::main();
  if (!cam || bodies_.empty()) return nullptr;
  const Vector3 w = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
  Collider2D* c = OverlapPoint({w.x, w.y}, Physics2D::AllLayers);
  return c ? c->gameObject() : nullptr;
}

// The touches of a step: collected from Bullet's contact manifolds after it, delivered to the
// components' trigger and collision hooks once it is over.
#include "platform/physics3d/physics_world_impl.h"

#include "platform/core/hook_guard.h"

namespace {
// Contacts deeper than this count as touching (Bullet keeps points a little apart as well).
constexpr float kTouchDistance = 1e-3f;
}  // namespace

// Finds the collider behind one side of a contact. A standalone part is its own collider, and a
// body looks up the child index. With an index out of range, a single child is still certain;
// among several the answer is null.
PhysicsWorld3D::Impl::Col* PhysicsWorld3D::Impl::ColliderOf(Part* p, int childIndex) {
  if (!p) return nullptr;
  if (!p->isBody) return static_cast<Col*>(p);
  auto* b = static_cast<Body*>(p);
  if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
  return b->children.size() == 1 ? b->children[0] : nullptr;
}

// Names the collider on one side of a contact. Objects with a single collider carry its id and
// kind in their user indices, so no record is read and col stays as it was. Only a body with
// several parts goes through its children, and then col is set. False means there is nothing to
// report, as for a body without colliders.
bool PhysicsWorld3D::Impl::Identify(const btCollisionObject* o, int childIndex, ObjectId& id, bool& trigger,
                                    Col*& col) {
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

// Turns contact points into one entry per pair of colliders. Every touching pair leaves its key,
// but a Touch is built only for triggers and for collisions that were not there in the last step.
void PhysicsWorld3D::Impl::CollectTouches() {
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
      // The distance is negative when the shapes overlap. A gap of 0.0005 still counts as
      // touching, one of 0.01 does not.
      if (pt.getDistance() > kTouchDistance) continue;
      ObjectId ia, ib;
      bool ta = false, tb = false;
      Col* ca = nullptr;
      Col* cb = nullptr;
      if (!Identify(oa, pt.m_index0, ia, ta, ca) || !Identify(ob, pt.m_index1, ib, tb, cb) || ia == ib) continue;
      // A shortcut for the further points of the same pair; Insert below catches repeats that come
      // later or from another manifold.
      if (ia == lastA && ib == lastB) continue;
      lastA = ia;
      lastB = ib;
      // The lower index goes first, so a pair has one key whichever way Bullet lists it. Indices 7
      // and 3 swap, and the collider with 3 becomes a.
      const bool swap = ia.index > ib.index;
      const PairKey key = swap ? PairKey{ib.packed(), ia.packed()} : PairKey{ia.packed(), ib.packed()};
      const bool trigger = ta || tb;
      if (!(trigger ? now.triggerKeys : now.collisionKeys).Insert(key)) continue;
      // The key is already stored, so a lasting collision stays known for the next step without
      // being announced again. Triggers go on, because Deliver needs them each step for
      // OnTriggerStay.
      if (!trigger && collisionKeysBefore.Contains(key)) continue;
      // A trigger's touch, or a collision that begins: its colliders, and for a collision where
      // and how fast.
      if (!ca) ca = ColliderOf(Of(oa), pt.m_index0);
      // Identify leaves the pointer null when the label alone answered.
      if (!cb) cb = ColliderOf(Of(ob), pt.m_index1);
      // Bullet's normal on B points from B towards A.
      Vector3 normalOnA = -FromBt(pt.m_normalWorldOnB);
      Vector3 pointOnA = FromBt(pt.getPositionWorldOnA());
      // The sides follow the key's order, so the normal turns round and the point is taken from
      // the other surface.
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
      // With or without a swap, the stored normal points from b towards a.
      t.contact = {pointOnA, -normalOnA, pt.getDistance()};
      // A collider without a body counts as standing still. Only linear velocity enters, so spin
      // at the contact point is not included. If a rests and b moves at (0, -5, 0), the result is
      // (0, -5, 0).
      const Vector3 va = ca->body ? FromBt(ca->body->body->getLinearVelocity()) : Vector3(0.0f);
      const Vector3 vb = cb->body ? FromBt(cb->body->body->getLinearVelocity()) : Vector3(0.0f);
      t.relativeVelocity = vb - va;
    }
  }
}

// Runs a hook on the collider's own object and then on its body's object, if that is another one.
// The idle test comes first and skips behaviours that do not need this hook.
template <class F>
void PhysicsWorld3D::Impl::Tell(Collider* self, Behaviour::IdleHook idle, const char* hook, F&& f) {
  GameObject* own = self->gameObject();
  const Rigidbody* rb = self->attachedRigidbody();
  GameObject* body = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
  for (GameObject* o : {own, body}) {
    if (!o) continue;
    const Ref<GameObject> alive(o);
    // The count is fixed beforehand, so behaviours added by a hook are not told of this touch. The
    // size is tested again because a hook may shorten the list, and alive because it may destroy
    // the object.
    const size_t n = o->components().size();
    for (size_t i = 0; i < n && alive && i < o->components().size(); ++i) {
      Behaviour* b = o->components()[i].get();
      if (!b->IsIdle(idle) && b->isActiveAndEnabled() && !b->IsDestroying()) RunHook(*b, hook, [&] { f(*b); });
    }
  }
}

// Keeps the listeners of the collider and its body between steps, so that the dynamic_cast search
// runs only after a component change on either object or a change of body.
const std::vector<std::pair<Ref<Behaviour>, TriggerStayListener*>>& PhysicsWorld3D::Impl::StayListeners(Col& c) {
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

void PhysicsWorld3D::Impl::TellStay(Col& self, Collider& other) {
  for (const auto& entry : StayListeners(self)) {
    Behaviour* b = entry.first.get();
    TriggerStayListener* listener = entry.second;
    if (b && b->isActiveAndEnabled() && !b->IsDestroying())
      RunHook(*b, "OnTriggerStay", [&] { listener->OnTriggerStay(other); });
  }
}

// Tells exits first, then entries, stays and new collisions. Any hook may destroy objects or
// unload the scene, so the refs are tested again before each side is told.
void PhysicsWorld3D::Impl::Deliver() {
  const std::vector<Touch>& triggers = now.triggers;
  const std::vector<Touch>& collisionsBegun = now.collisionsBegun;
  const PairSet& triggeredNow = now.triggerKeys;
  // The last step's lists move aside while the hooks run (a scene unload clears the "before" ones).
  std::vector<Touch>& before = triggersDelivered;
  PairSet& triggeredBefore = triggerKeysDelivered;
  before.swap(triggersBefore);
  triggeredBefore.swap(triggerKeysBefore);
  // After the swap these hold the lists delivered a step earlier, which are no longer needed.
  triggersBefore.clear();
  triggerKeysBefore.Clear();
  // CollectTouches has already used these keys to find the collisions that begin.
  collisionKeysBefore.Clear();
  // This step's lists become the next step's "before" once the hooks are through, unless a hook
  // unloaded the scene meanwhile (which forgets every touch).
  const uint64_t unloadsBefore = unloads;

  for (const Touch& t : before) {
    // A pair that still touches has not exited, and a pair with a side gone gets no exit call.
    if (Holds(triggeredNow, t) || !Live(t.a) || !Live(t.b)) continue;
    Tell(t.a.get(), Behaviour::IDLE_TRIGGER_EXIT, "OnTriggerExit", [&](Behaviour& b) {
      // An earlier behaviour's hook may have destroyed the other collider, so it is tested for
      // each receiver.
      if (t.b) b.OnTriggerExit(*t.b.get());
    });
    Tell(t.b.get(), Behaviour::IDLE_TRIGGER_EXIT, "OnTriggerExit", [&](Behaviour& b) {
      if (t.a) b.OnTriggerExit(*t.a.get());
    });
  }
  for (const Touch& t : triggers) {
    if (Holds(triggeredBefore, t)) continue;
    if (Live(t.a) && Live(t.b))
      Tell(t.a.get(), Behaviour::IDLE_TRIGGER_ENTER, "OnTriggerEnter",
           [&](Behaviour& b) { b.OnTriggerEnter(*t.b.get()); });
    if (Live(t.a) && Live(t.b))
      Tell(t.b.get(), Behaviour::IDLE_TRIGGER_ENTER, "OnTriggerEnter",
           [&](Behaviour& b) { b.OnTriggerEnter(*t.a.get()); });
  }
  // A pair that has just entered also gets its first stay in the same step.
  for (const Touch& t : triggers) {
    // colA and colB are plain pointers, so they are followed only after both refs have passed.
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
      // The second collider sees the same point with normal and relative velocity reversed.
      ContactPoint mirrored{t.contact.point, -t.contact.normal, t.contact.separation};
      collide(t.b.get(), t.a.get(), mirrored, -t.relativeVelocity);
    }
  }
  // The "before" lists stay as the unload left them, so no pair of the old scene gets an exit
  // later.
  if (unloads != unloadsBefore) return;
  triggersBefore.swap(now.triggers);
  triggerKeysBefore.swap(now.triggerKeys);
  collisionKeysBefore.swap(now.collisionKeys);
}

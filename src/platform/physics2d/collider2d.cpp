/*
 * Ties a collider's life and changes to the physics world and answers geometric questions about
 * it. Enabling attaches it, disabling or destroying detaches it, and body_ is set only in between.
 * Changes go to the world, which rebuilds the fixtures at once or, during a step, after it. The
 * box in bounds comes from the transform, while OverlapPoint tests the built fixtures, so the two
 * can differ until the next sync.
 */
#include "platform/physics2d/collider2d.h"

#include <box2d/box2d.h>

#include <limits>

#include "platform/core/engine.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"

namespace {
Physics2DWorld* WorldIfAny() { return Engine::Exists() ? Engine::Get().FindService<Physics2DWorld>() : nullptr; }
}  // namespace

Collider2D::~Collider2D() {
  if (body_)
    if (Physics2DWorld* w = WorldIfAny()) w->Detach(*this);
}

void Collider2D::OnEnable() { Physics2D::World().Attach(*this); }

void Collider2D::OnDisable() {
  if (Physics2DWorld* w = WorldIfAny()) w->Detach(*this);
}

void Collider2D::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // refreshPending_ is not needed here: the world compares the trigger flag the pieces were built
  // with.
  if (body_) Physics2D::World().Changed(*body_);
}

void Collider2D::Refresh() {
  refreshPending_ = true;
  if (body_) Physics2D::World().Changed(*body_);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  Rigidbody2D* rb = GetComponent<Rigidbody2D>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

Bounds Collider2D::bounds() const {
  const Transform& t = gameObject()->transform();
  std::vector<ColliderShape> shapes;
  Geometry(t.lossyScale(), shapes);
  const Quaternion r = t.rotation();
  const Vector3 origin = t.position();
  Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  auto add = [&](const Vector2& local, float pad) {
    // Geometry has applied the scale already, so only turn and position are added.
    const Vector3 w = origin + r * Vector3(local.x, local.y, 0.0f);
    lo = glm::min(lo, Vector2(w.x - pad, w.y - pad));
    hi = glm::max(hi, Vector2(w.x + pad, w.y + pad));
  };
  for (const ColliderShape& s : shapes) {
    if (s.circle)
      add(s.center, s.radius);
    else
      for (const Vector2& p : s.points) add(p, 0.0f);
  }
  // Without pieces lo and hi still hold their inverted start values.
  if (shapes.empty()) return {origin, Vector3(0.0f)};
  return {Vector3((lo + hi) * 0.5f, origin.z), Vector3(hi - lo, 0.0f)};
}

bool Collider2D::OverlapPoint(const Vector2& p) const {
  if (!body_ || !body_->body) return false;
  for (const auto& b : body_->built)
    if (b.collider == this)
      for (b2Fixture* f : b.fixtures)
        if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
  return false;
}

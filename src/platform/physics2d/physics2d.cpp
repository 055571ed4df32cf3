/*
 * Forwards the static queries and gravity calls to the engine's Physics2DWorld service, so callers
 * need not hold the world themselves.
 */
#include "platform/physics2d/physics2d.h"

#include "platform/core/engine.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d_world.h"

// The hit holds a Ref, so this gives nullptr once the collider is gone, as it does for a miss.
GameObject* RaycastHit2D::gameObject() const {
  Collider2D* c = collider.get();
  return c ? c->gameObject() : nullptr;
}

Physics2DWorld& Physics2D::World() { return Engine::Get().Service<Physics2DWorld>(); }

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask) {
  return World().Raycast(origin, direction, distance, layerMask);
}

Collider2D* Physics2D::OverlapPoint(const Vector2& point, int layerMask) {
  return World().OverlapPoint(point, layerMask);
}

Vector2 Physics2D::gravity() { return World().gravity(); }
void Physics2D::SetGravity(const Vector2& g) { World().SetGravity(g); }

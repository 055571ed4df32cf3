/*
 * A static front for the 3D physics world that keeps no state of its own: queries and settings go
 * straight to PhysicsWorld3D.
 */
#include "platform/physics3d/physics.h"

#include "platform/core/game_object.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics_world.h"

// Null for a hit without a collider, as a default RaycastHit is.
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->gameObject()->transform() : nullptr; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld3D::Get().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

Vector3 Physics::gravity() { return PhysicsWorld3D::Get().gravity; }
// Reaches Bullet at the next step, which compares it with the gravity last applied.
void Physics::SetGravity(const Vector3& g) { PhysicsWorld3D::Get().gravity = g; }
bool Physics::queriesHitTriggers() { return PhysicsWorld3D::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld3D::Get().queriesHitTriggers = on; }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsWorld3D::Get().IgnoreLayerCollision(a, b, ignore);
}
// Layers outside 0 to 31 are reported as not ignored, since they collide with everything.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld3D::Get().LayersCollide(a, b); }

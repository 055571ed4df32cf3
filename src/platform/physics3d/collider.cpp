/*
 * Works out a collider's place and size in the world and lists it with the 3D physics world while
 * it is enabled. Each shape scales its own dimensions by the size of the scale, ignoring its sign,
 * and bounds() joins them with the centre and the rotation.
 */
#include "platform/physics3d/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics3d/physics_world.h"
#include "platform/physics3d/rigidbody.h"

// Looks at the object itself first, then at each parent, passing over bodies that are inactive or
// being destroyed.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &gameObject()->transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && !rb->IsDestroying() && rb->isActiveAndEnabled())
        return rb;
  return nullptr;
}

Vector3 Collider::WorldCenter() const {
  const Transform& t = transform();
  // The offset is scaled, then turned, then moved. The scale keeps its sign here, so mirroring an
  // object moves the offset to the other side.
  return t.position() + t.rotation() * (center * t.lossyScale());
}

Bounds Collider::bounds() const {
  const Vector3 d = WorldDimensions();
  Vector3 localHalf;
  switch (shape()) {
    case ColliderShape::Box: localHalf = d * 0.5f; break;
    case ColliderShape::Sphere: localHalf = Vector3(d.x); break;
    case ColliderShape::Capsule: {
      localHalf = Vector3(d.x);
      // For a capsule d.z is the axis number, not a length.
      const int axis = std::clamp(static_cast<int>(d.z), 0, 2);
      // A height below two radii counts as a sphere: radius 0.5 gives a half length of 1 for
      // height 2, but 0.5 for height 0.6.
      localHalf[axis] = std::max(d.y * 0.5f, d.x);
      break;
    }
  }
  // The box of a rotated box: each world axis gathers the rotated local half extents.
  const glm::mat3 r = glm::mat3_cast(transform().rotation());
  // glm stores columns, so r[j][i] is world axis i of local axis j. Half extents (1, 0.5, 0.5)
  // turned 45 degrees about z reach about 1.06 along x.
  Vector3 half(0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) half[i] += std::fabs(r[j][i]) * localHalf[j];
  return {WorldCenter(), half * 2.0f};
}

void Collider::OnEnable() { PhysicsWorld3D::Get().Add(this); }

void Collider::OnDisable() {
  // Find may return null, in which case there is nothing to leave.
  if (PhysicsWorld3D* w = PhysicsWorld3D::Find()) w->Remove(this);
}

Vector3 BoxCollider::WorldDimensions() const { return glm::abs(size * transform().lossyScale()); }

Vector3 SphereCollider::WorldDimensions() const {
  const Vector3 s = glm::abs(transform().lossyScale());
  // The largest scale is used for all axes, so the shape stays a sphere: radius 0.5 at scale (1,
  // 2, 3) becomes 1.5.
  const float r = radius * std::max({s.x, s.y, s.z});
  return {r, r, r};
}

Vector3 CapsuleCollider::WorldDimensions() const {
  const Vector3 s = glm::abs(transform().lossyScale());
  const int axis = std::clamp(direction, 0, 2);
  // The radius takes the larger scale of the two axes across the height.
  float across = 0;
  for (int i = 0; i < 3; ++i)
    if (i != axis) across = std::max(across, s[i]);
  return {radius * across, height * s[axis], static_cast<float>(axis)};
}

// The transforms of bodies, their parts and standalone colliders handed to Bullet when they changed.
#include "platform/physics3d/physics_world_impl.h"

btTransform PhysicsWorld3D::Impl::ChildPose(const Body& b, const Col& c) const {
  const Transform& bt = b.raw->transform();
  if (&c.raw->transform() == &bt)  // on the body's own object: only its centre sets it apart
    return btTransform(btQuaternion::getIdentity(), ToBt(c.raw->center * bt.lossyScale()));
  const btTransform bodyPose = MakePose(bt.position(), bt.rotation());
  const Transform& ct = c.raw->transform();
  return bodyPose.inverse() * MakePose(c.raw->WorldCenter(), ct.rotation());
}

void PhysicsWorld3D::Impl::SyncBodyPose(Body& b) {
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

void PhysicsWorld3D::Impl::SyncStandalonePose(Col& c) {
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

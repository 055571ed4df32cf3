// A record of everything the 3D physics world hands Bullet, call by call (objects and shapes made,
// poses, velocities, pushes, the pair filter's view of each object, the steps), and a plain Bullet
// world that plays it back with no engine or game code around it: the fight benchmark's anchor, the
// Bullet work of a fight alone. Played from the same start, the replay reaches the world's state bit
// for bit.
//
// Casts are not recorded (they change nothing in Bullet); the tape counts them, so that a user of the
// replay can tell when it leaves work out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct BulletCall {
  enum Kind : uint8_t {
    // Shapes. NewShape: n = 0 box (f = half extents), 1 sphere (f0 = radius), 2, 3, 4 capsule along
    // x, y, z (f0 = radius, f1 = cylinder height). NewCompound: n = child count to make room for.
    // AddChild: id = compound, other = child shape, f = its pose. UpdateChild: n = child index.
    NewShape,
    NewCompound,
    AddChild,
    UpdateChild,
    RecalculateLocalAabb,
    // Objects. NewObject: a plain collision object. NewBody: a rigid body of shape `other`, f0 = mass,
    // f1..f3 = local inertia. SetMassProps: the same numbers for a body made before.
    NewObject,
    NewBody,
    SetShape,
    SetMassProps,
    // Settings: n = collision flags, body flags or activation state; f = the vector or pose.
    SetCollisionFlags,
    SetBodyFlags,
    SetLinearFactor,
    SetAngularFactor,
    SetDamping,
    SetPose,
    SetInterpolationPose,
    SetLinearVelocity,
    SetAngularVelocity,
    SetGravity,
    ForceActivationState,
    ApplyCentralForce,
    ApplyCentralImpulse,
    ApplyTorque,
    ApplyTorqueImpulse,
    // The pair filter's view of an object: n = bits (1 body, 2 trigger, 4 moved, 8 dynamic, 16
    // without solid parts), m = layer, other = the body that owns it (0 for none).
    SetPart,
    // The world. AddObject and AddBody: n = group, m = mask. LayerRow: n = layer, other = the layers
    // it collides with. Step: f0 = seconds, n = most substeps.
    AddObject,
    RemoveObject,
    AddBody,
    RemoveBody,
    UpdateSingleAabb,
    SetWorldGravity,
    LayerRow,
    Step,
  };
  Kind kind;
  uint32_t id = 0;     // the object or shape it is about
  uint32_t other = 0;  // a second one
  int32_t n = 0, m = 0;
  float f[12] = {};  // a vector (x y z), or a pose (the rotation's rows, then the origin)
};

struct BulletTape {
  std::vector<BulletCall> calls;
  int steps = 0;
  int casts = 0;
};

class BulletReplay {
 public:
  explicit BulletReplay(const BulletTape& tape);
  ~BulletReplay();
  BulletReplay(const BulletReplay&) = delete;
  BulletReplay& operator=(const BulletReplay&) = delete;

  // Plays the calls up to and including the next step; false when no step is left.
  bool PlayStep();
  int stepsPlayed() const;
  // Every collision object's pose, in Bullet's order of its objects: the origin, then the rotation.
  std::vector<float> Poses() const;

 private:
  struct World;
  std::unique_ptr<World> w_;
};

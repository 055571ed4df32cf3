// What the 3D physics world and the replay of its recording share about Bullet: which objects may
// touch, and how a pose is written down.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace bullet_detail {

// A world as the engine makes one: the default collision configuration, a dynamic tree of boxes for
// the broad phase and the sequential impulse solver.
struct DynamicsWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// Whether objects on two layers collide, by the world's matrix of rows of bits. Layers outside 0 to
// 31 collide with everything.
inline bool LayersCollide(const unsigned* matrix, int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (matrix[a] >> b) & 1u;
}

// Whether two objects may touch, from what each is to the game: parts of one body never touch each
// other, a trigger only something moved by a body, and two solids only when one of them is dynamic.
template <class Part>
bool MayTouch(const Part* a, const Part* b, const unsigned* layerMatrix) {
  if (!a || !b || a->empty || b->empty) return false;
  if (a->owner && a->owner == b->owner) return false;
  if (!LayersCollide(layerMatrix, a->layer, b->layer)) return false;
  if (a->trigger || b->trigger) return a->moved || b->moved;
  return a->dynamic || b->dynamic;
}

inline void Write(const btTransform& t, float* f) {
  const btMatrix3x3& r = t.getBasis();
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) f[i * 3 + k] = r[i][k];
  for (int k = 0; k < 3; ++k) f[9 + k] = t.getOrigin()[k];
}

inline btTransform Read(const float* f) {
  return btTransform(btMatrix3x3(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]), btVector3(f[9], f[10], f[11]));
}

// Every collision object's pose, in the world's order of its objects: the origin, then the rotation.
inline std::vector<float> PosesOf(const btCollisionWorld& world) {
  std::vector<float> out;
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    float f[12];
    Write(objects[i]->getWorldTransform(), f);
    out.insert(out.end(), f + 9, f + 12);
    out.insert(out.end(), f, f + 9);
  }
  return out;
}

}  // namespace bullet_detail

// The 3D physics world of the engine, on Bullet: one per engine, made on first use
// (Engine::Get().Service<PhysicsWorld3D>()).
//
// Components only record what they want (they register when enabled, leave when disabled, and their
// fields are read later); the world turns that into Bullet objects at the start of each fixed step and
// of each query, so nothing changes Bullet's lists while they are walked. Each fixed step: apply the
// components' changes and poses, step once by the fixed step, write the dynamic bodies back to their
// transforms, then hand the collected trigger and collision contacts to the components. No component
// runs inside Bullet.
//
// It also finds the object under the pointer for the engine's pointer events: a ray from the main
// camera through the screen point, against every collider not on the "Ignore Raycast" layer.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics3d/physics.h"

class Collider;
class Rigidbody;
struct BulletTape;

class PhysicsWorld3D : public EngineService {
 public:
  PhysicsWorld3D();
  ~PhysicsWorld3D() override;

  static PhysicsWorld3D& Get() { return Engine::Get().Service<PhysicsWorld3D>(); }
  // The world when one exists (components leaving it during shutdown must not make one).
  static PhysicsWorld3D* Find() { return Engine::Exists() ? Engine::Get().FindService<PhysicsWorld3D>() : nullptr; }

  void FixedStep(float dt) override;
  GameObject* PickPointerTarget(const Vector2& screenPoint) override;
  void SceneUnloading() override;

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers);

  Vector3 gravity = {0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const;

  // Registration, called by the components.
  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* rb);
  void Remove(Rigidbody* rb);

  // Steps the Bullet world alone: no sync of the components, no write-back, no contact delivery (the
  // benchmarks' baseline).
  void StepWorldOnly(float dt);
  // The time the fixed steps spent inside Bullet's own step, summed: the raw share of the same steps
  // of the same world, for the benchmarks.
  double bulletStepSeconds() const;
  // Writes down every call this world makes to Bullet from now on (see bullet_tape.h), until the world
  // ends or is given no tape. Only a world that has made nothing in Bullet yet can be recorded, so that
  // a replay starts from the same empty world: false (and nothing recorded) otherwise.
  bool RecordBulletCalls(BulletTape* tape);
  // Every Bullet object's pose, to compare with a replay of the recording (BulletReplay::Poses).
  std::vector<float> ObjectPosesWorldOnly() const;

  // Counts for tests and benchmarks: colliders and bodies in the world after the last sync.
  int colliderCount() const;
  int bodyCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  unsigned layerMatrix_[32];
};

// A numbered fruit of the fruit-drop board. Two fruits of the same number that touch merge into one
// fruit of the next number: the fruit whose contact hook runs first travels onto the other, and the
// new fruit appears where the other one was.
#pragma once

#include <cstdint>

#include "platform/render/particle_system.h"
#include "platform/core/engine.h"
#include "platform/physics2d/collision2d.h"
#include "platform/physics2d/polygon_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/rendering.h"

class Fruit : public Behaviour {
 public:
  static constexpr const char* TAG = "Fruit";
  static constexpr float MERGE_MOVE_TIME = 0.15f;
  static constexpr float GROW_IN_TIME = 0.3f;
  static constexpr float EFFECT_LIFETIME = 2.0f;

  explicit Fruit(int32_t kind = 0) : id(kind) {}

  Template vfx;                       // merge and removal effect
  Color fruitColor = Color::White();  // the effect's start colour and the aiming line's colour
  Ref<Rigidbody2D> rb;                // taken from the own object at creation
  Ref<PolygonCollider2D> coll;
  Ref<SpriteRenderer> fruitSprite;
  bool HasCollided = false;     // merging: contacts, removals and revives leave it alone
  bool isOnSpawnPoint = false;  // the held fruit on the drop point
  bool hasLanded = false;       // it has touched something since it was dropped or made

  int32_t Id() const { return id; }
  void Initialize(bool scales) { canScale = scales; }
  // Removes the fruit with its effect. A merging fruit is left alone (false).
  bool Explode();
  // From a held fruit (kinematic body, trigger shape) to one that falls and collides.
  void SwitchToNormalPhysics();
  // Dropped, not held and not merging: the body still moves by physics.
  bool HasLiveBody() const;

  void Awake() override;
  void Start() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  bool WantsUpdates() const override { return false; }

 private:
  void MergeInto(Fruit& other);
  void SpawnEffect() const;

  int32_t id;
  bool canScale = false;
};

// The drop control: a cloud above the box carries the held fruit on its drop point. While the player
// holds a finger down, the cloud glides toward it inside the box; lifting the finger drops the fruit
// once the cloud has arrived. A preview shows the next fruit and an aiming line runs down from the
// held fruit. After a lost game a rewarded video can fill the box with forty small fruits.
#pragma once

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/rendering.h"
#include "platform/ui/interface_layer.h"

class Fruit;

class InputManager : public Behaviour {
 public:
  static constexpr float ARRIVED_DISTANCE = 0.25f;  // the cloud counts as arrived this close to its target
  static constexpr float DROP_GRAVITY_SCALE = 1.5f;
  static constexpr int BULK_SPAWN_COUNT = 40;
  static constexpr float BULK_SPAWN_INTERVAL = 0.1f;

  // Scene settings.
  Ref<GameObject> cloud;
  Ref<GameObject> cloudSpawnPoint;   // the held fruit is its child
  Ref<SpriteRenderer> borderSprite;  // the box border: its bounds give the horizontal limits
  Ref<LineRenderer> lineRenderer;
  Ref<Image> nextImage;
  float borderOffsetRight = 0;
  float borderOffsetLeft = 0;
  float speed = 1;
  float inputDelay = 0.1f;

  // Run-time state.
  Ref<Fruit> currentSpawnedFruit;
  RaycastHit2D rayHit;
  Vector3 rayOrigin{0.0f};
  Vector3 mousePos{0.0f};
  int32_t nextFruitToSpawn = 0;
  float boundsMin = 0;
  float boundsMax = 0;
  float yPos = 0;
  bool canSpawn = false;
  float inputTimer = 0;
  bool canDrop = true;
  int32_t count = 0;

  void Start() override;
  void Update() override;
  // The bulk-spawn offer's button.
  void SpawnInGroupOnAd();

 private:
  void SpawnFruit();
  void Drop(Fruit& fruit);
  void UpdateLine();
  void DrawNextFruit();
  Routine SpawnInGroup();
  void SpawnRandomFruit();
  // The held fruit, only while it exists, sits on the drop point and is not merging.
  Fruit* HeldFruit() const;
};

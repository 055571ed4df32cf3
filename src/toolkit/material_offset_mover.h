// Scrolls the main texture of its renderer's material, for moving backgrounds and shimmering
// pictures. Objects carrying it are scenery the fruit-drop revive leaves alone.
#pragma once

#include "platform/core/math.h"
#include "platform/render/rendering.h"

class MaterialOffsetMover : public Behaviour {
 public:
  int materialIndexOnRenderer = 0;  // a renderer holds one material: only 0 names one
  bool moveX = false;
  bool MoveY = false;
  float speedX = 2;  // texture units per second
  float speedY = 2;
  Vector2 offset{0.0f};

  void Start() override;
  void Update() override;

 private:
  Ref<Renderer> mat;  // the renderer whose material scrolls
};

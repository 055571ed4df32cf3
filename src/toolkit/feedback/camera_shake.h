// A brief shake of the view for a big moment (a large merge, the bomb), played with the toolkit's
// shake action. It sits on the camera: the shake moves a pivot of its own below the camera, and the
// camera shows the world shifted by the pivot's offset (Camera::viewShift) without moving, so a touch
// during a shake lands where it would without one. The view comes back exactly to rest, and the
// shake's noise is its own: a shake never draws from the game's random numbers.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/rendering.h"

class CameraShake : public Behaviour {
 public:
  static constexpr float DURATION = 0.35f, SPEED = 22.0f;

  // Shakes the main camera, if it has a shake.
  static void Shake(float magnitude);
  void Play(float magnitude);
  bool isShaking() const { return shaking_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  Routine Run(float magnitude, float noiseStart);
  void Rest();
  Ref<Camera> camera_;
  Ref<GameObject> pivot_;  // what the shake action moves; at local 0 while at rest
  Coroutine running_;
  bool shaking_ = false;
  int shakes_ = 0;
};

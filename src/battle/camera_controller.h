// The camera's move to its fight position when the fight starts.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/rendering.h"

class CameraController : public Behaviour {
 public:
  Ref<Camera> mainCam;
  Ref<GameObject> playTimeCameraPos;  // the position and orientation the camera takes for the fight
  float camSetTime = 1.0f;            // seconds

  // Moves and turns the camera to playTimeCameraPos over camSetTime with the default easing.
  void SetPlaytimeCameraPos();
  bool WantsUpdates() const override { return false; }
};

// The camera's move to its fight position when the fight starts, and its framing while the fight
// lasts: it keeps that position unless a living unit would leave the picture (a knock-back can throw
// one far aside), and then backs off and slides along its own axes just enough to keep every one of
// them in, coming back to its position once they have come back.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/render/rendering.h"

class CommonView;

class CameraController : public Behaviour {
 public:
  Ref<Camera> mainCam;
  Ref<GameObject> playTimeCameraPos;  // the position and orientation the camera takes for the fight
  float camSetTime = 1.0f;            // seconds
  // The field of view the camera narrows or widens to in the same move (degrees); 0 keeps its own.
  float playTimeFieldOfView = 0;
  // The picture's rim that units are kept out of, as shares of its half width and half height (the
  // top one clear of the battle display's counters).
  float sideMargin = 0.04f, topMargin = 0.2f, bottomMargin = 0.05f;
  float returnRate = 1.5f;  // how fast the camera comes back once it may (per second)

  // Moves and turns the camera to playTimeCameraPos over camSetTime with the default easing, and
  // changes its field of view to playTimeFieldOfView with them; the framing starts once it is there.
  void SetPlaytimeCameraPos();
  // Keeps the fight framed, after everything moved in the frame.
  void LateUpdate() override;

 private:
  // A unit with the box its parts (and its health bar) fill, in its own space.
  struct Framed {
    Ref<CommonView> unit;
    Vector3 min{0.0f}, max{0.0f};
  };
  void TakeUnits();
  // The position in the camera's axes (right, up, forward) nearest to home that shows every point
  // of this frame, given the camera's view.
  Vector3 Fit(const Camera& cam, const Vector3& home) const;

  float framingFrom_ = -1;  // game time when framing starts; negative: not in a fight
  std::vector<Framed> framed_;
  std::vector<Vector3> points_;  // this frame's corners, in the camera's axes
};

// The camera's move to its fight position when the fight starts, and its framing while the fight
// lasts: it keeps that position unless a living unit would leave the picture (a knock-back can throw
// one far aside), and then backs off and slides along its own axes just enough to keep every one of
// them in, coming back to its position once they have come back.
#pragma once

#include <cmath>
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
  // Whether every living unit's column is in the picture now, within the margins.
  bool ShowsEveryUnit() const;

 private:
  // A unit with what its parts (and its health bar) fill, in its own space unscaled: a column about
  // its axis from bottom to top, of a radius that holds it however the unit turns.
  struct Framed {
    Ref<CommonView> unit;
    float bottom = 0, top = 0, radius = 0;
    // At the unit's scale they were worked out for: from its feet to the column's middle, from there
    // to each of its two kept points, and the room round them.
    float scaledFor = NAN;
    Vector3 lift{0.0f}, reach{0.0f};
    float room = 0;
  };
  // A point to keep in the picture with the room round it, in the camera's axes.
  struct Kept {
    Vector3 at;
    float radius;
  };
  void TakeUnits();
  // The position in the camera's axes (right, up, forward) nearest to home that shows every point
  // of this frame, given the camera's view.
  Vector3 Fit(const Camera& cam, const Vector3& home) const;
  // The slopes of the picture's edges in the camera's axes (sideways, up, down), with the margins,
  // and how much a radius counts against each.
  struct Edges {
    float kx, kt, kb, sx, st, sb;
  };
  Edges EdgesOf(const Camera& cam) const;

  float framingFrom_ = -1;  // game time when framing starts; negative: not in a fight
  std::vector<Framed> framed_;
  std::vector<Kept> points_;                                 // this frame's, two a unit
  Vector3 right_{1, 0, 0}, up_{0, 1, 0}, forward_{0, 0, 1};  // the fight camera's axes
};

// Fits the canvas scaler to phones and tablets: a tablet's short side is over 1500 pixels.
#pragma once

#include "platform/core/engine.h"

class CanvasScaler;

enum class GameOrientation { Landscape = 0, Portrait = 1 };

class UICanvasAdjuster : public Behaviour {
 public:
  GameOrientation gameOrientation = GameOrientation::Portrait;
  Ref<CanvasScaler> canvasScaler;
  float matchWidthHieght_Pad = 0;
  float matchWidthHieght_Phone = 1;
  void Start() override;
  bool WantsUpdates() const override { return false; }
};

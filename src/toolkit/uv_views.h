// The views of a paint-and-peel effect: the roller line, the paint object and its copies.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/rendering.h"

class UVViews : public Behaviour {
 public:
  Ref<Camera> uvCam;
  Ref<GameObject> waxRollerLine, paintObj;
  bool isStartNailCut = false;
  Ref<GameObject> parent;
  int sortNum = 0;
  void StartNailCutMechanics();
  void SetPaintObjScale(const Vector3& scale);
  // A copy of the paint object where it is, each later copy one sorting order higher.
  void PaintNow();
  bool WantsUpdates() const override { return false; }
};

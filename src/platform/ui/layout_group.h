// Layout of a widget's children: a grid of equal cells filled row by row from the top, centred, and
// a fitter that makes a widget as tall as its grid needs (a list that grows with its items).
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

class RectTransform;

class GridLayoutGroup : public Behaviour {
 public:
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing{0.0f, 0.0f};

  // As many columns as fit the widget's width (at least one).
  int ColumnCount() const;
  // The height the shown children need.
  float MinHeight() const;
  // Places the shown children: anchored at the top centre, row by row, each row centred.
  void LateUpdate() override;

 private:
  int ShownChildren() const;
};

class ContentSizeFitter : public Behaviour {
 public:
  enum class FitMode { Unconstrained, MinSize };
  FitMode verticalFit = FitMode::Unconstrained;
  // Sets the widget's height to its grid's minimum height.
  void LateUpdate() override;
};

/*
 * Chooses the scaler's width-or-height match once at start; later changes of screen size or
 * orientation are not followed. A short side of exactly 1500 takes the phone value.
 */
#include "toolkit/ui_canvas_adjuster.h"

#include "platform/core/input.h"
#include "platform/ui/canvas.h"

void UICanvasAdjuster::Start() {
  canvasScaler = GetComponent<CanvasScaler>();
  CanvasScaler* scaler = canvasScaler.get();
  if (!scaler) return;
  const int shortSide = gameOrientation == GameOrientation::Portrait ? Screen::width() : Screen::height();
  scaler->matchWidthOrHeight = shortSide > 1500 ? matchWidthHieght_Pad : matchWidthHieght_Phone;
}

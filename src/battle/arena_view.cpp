/*
 * Writes the two sky colours into the main camera, if any.
 */
#include "battle/arena_view.h"

#include "platform/render/rendering.h"

void ArenaView::Start() {
  if (Camera* cam = Camera::main()) {
    cam->backgroundColor = skyBottom;
    cam->backgroundTopColor = skyTop;
  }
}

/*
 * Each frame is built into a kept list and then drawn; a screenshot replays that list with the
 * last viewport, so Draw must have run first.
 */
#include "platform/render/frame_drawer.h"

#include "platform/core/input.h"
#include "platform/render/png_file.h"

FrameDrawer::FrameDrawer(bool es, const std::string& fontPath)
    : sprites_(atlas_), text_(atlas_, fontPath), builder_(sprites_, text_), gl_(atlas_, es) {}

void FrameDrawer::Draw(Engine& engine, const Viewport& vp, int drawableWidth, int drawableHeight) {
  vp_ = vp;
  drawableW_ = drawableWidth;
  drawableH_ = drawableHeight;
  // A viewport 960 high on a logical 1920 gives a scale of 0.5.
  builder_.Build(engine, static_cast<float>(vp.height) / static_cast<float>(Screen::height()), list_);
  lastCalls_ = gl_.Draw(list_, vp, drawableWidth, drawableHeight);
}

bool FrameDrawer::Screenshot(const std::string& path, std::string* error) {
  if (vp_.width <= 0 || vp_.height <= 0) {
    if (error) *error = "nothing was drawn yet";
    return false;
  }
  // Redrawn because the back buffer's content is undefined after a swap.
  gl_.Draw(list_, vp_, drawableW_, drawableH_);
  return WritePng(path, vp_.width, vp_.height, gl_.ReadPixels(vp_), error);
}

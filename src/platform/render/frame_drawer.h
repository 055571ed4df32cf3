// Everything that draws a frame in a GL context: the atlas with its sprites and glyphs, the draw-list
// builder and the GL renderer. Keeps the last frame's list so that a screenshot shows what was shown.
#pragma once

#include <memory>
#include <string>

#include "platform/render/draw_list_builder.h"
#include "platform/render/gl_renderer.h"

class Engine;

class FrameDrawer {
 public:
  // Needs the window's GL context current; es: the context is OpenGL ES.
  FrameDrawer(bool es, const std::string& fontPath);
  bool ok() const { return gl_.ok(); }

  void Draw(Engine& engine, const Viewport& vp, int drawableWidth, int drawableHeight);
  // Draws the last frame again and writes the viewport as a PNG.
  bool Screenshot(const std::string& path, std::string* error);
  int lastDrawCalls() const { return lastCalls_; }

 private:
  TextureAtlas atlas_;
  SpriteSheet sprites_;
  TextAtlas text_;
  DrawListBuilder builder_;
  GlRenderer gl_;
  DrawList list_;
  Viewport vp_;
  int drawableW_ = 0, drawableH_ = 0;
  int lastCalls_ = 0;
};

// Emits the flat pass's quads: sprites (stretched or nine-sliced, filled in part), text laid out in a
// rectangle, lines and points, each placed by an affine map from its own space to screen pixels and
// clipped by the masks around it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/sprite_sheet.h"
#include "platform/render/text_atlas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

struct ImageFill {
  FillMethod method = FillMethod::Horizontal;
  float amount = 1.0f;
};

class Painter2D {
 public:
  // pixelScale: device pixels per logical screen pixel, so that text is rasterised at the size shown.
  Painter2D(DrawList& list, SpriteSheet& sprites, TextAtlas& text, float pixelScale);

  // Clips what follows to a screen rectangle (within the clip already set) until PopClip.
  void PushClip(const Rect2& screen);
  void PopClip();

  // The sprite over the local rectangle, mapped to the screen by toScreen.
  void Image(const Affine2& toScreen, const Rect2& local, const Sprite& sprite, const Color& color,
             std::optional<ImageFill> fill = std::nullopt);
  // Text in the local rectangle: wrapped at spaces, shrunk until it fits, aligned, with a soft shadow.
  void Text(const Affine2& toScreen, const Rect2& local, const std::string& text, float fontSize, TextAnchor align,
            const Color& color);
  // A band of the given width (screen pixels) from a to b, coloured from ca to cb.
  void Line(const Vector2& a, const Vector2& b, float width, const Color& ca, const Color& cb);
  // A soft round point.
  void Point(const Vector2& center, float diameter, const Color& color);

 private:
  // One textured quad in local space [x0, x1] x [y0, y1] with atlas coordinates (v0 at y1, the top).
  void LocalQuad(const Affine2& m, float x0, float y0, float x1, float y1, const AtlasRegion& r, float s0, float t0,
                 float s1, float t1, const Color& c, const Rect2* localClip);
  void Emit(const Vector2 (&p)[4], const float (&u)[4], const float (&v)[4], float layer, const Color& c);
  void Emit(const Vector2 (&p)[4], const float (&u)[4], const float (&v)[4], float layer, const Color (&c)[4]);
  void RadialFill(const Affine2& m, const Rect2& local, const SpriteEntry& e, float amount, const Color& c);

  DrawList& list_;
  SpriteSheet& sprites_;
  TextAtlas& text_;
  float pixelScale_;
  std::vector<Rect2> clips_;
};

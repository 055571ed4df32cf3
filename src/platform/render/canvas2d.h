// Painting of the generated pictures: a canvas of straight colour that takes anti-aliased shapes
// given by signed distance functions (pixel units, negative inside, pixel centres, y down), and the
// distance functions the pictures are made of.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/sprite_factory.h"

class Canvas2D {
 public:
  Canvas2D(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, Color::Clear()) {}
  int w() const { return w_; }
  int h() const { return h_; }

  // Paints colour where sdf(x, y) < 0, blended over what is there.
  void Fill(const std::function<float(float, float)>& sdf, const std::function<Color(float, float)>& color);
  void Fill(const std::function<float(float, float)>& sdf, Color c) {
    Fill(sdf, [c](float, float) { return c; });
  }
  // Takes away what is painted where sdf(x, y) < 0 (holes).
  void Erase(const std::function<float(float, float)>& sdf);
  // Premultiplies once into a picture.
  Picture Done(int border = 0, float screenBorder = 0) const;

 private:
  int w_, h_;
  std::vector<Color> px_;
};

namespace Sdf {
float Circle(float x, float y, float cx, float cy, float r);
float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r);
// A thick segment from (ax, ay) to (bx, by).
float Segment(float x, float y, float ax, float ay, float bx, float by, float r);
// A triangle, for either winding.
float Triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
// A closed convex or concave polygon, for either winding.
float Polygon(float x, float y, const std::vector<Vector2>& corners);
// An ellipse (a close estimate of the distance, exact enough for edges a few pixels wide).
float Ellipse(float x, float y, float cx, float cy, float rx, float ry);
}  // namespace Sdf

// Colour helpers of the pictures.
inline Color Scale(const Color& c, float f) {
  return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}
inline Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
inline Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

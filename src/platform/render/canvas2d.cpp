/*
 * Shapes come in as signed distances, become per-pixel coverage and are blended into float colour
 * that is not premultiplied. Done turns the result into premultiplied bytes, so painting and
 * erasing come before it. The distance functions share one convention, negative inside and in
 * pixels, which the one-pixel soft edge relies on.
 */
#include "platform/render/canvas2d.h"

#include <algorithm>
#include <cmath>

namespace {
// The edge is one pixel wide: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }  // coverage of a signed distance in pixels
}  // namespace

void Canvas2D::Fill(const std::function<float(float, float)>& sdf, const std::function<Color(float, float)>& color) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float cover = Cover(sdf(fx, fy));
      if (cover <= 0) continue;
      Color c = color(fx, fy);
      c.a *= cover;
      Color& d = px_[static_cast<size_t>(y) * w_ + x];
      // Source over destination in straight colour. Red at half cover on a clear pixel gives a =
      // 0.5 and r = 0.5 / 0.5 = 1, so edges do not darken.
      const float a = c.a + d.a * (1 - c.a);
      // A fully clear result would divide by zero below.
      if (a <= 0) continue;
      d = {(c.r * c.a + d.r * d.a * (1 - c.a)) / a, (c.g * c.a + d.g * d.a * (1 - c.a)) / a,
           (c.b * c.a + d.b * d.a * (1 - c.a)) / a, a};
    }
}

void Canvas2D::Erase(const std::function<float(float, float)>& sdf) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) px_[static_cast<size_t>(y) * w_ + x].a *= 1 - Cover(sdf(x + 0.5f, y + 0.5f));
}

Picture Canvas2D::Done(int border, float screenBorder) const {
  Picture p{w_, h_, std::vector<uint8_t>(px_.size() * 4), border, screenBorder};
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < px_.size(); ++i) {
    const Color& c = px_[i];
    p.rgba[i * 4 + 0] = byte(c.r * c.a);
    p.rgba[i * 4 + 1] = byte(c.g * c.a);
    p.rgba[i * 4 + 2] = byte(c.b * c.a);
    p.rgba[i * 4 + 3] = byte(c.a);
  }
  return p;
}

namespace Sdf {
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  // Offsets from the corner of the box shrunk by r; adding the radius back as a distance rounds
  // the corners.
  const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  // The nearest point is kept between the ends, and a segment of no length becomes a circle.
  const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - dx * t, py - dy * t) - r;
}

float Triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  return Polygon(x, y, {{ax, ay}, {bx, by}, {cx, cy}});
}

float Polygon(float x, float y, const std::vector<Vector2>& v) {
  // Too few corners for an area: far outside everywhere, so nothing is painted.
  if (v.size() < 3) return 1e9f;
  float d2 = 1e18f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y, wx = x - v[i].x, wy = y - v[i].y;
    const float len2 = ex * ex + ey * ey;
    const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    const float bx = wx - ex * t, by = wy - ey * t;
    d2 = std::min(d2, bx * bx + by * by);
    // Crossings of a ray to the right tell inside from outside.
    if ((v[i].y > y) != (v[j].y > y) && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  const float d = std::sqrt(d2);
  return inside ? -d : d;
}

float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float u = (x - cx) / rx, v = (y - cy) / ry;
  const float k = std::hypot(u, v);
  // The gradient is zero at the centre, so the division below would fail.
  if (k <= 0) return -std::min(rx, ry);
  // The distance along the gradient of the implicit form: good near the edge.
  const float gx = u / rx, gy = v / ry;
  // For a circle this is exact: with both radii r it reduces to (k - 1) * r.
  return (k - 1) * k / std::hypot(gx, gy);
}
}  // namespace Sdf

/*
 * Paints the game's pieces (fruits, candies, planets, gems) in code and gives a collider polygon
 * made from the same outline, so picture and physics agree. A name is looked up in the catalogue,
 * which pairs a shape with a painter function. Dense turns the shape into a polygon, Piece stores
 * each pixel's distance to it, and the painter lays fills on the piece's canvas from back to
 * front. Painters describe their marks as signed distances, negative inside, so a part is hidden
 * simply by filling another over it later. Outline follows the same shape without painting and
 * thins a curved one to a few corners. An unknown name becomes a plain disc on both paths.
 */
#include "platform/render/fruit_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/render/canvas2d.h"

namespace {
constexpr float PI = 3.14159265f;
// The outline sits a little inside the picture's square, so that its soft edge is never cut.
constexpr float DRAW_SCALE = 0.97f;
// The samples of a blob lie 3 degrees of the ellipse's parameter apart, so a shape of two blobs
// reaches Hull with 240 points.
constexpr int DENSE = 120;  // points of a curved outline as drawn

// ---------------------------------------------------------------------------------------------
// Outlines

// A rounded blob: an ellipse (or a squarer superellipse, exponent 2 being the ellipse, separately
// for its upper and lower half), narrowed towards its top by taper (towards its bottom when
// negative), turned by `turn` radians and centred at (cx, cy).
struct Blob {
  // The catalogue fills these by position, so their order matters. Taper widens one end as much as
  // it narrows the other: with 0.34 a point near the top keeps about 66% of its width and one near
  // the bottom gets about 134%.
  float a = 1, b = 1, cx = 0, cy = 0, taper = 0, nTop = 2, nBottom = 2, turn = 0;
};

// A piece's outline: the convex hull of its blobs, or the corners of a cut.
struct Shape {
  // The catalogue fills one of the two lists and leaves the other empty. Dense and Outline test
  // the cut first, so a cut would win over blobs.
  std::vector<Blob> blobs;
  std::vector<Vector2> cut;
};

// std::pow gives NaN for a negative base with a fractional exponent, so the power is taken of the
// magnitude and the sign is put back afterwards.
float SignedPow(float v, float e) { return std::copysign(std::pow(std::fabs(v), e), v); }

// Appends to out instead of clearing it, which lets Dense gather several blobs in one list before
// taking their hull.
void Sample(const Blob& b, int n, std::vector<Vector2>& out) {
  const float cr = std::cos(b.turn), sr = std::sin(b.turn);
  for (int i = 0; i < n; ++i) {
    const float t = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
    const float c = std::cos(t), s = std::sin(t);
    // Exponent 2 gives e = 1, the true ellipse; exponent 7 gives e = 0.29, which pushes sine and
    // cosine towards 1 and fills the corners. The two halves may differ because both reach x = a
    // or -a where y is 0.
    const float e = 2.0f / (s >= 0 ? b.nTop : b.nBottom);
    float x = b.a * SignedPow(c, e);
    const float y = b.b * SignedPow(s, e);
    // The width is scaled by the height within the blob before the turn below, so the taper
    // follows the blob's own axis. Dividing by b.b means a blob must not have zero height.
    x *= 1 - b.taper * (y / b.b);
    out.push_back({b.cx + x * cr - y * sr, b.cy + x * sr + y * cr});
  }
}

// Positive when b lies to the left of the line from o to a, that is when o, a, b turn
// counter-clockwise; zero when the three are in line.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise, without points on its edges (Andrew's monotone chain).
std::vector<Vector2> Hull(std::vector<Vector2> p) {
  // Both chains below rely on this order from left to right, with ties broken by height. The list
  // is taken by value, so sorting leaves the caller's points alone.
  std::sort(p.begin(), p.end(),
            [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  // Twice the input is room enough for both chains together with the repeated first point.
  std::vector<Vector2> h(p.size() * 2);
  size_t k = 0;
  // The lower chain, left to right. A point is dropped when the next one shows that it makes a
  // right turn or none; the small tolerance also removes duplicates and nearly straight corners.
  for (const Vector2& q : p) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], q) <= 1e-7f) --k;
    h[k++] = q;
  }
  // The upper chain, right to left. It starts at the last point but one, since the last already
  // ends the lower chain, and `lower` stops the popping from eating into that chain.
  for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(h[k - 2], h[k - 1], p[i]) <= 1e-7f) --k;
    h[k++] = p[i];
  }
  // The way back ends on the leftmost point, which is already h[0], so the final entry is cut off.
  h.resize(k - 1);
  return h;
}

// The shoelace sum: positive for a counter-clockwise polygon, negative for a clockwise one, 0 for
// an empty list. Index j trails i and starts at the last point, so the closing edge counts too.
// The unit square sums to 2 and returns 1.
float Area(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
  return a * 0.5f;
}

Vector2 Centroid(const std::vector<Vector2>& p) {
  Vector2 c(0.0f);
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    const float f = p[j].x * p[i].y - p[i].x * p[j].y;
    c += (p[j] + p[i]) * f;
    a += f;
  }
  // Here a is twice the area, so 3 * a is the usual six areas. The sign cancels out, so either
  // winding works; a sliver with almost no area gives the origin instead of a division by nearly
  // zero.
  return std::fabs(a) > 1e-9f ? c / (3 * a) : Vector2(0.0f);
}

// A cut is returned corner by corner, while blobs are sampled and wrapped in one hull. The hull
// bridges the gap between separate blobs, such as the pineapple's body and crown.
std::vector<Vector2> Dense(const Shape& s) {
  if (!s.cut.empty()) return s.cut;
  std::vector<Vector2> pts;
  for (const Blob& b : s.blobs) Sample(b, DENSE, pts);
  return Hull(std::move(pts));
}

// `corners` points along the drawn outline at equal steps of its length, from its point furthest
// right, pushed out about the centre so that they enclose as much as the drawn outline does: the
// collider then errs as much outside the picture as inside it.
std::vector<Vector2> Resample(const std::vector<Vector2>& dense, int corners) {
  const size_t n = dense.size();
  // Among points equally far right, the one closest to the horizontal axis wins, so a shape with
  // an upright right side starts near the middle of that side.
  size_t start = 0;
  for (size_t i = 1; i < n; ++i)
    if (dense[i].x > dense[start].x + 1e-6f ||
        (std::fabs(dense[i].x - dense[start].x) <= 1e-6f && std::fabs(dense[i].y) < std::fabs(dense[start].y)))
      start = i;
  float perimeter = 0;
  for (size_t i = 0; i < n; ++i) perimeter += glm::length(dense[(i + 1) % n] - dense[i]);
  std::vector<Vector2> out;
  // The length from the start to the beginning of the current edge. It is kept from one corner to
  // the next, so the outline is walked once and several corners may land on the same long edge.
  float walked = 0;
  size_t edge = start;
  float along = 0;  // length walked into the current edge
  for (int k = 0; k < corners; ++k) {
    // Corner k lies k / corners of the way round; with 8 corners the steps are an eighth of the
    // perimeter and the last target is 7/8, so the start is not repeated.
    const float target = perimeter * static_cast<float>(k) / static_cast<float>(corners);
    for (;;) {
      // edge runs on past n and is wrapped by the remainder, because the walk usually starts in
      // the middle of the list.
      const Vector2 a = dense[edge % n], b = dense[(edge + 1) % n];
      const float len = glm::length(b - a);
      if (walked + len - along >= target || len <= 0) {
        const float t = len > 0 ? (along + target - walked) / len : 0;
        out.push_back(a + (b - a) * std::clamp(t, 0.0f, 1.0f));
        break;
      }
      walked += len - along;
      along = 0;
      ++edge;
    }
  }
  const Vector2 c = Centroid(dense);
  // Areas grow with the square of the scale, hence the root. A unit circle thinned to 8 corners
  // has area 2.83 against 3.14, so its corners move out to about 1.054. The lower bound avoids a
  // division by zero.
  const float grow = std::sqrt(std::fabs(Area(dense)) / std::max(std::fabs(Area(out)), 1e-9f));
  for (Vector2& p : out) p = c + (p - c) * grow;
  // The hull can drop corners that ended up in line, so fewer than `corners` may come back, and
  // the list then begins at the leftmost point.
  return Hull(out);
}

// The first corner sits at angle phase and the rest follow counter-clockwise. A phase of PI / 2
// puts a corner at the top; PI / 8 with eight sides gives a flat top and upright sides.
std::vector<Vector2> Regular(int sides, float radius, float phase = 0) {
  std::vector<Vector2> p;
  for (int i = 0; i < sides; ++i) {
    const float t = phase + 2 * PI * static_cast<float>(i) / static_cast<float>(sides);
    p.push_back({std::cos(t) * radius, std::sin(t) * radius});
  }
  return p;
}

// A polygon with its corners cut off by `cut` along each side (cushion and emerald cuts).
std::vector<Vector2> Chamfered(float hw, float hh, float cut) {
  return {{hw, -hh + cut}, {hw, hh - cut},   {hw - cut, hh},   {-hw + cut, hh},
          {-hw, hh - cut}, {-hw, -hh + cut}, {-hw + cut, -hh}, {hw - cut, -hh}};
}

// ---------------------------------------------------------------------------------------------
// Painting in the piece's own units: u to the right, v up, the outline within -1..1.

const Color LEAF{0.32f, 0.64f, 0.22f}, LEAF_DARK{0.16f, 0.40f, 0.12f}, STEM{0.40f, 0.26f, 0.13f};
const Color WHITE{1, 1, 1, 1};

// Gives the point in axes turned counter-clockwise by angle. Measuring an upright shape at the
// turned point therefore draws that shape leaning by angle, which is how the gleams, leaves,
// sprinkles and Saturn's ring are tilted.
Vector2 Turn(float u, float v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {u * c + v * s, -u * s + v * c};
}

// The drawing surface of one piece. It converts between piece units and pixels, keeps the distance
// of each pixel to the outline, and offers fills that stay inside it. Painters work in piece
// units, which keeps their numbers independent of the picture's size.
class Piece {
 public:
  using Field = std::function<float(float, float)>;
  using Paint = std::function<Color(float, float)>;

  Piece(int size, std::vector<Vector2> outline, const Color& colour)
      : S(size),
        tint(colour),
        outline_(std::move(outline)),
        canvas_(size, size),
        body_(static_cast<size_t>(size) * size) {
    // Measured once here because the polygon test walks the outline's edges for each pixel, while
    // painters ask for Body many times over. It must read outline_, as the parameter has been
    // moved from by now.
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x)
        body_[static_cast<size_t>(y) * S + x] = Sdf::Polygon(U(x + 0.5f), V(y + 0.5f), outline_);
  }

  const int S;
  const Color tint;
  // The inverse of the toPixels factor used in Fill: at S = 256 one pixel is about 0.0081 units.
  float pixel() const { return 2.0f / (static_cast<float>(S) * DRAW_SCALE); }  // one pixel in piece units
  // Pixel 0 maps to about -1.031 and pixel S to 1.031, which leaves the margin around an outline
  // reaching from -1 to 1.
  float U(float px) const { return (px / static_cast<float>(S) * 2 - 1) / DRAW_SCALE; }
  // Picture rows run downwards and v runs upwards, hence the opposite sign to U.
  float V(float py) const { return (1 - py / static_cast<float>(S) * 2) / DRAW_SCALE; }
  // Signed distance to the outline (negative inside).
  float Body(float u, float v) const {
    // Reads the nearest stored pixel, undoing U and V. The clamp matters for callers that ask
    // beside the picture, as Shine does with its shifted copy; they get the value at the border.
    const int x = std::clamp(static_cast<int>((u * DRAW_SCALE + 1) * 0.5f * static_cast<float>(S)), 0, S - 1);
    const int y = std::clamp(static_cast<int>((1 - v * DRAW_SCALE) * 0.5f * static_cast<float>(S)), 0, S - 1);
    return body_[static_cast<size_t>(y) * S + x];
  }
  const std::vector<Vector2>& outline() const { return outline_; }

  void Fill(const Field& sdf, const Paint& paint) {
    // The canvas works in pixels, so the distance must be scaled with the coordinates or the soft
    // edge would have the wrong width. At S = 256 the factor is 124.16.
    const float toPixels = static_cast<float>(S) * 0.5f * DRAW_SCALE;
    // The lambdas hold references to locals and parameters, so the canvas must have finished with
    // them when its Fill returns.
    canvas_.Fill([&](float x, float y) { return sdf(U(x), V(y)) * toPixels; },
                 [&](float x, float y) { return paint(U(x), V(y)); });
  }
  void Fill(const Field& sdf, const Color& c) {
    Fill(sdf, [c](float, float) { return c; });
  }
  // The same, kept within the outline's rim.
  void Inside(const Field& sdf, const Paint& paint) {
    // The larger of two distances is the overlap of two shapes. Adding the rim to Body shrinks the
    // outline by 0.8 of the standard stroke, so decorations leave most of the dark edge visible.
    const float rim = Stroke() * 0.8f;
    Fill([&](float u, float v) { return std::max(sdf(u, v), Body(u, v) + rim); }, paint);
  }
  // Takes paint away where sdf is negative. Anything filled afterwards covers the gap again, so it
  // belongs after the layers it is to pierce.
  void Erase(const Field& sdf) {
    const float toPixels = static_cast<float>(S) * 0.5f * DRAW_SCALE;
    canvas_.Erase([&](float x, float y) { return sdf(U(x), V(y)) * toPixels; });
  }
  void Inside(const Field& sdf, const Color& c) {
    Inside(sdf, [c](float, float) { return c; });
  }
  // The outline filled with a rim of `edge` colour around the paint.
  void Outlined(const Color& edge, float stroke, const Paint& paint) {
    // The whole outline is painted in the edge colour first, then the paint goes over it, drawn in
    // by `stroke`; the band left uncovered is the rim.
    Fill([this](float u, float v) { return Body(u, v); }, edge);
    Fill([this, stroke](float u, float v) { return Body(u, v) + stroke; }, paint);
  }
  // A line width in piece units that never falls below 2.2 pixels. At S = 256 the default 0.045
  // holds; at S = 64 a pixel is 0.032 units, so the result rises to 0.071 and thin lines do not
  // vanish.
  float Stroke(float share = 0.045f) const { return std::max(share, 2.2f * pixel()); }

  Picture Done() const { return canvas_.Done(); }

 private:
  // Declared before body_, which the constructor fills from it. Faceted relies on it being convex
  // and counter-clockwise.
  std::vector<Vector2> outline_;
  Canvas2D canvas_;
  // Distances in piece units, row by row from the top of the picture, S values to a row.
  std::vector<float> body_;
};

// Matte skin lit from the upper left, darker towards its rim.
Color Matte(const Color& base, const Piece& p, float u, float v, float lx = -0.35f, float ly = 0.42f) {
  // The light falls off evenly from (lx, ly) and is gone 1.61 units away, taking the brightness
  // from 1.14 down to 0.74 of the base colour.
  const float light = std::clamp(1.0f - std::hypot(u - lx, v - ly) * 0.62f, 0.0f, 1.0f);
  Color c = Mix(Scale(base, 0.74f), Scale(base, 1.14f), light);
  // 1 at the outline and 0 from 0.22 units inward. Squaring it below keeps the shade close to the
  // edge: halfway in, at 0.11, only about 14% of the dark tone is mixed in.
  const float rim = std::clamp(1.0f + p.Body(u, v) / 0.22f, 0.0f, 1.0f);
  return Mix(c, Scale(base, 0.62f), rim * rim * 0.55f);
}

// A soft white gleam on the upper left.
void Gleam(Piece& p, float u, float v, float rx, float ry, float alpha, float angle = 0.6f) {
  p.Inside(
      [=](float x, float y) {
        const Vector2 q = Turn(x - u, y - v, angle);
        return Sdf::Ellipse(q.x, q.y, 0, 0, rx, ry);
      },
      [=](float x, float y) {
        const Vector2 q = Turn(x - u, y - v, angle);
        // d is 1 on the ellipse's edge. The gleam has full alpha up to d = 0.3 and 30% of it at
        // the edge. Both radii must be above zero.
        const float d = std::hypot(q.x / rx, q.y / ry);
        return Color(1, 1, 1, alpha * std::clamp(1.3f - d, 0.0f, 1.0f));
      });
}

// A leaf from its base towards its tip, with a darker middle vein.
void Leaf(Piece& p, Vector2 base, Vector2 tip, float width, const Color& c = LEAF) {
  const Vector2 mid = (base + tip) * 0.5f, d = tip - base;
  // len is half the leaf's length, and width is likewise half its thickness at the middle.
  const float len = glm::length(d) * 0.5f, angle = std::atan2(d.y, d.x);
  auto lens = [=](float u, float v) {
    // With this radius each circle passes through both tips and bulges to `width` at the middle.
    // For len = 0.3 and width = 0.12 it is 0.1044 / 0.24 = 0.435. A width of zero would divide by
    // zero.
    const Vector2 q = Turn(u - mid.x, v - mid.y, angle);
    // Two arcs meet at both ends: a pointed leaf.
    const float r = (len * len + width * width) / (2 * width);
    return std::max(Sdf::Circle(q.x, q.y, 0, width - r, r), Sdf::Circle(q.x, q.y, 0, r - width, r));
  };
  const float stroke = p.Stroke(0.03f);
  // Dark edge, shaded blade, then vein. These are plain fills and not Inside, because leaves have
  // to reach beyond the outline.
  p.Fill(lens, Scale(c, 0.55f));
  p.Fill([=](float u, float v) { return lens(u, v) + stroke; },
         [=](float u, float v) {
           const Vector2 q = Turn(u - mid.x, v - mid.y, angle);
           return Mix(Scale(c, 1.15f), Scale(c, 0.85f), 0.5f + q.y / (2 * width));
         });
  p.Fill(
      [=](float u, float v) {
        // The vein runs from the base to 85% of the way to the tip (the middle plus 0.35 of the
        // length). The larger distance with the lens keeps it from sticking out where the leaf
        // narrows.
        return std::max(Sdf::Segment(u, v, base.x, base.y, mid.x + d.x * 0.35f, mid.y + d.y * 0.35f, stroke * 0.5f),
                        lens(u, v));
      },
      Scale(c, 0.6f));
}

void Stem(Piece& p, Vector2 a, Vector2 b, float width, const Color& c = STEM) {
  // A dark capsule with a thinner one over it makes the edge. It may reach beyond the outline,
  // like a leaf.
  p.Fill([=](float u, float v) { return Sdf::Segment(u, v, a.x, a.y, b.x, b.y, width); }, Scale(c, 0.65f));
  p.Fill([=, s = p.Stroke(0.02f)](float u, float v) { return Sdf::Segment(u, v, a.x, a.y, b.x, b.y, width - s); }, c);
}

// Repeats: the distance to the nearest point of a staggered grid (seeds, sprinkles, craters), with
// the cell it belongs to.
struct Cell {
  float du, dv;  // from the cell's point
  int i, j;
};
// Odd rows are moved by half a step. For Grid(0.3, 0.3, 0.24) the row is j = 1, the shift 0.12 and
// i = 0, giving du = 0.06 and dv = -0.06. Just the point of the cell itself is looked at, so a
// mark wider than half a step would be cut off at the cell's border.
Cell Grid(float u, float v, float step) {
  const int j = static_cast<int>(std::floor(v / step));
  const float shift = (j & 1) ? step * 0.5f : 0.0f;
  const int i = static_cast<int>(std::floor((u - shift) / step));
  return {u - (static_cast<float>(i) + 0.5f) * step - shift, v - (static_cast<float>(j) + 0.5f) * step, i, j};
}
// Gives the same number from 0 to 1 for the same cell and salt, so a picture comes out alike each
// time and a field and its paint agree about a cell. Another salt makes an independent choice. The
// result can be exactly 1, which matters when it picks an array index.
float Hash(int i, int j, int salt = 0) {
  uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ static_cast<uint32_t>(j + salt * 7919) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}
float Noise(float u, float v, float z = 0) { return Mathf::PerlinNoise({u, v, z}); }

// ---------------------------------------------------------------------------------------------
// Fruits: natural shapes, matte skins with a soft gleam, stems and leaves.

void Cherry(Piece& p) {
  const Color t = p.tint;
  // Drawn before the body, so the fruit covers the stem's lower end; the dimple, gleam and leaf
  // come after it.
  Stem(p, {0.02f, 0.45f}, {0.24f, 0.95f}, 0.06f, Color(0.35f, 0.45f, 0.15f));
  p.Outlined(Scale(t, 0.42f), p.Stroke(), [&](float u, float v) { return Matte(t, p, u, v, -0.3f, 0.15f); });
  // The dimple where the stem goes in.
  p.Inside([](float u, float v) { return Sdf::Ellipse(u, v, 0.03f, 0.54f, 0.18f, 0.08f); },
           WithAlpha(Scale(t, 0.45f), 0.6f));
  Gleam(p, -0.38f, 0.1f, 0.22f, 0.12f, 0.75f);
  Leaf(p, {0.22f, 0.9f}, {0.68f, 0.74f}, 0.12f);
}

void Strawberry(Piece& p) {
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.45f), p.Stroke(), [&](float u, float v) { return Matte(t, p, u, v, -0.3f, 0.3f); });
  // Seeds in rows, each a small yellow tear in a darker dent.
  const float step = 0.24f;
  // grow widens the same tear on each side, so the dents and the seeds share their centres. At
  // 0.072 the larger half height still fits the half cell of 0.12.
  auto seed = [&](float u, float v, float grow) {
    const Cell c = Grid(u, v + 0.05f, step);
    return Sdf::Ellipse(c.du, c.dv, 0, 0, 0.032f + grow, 0.05f + grow);
  };
  // The extra Body term stops the dents 0.09 short of the outline, and the seeds 0.1 short, so
  // neither touches the rim.
  p.Inside([&](float u, float v) { return std::max(seed(u, v, 0.022f), p.Body(u, v) + 0.09f); },
           WithAlpha(Scale(t, 0.55f), 0.8f));
  p.Inside([&](float u, float v) { return std::max(seed(u, v, 0), p.Body(u, v) + 0.1f); }, Color(1.0f, 0.9f, 0.45f));
  Gleam(p, -0.4f, 0.25f, 0.2f, 0.1f, 0.45f);
  // The green crown: pointed leaves around the top.
  for (Vector2 tip : {Vector2(-0.62f, 0.44f), Vector2(0.62f, 0.44f), Vector2(-0.3f, 0.42f), Vector2(0.3f, 0.42f),
                      Vector2(0.0f, 0.4f)})
    Leaf(p, {tip.x * 0.15f, 0.68f}, tip, 0.11f);
  // Comes after the crown so that the stem stands in front of the leaves.
  Stem(p, {0, 0.66f}, {0.06f, 0.93f}, 0.05f, LEAF_DARK);
}

void Grape(Piece& p) {
  const Color t = p.tint;
  // Berries of the bunch in rows narrowing downwards, over a dark shadow that fills the outline.
  p.Outlined(Scale(t, 0.35f), p.Stroke(), [t](float, float) { return Scale(t, 0.45f); });
  struct Berry {
    float u, v, r;
  };
  std::vector<Berry> berries;
  const int rows[] = {4, 3, 3, 2, 1};
  const float r = 0.2f;
  for (int row = 0; row < 5; ++row)
    for (int i = 0; i < rows[row]; ++i)
      berries.push_back({(static_cast<float>(i) - (static_cast<float>(rows[row]) - 1) * 0.5f) * r * 1.95f,
                         0.42f - static_cast<float>(row) * r * 1.7f, r * (row == 0 ? 0.98f : 1.02f)});
  for (const Berry& b : berries) {
    auto disc = [b](float u, float v) { return Sdf::Circle(u, v, b.u, b.v, b.r); };
    // Inside clips the berries, which matters for the lowest one: its centre is at v = -0.94,
    // close to the bottom of the outline.
    p.Inside(disc, Scale(t, 0.4f));
    p.Inside([&](float u, float v) { return disc(u, v) + p.Stroke(0.03f); },
             [&](float u, float v) {
               const float l =
                   std::clamp(1.0f - std::hypot(u - b.u + b.r * 0.4f, v - b.v - b.r * 0.4f) / (b.r * 1.6f), 0.0f, 1.0f);
               return Mix(Scale(t, 0.8f), Scale(t, 1.35f), l);
             });
    Gleam(p, b.u - b.r * 0.4f, b.v + b.r * 0.38f, b.r * 0.3f, b.r * 0.16f, 0.7f);
  }
  Stem(p, {0.0f, 0.6f}, {0.1f, 0.95f}, 0.05f, Color(0.45f, 0.5f, 0.2f));
  Leaf(p, {0.08f, 0.78f}, {0.7f, 0.88f}, 0.14f);
}

void Tangerine(Piece& p) {
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.5f), p.Stroke(), [&](float u, float v) {
    // A pitted peel: tiny pores in a staggered grid.
    const Cell c = Grid(u, v, 0.13f);
    // The pore is deepest at the grid point and gone 0.03 away; it takes at most 10% off the
    // brightness.
    const float pore = std::clamp(1.0f - std::hypot(c.du, c.dv) / 0.03f, 0.0f, 1.0f);
    return Scale(Matte(t, p, u, v), 1.0f - 0.1f * pore);
  });
  Gleam(p, -0.38f, 0.38f, 0.24f, 0.12f, 0.45f);
  Stem(p, {0.0f, 0.74f}, {0.02f, 0.92f}, 0.06f, Color(0.35f, 0.42f, 0.15f));
  Leaf(p, {0.03f, 0.86f}, {0.6f, 1.0f}, 0.15f);
  Leaf(p, {-0.03f, 0.84f}, {-0.42f, 1.0f}, 0.1f, Scale(LEAF, 0.9f));
}

void Orange(Piece& p) {
  // Cut in half: peel, white pith, juicy segments with white walls.
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.5f), p.Stroke(), [&](float u, float v) { return Matte(t, p, u, v); });
  // The pith starts 0.13 in from the edge and the segments 0.18 in, which leaves a white ring 0.05
  // wide between peel and flesh.
  p.Fill([&](float u, float v) { return p.Body(u, v) + 0.13f; }, Color(1.0f, 0.96f, 0.86f));
  const int segments = 10;
  p.Fill([&](float u, float v) { return p.Body(u, v) + 0.18f; },
         [&](float u, float v) {
           // Adding PI makes the angle run from 0 to a full turn, since std::fmod of a negative
           // number would be negative and break the segment fraction.
           const float a = std::atan2(v, u) + PI;
           const float seg = std::fmod(a, 2 * PI / segments) / (2 * PI / segments);
           // Turns the fraction of a segment into an arc length, so the walls keep the same width
           // at any radius. Closer than about 0.057 to the middle this makes everything wall,
           // which the core disc of 0.09 covers.
           const float wall = std::min(seg, 1 - seg) * std::hypot(u, v) * 2 * PI / segments;
           const float juice = std::clamp(std::hypot(u, v) * 1.2f, 0.0f, 1.0f);
           Color c = Mix(Scale(t, 1.2f), Scale(t, 0.95f), juice);
           if (wall < 0.018f) c = Color(1.0f, 0.95f, 0.82f);
           // Glints of juice.
           const Cell g = Grid(u * 1.3f, v, 0.16f);
           if (Hash(g.i, g.j) > 0.75f && std::hypot(g.du, g.dv) < 0.022f) c = Mix(c, WHITE, 0.7f);
           return c;
         });
  p.Fill([](float u, float v) { return Sdf::Circle(u, v, 0, 0, 0.09f); }, Color(1.0f, 0.95f, 0.84f));
}

void Apple(Piece& p) {
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.42f), p.Stroke(), [&](float u, float v) {
    Color c = Matte(t, p, u, v);
    // Faint lighter streaks from the top.
    const float streak = 0.5f + 0.5f * std::sin(std::atan2(u, v - 0.9f) * 38.0f + Noise(u * 3, v * 3) * 4);
    return Mix(c, Scale(t, 1.25f), streak * 0.12f);
  });
  // The hollow at the top, where the stem sits.
  p.Inside([](float u, float v) { return Sdf::Ellipse(u, v, 0.0f, 0.72f, 0.3f, 0.13f); },
           [&](float u, float v) {
             // The shade is strongest in the middle, with an alpha of 0.75, and falls to 0.2 at
             // the ellipse's edge.
             return WithAlpha(Scale(t, 0.45f),
                              0.55f * std::clamp(1.0f - std::hypot(u / 0.3f, (v - 0.72f) / 0.13f), 0.0f, 1.0f) + 0.2f);
           });
  Gleam(p, -0.45f, 0.3f, 0.22f, 0.12f, 0.55f);
  Stem(p, {0.0f, 0.68f}, {0.1f, 1.0f}, 0.055f);
  Leaf(p, {0.1f, 0.86f}, {0.62f, 0.98f}, 0.15f);
}

void Pear(Piece& p) {
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.5f), p.Stroke(), [&](float u, float v) {
    Color c = Matte(t, p, u, v, -0.3f, 0.0f);
    // A rosy cheek and brown freckles.
    c = Mix(c, Color(0.95f, 0.55f, 0.3f), 0.3f * std::clamp(1.0f - std::hypot(u - 0.35f, v + 0.3f) / 0.5f, 0.0f, 1.0f));
    const Cell f = Grid(u, v, 0.17f);
    // Salt 3 leaves somewhat under half of the cells with a freckle, set slightly to the right of
    // the cell's centre.
    if (Hash(f.i, f.j, 3) > 0.55f && std::hypot(f.du - 0.03f, f.dv) < 0.017f)
      c = Mix(c, Color(0.5f, 0.35f, 0.15f), 0.6f);
    return c;
  });
  Gleam(p, -0.35f, -0.05f, 0.22f, 0.12f, 0.45f, 1.0f);
  Stem(p, {0.0f, 0.78f}, {-0.08f, 1.0f}, 0.05f);
  Leaf(p, {-0.04f, 0.92f}, {0.45f, 1.0f}, 0.1f);
}

void Peach(Piece& p) {
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.55f), p.Stroke(), [&](float u, float v) {
    Color c = Matte(t, p, u, v);
    // A red blush over one side, soft as the fuzz.
    const float blush = std::clamp(1.0f - std::hypot(u - 0.35f, v + 0.05f) / 0.85f, 0.0f, 1.0f);
    return Mix(c, Color(0.93f, 0.35f, 0.35f), blush * 0.5f);
  });
  // The crease from top to bottom.
  p.Inside(
      [](float u, float v) {
        // A band 0.04 wide along a large circle that crosses u = 0.12 near the middle. The two
        // added terms raise the distance beyond v = 0.78 and below v = -0.5, which ends the band
        // shortly after those heights.
        return std::fabs(Sdf::Circle(u, v, -1.5f, 0.1f, 1.62f)) - 0.02f + std::max(0.0f, v - 0.78f) +
               std::max(0.0f, -v - 0.5f);
      },
      [&](float, float v) {
        return WithAlpha(Scale(t, 0.5f), 0.55f * std::clamp(1.0f - std::fabs(v - 0.2f) / 0.9f, 0.0f, 1.0f));
      });
  Gleam(p, -0.45f, 0.35f, 0.18f, 0.1f, 0.35f);
  Leaf(p, {0.08f, 0.86f}, {0.5f, 1.0f}, 0.13f);
}

void Pineapple(Piece& p) {
  const Color t = p.tint;
  // The body: diamond scales in two families of diagonal grooves, each scale lit on its upper side.
  auto body = [](float u, float v) { return Sdf::Ellipse(u, v, 0, -0.32f, 0.66f, 0.66f); };
  p.Fill(body, Scale(t, 0.45f));
  p.Fill([&](float u, float v) { return body(u, v) + p.Stroke(); },
         [&](float u, float v) {
           const float s = 0.24f;
           // Two diagonal axes; their whole parts number the scales and their fractions place the
           // point within one. Near 0 or 1 lies a groove, at 0.5 in both the scale's middle with
           // its brown dot.
           const float a = (u + v) / s, b = (v - u) / s;
           const float fa = a - std::floor(a), fb = b - std::floor(b);
           const float groove = std::min({fa, 1 - fa, fb, 1 - fb});
           Color c = Matte(t, p, u, v, -0.3f, -0.1f);
           c = Mix(c, Scale(t, 1.2f), std::clamp((fa + fb) * 0.5f - 0.4f, 0.0f, 1.0f) * 0.35f);
           if (groove < 0.07f) c = Scale(t, 0.62f);
           if (std::hypot(fa - 0.5f, fb - 0.5f) < 0.09f) c = Color(0.62f, 0.42f, 0.12f);
           return c;
         });
  Gleam(p, -0.3f, -0.2f, 0.12f, 0.26f, 0.3f, 0.2f);
  // The crown: stiff pointed leaves fanned up from the top of the body.
  for (float a : {-1.05f, 1.05f, -0.7f, 0.7f, -0.35f, 0.35f, 0.0f}) {
    // a is the angle from upright. The middle leaf is longest and ends at v = 0.96, the top of the
    // crown's blob; at 1.05 the tip is at about (0.33, 0.49). The outer leaves come first in the
    // list, so the middle one lies on top.
    const float len = 0.7f - std::fabs(a) * 0.22f;
    const Vector2 tip{std::sin(a) * len * 0.8f, 0.26f + std::cos(a) * len};
    Leaf(p, {std::sin(a) * 0.12f, 0.2f}, tip, 0.1f,
         std::fabs(a) > 0.5f   ? Scale(LEAF, 0.82f)
         : std::fabs(a) > 0.2f ? Scale(LEAF, 0.92f)
                               : LEAF);
  }
}

void Melon(Piece& p) {
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.5f), p.Stroke(), [&](float u, float v) {
    Color c = Matte(t, p, u, v);
    // A raised net over the skin, and ribs from top to bottom.
    const float n1 = std::fabs(std::sin((u * 7.0f + Noise(u * 2.5f, v * 2.5f) * 3.0f)));
    const float n2 = std::fabs(std::sin((v * 7.0f + Noise(u * 2.5f + 9, v * 2.5f) * 3.0f)));
    const float net = std::min(n1, n2);
    if (net < 0.14f) c = Mix(c, Color(0.92f, 0.9f, 0.72f), 0.75f);
    // Dividing u by the half width at this height and taking the arc sine gives a longitude, so
    // the ribs crowd towards the sides as on a ball. The lower bound and the clamp keep the root
    // and arc sine valid near the poles.
    const float rib =
        std::fabs(std::sin(std::asin(std::clamp(u / std::sqrt(std::max(0.05f, 1 - v * v)), -1.0f, 1.0f)) * 4.0f));
    return Mix(c, Scale(t, 0.75f), (1 - rib) * 0.25f);
  });
  Gleam(p, -0.4f, 0.4f, 0.26f, 0.13f, 0.35f);
  Stem(p, {0.0f, 0.86f}, {0.06f, 1.0f}, 0.06f, Color(0.45f, 0.5f, 0.25f));
}

void Watermelon(Piece& p) {
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.4f), p.Stroke(), [&](float u, float v) {
    Color c = Matte(Mix(t, Color(0.55f, 0.82f, 0.4f), 0.35f), p, u, v);
    // Dark jagged stripes that follow the round of the rind.
    const float lon = std::asin(std::clamp(u / std::sqrt(std::max(0.04f, 1 - v * v * 0.8f)), -1.0f, 1.0f));
    const float wave = std::sin(v * 14.0f) * 0.06f + (Noise(u * 4, v * 6) - 0.5f) * 0.12f;
    const float stripe = std::fabs(std::sin((lon + wave) * 3.5f));
    // Shaded by Matte again, so light and rim run across the stripes as they do across the pale
    // rind.
    if (stripe > 0.55f) c = Matte(Scale(t, 0.55f), p, u, v);
    return c;
  });
  Gleam(p, -0.42f, 0.42f, 0.28f, 0.14f, 0.4f);
  Stem(p, {0.0f, 0.88f}, {0.04f, 1.0f}, 0.05f, Color(0.4f, 0.45f, 0.2f));
}

// ---------------------------------------------------------------------------------------------
// Candies: hard, glossy sweets with a bright gloss band, sugar and sprinkles, in bold outlines.

// Glossy sugar: saturated, with a white band of reflection and a light from below.
Color Gloss(const Color& base, const Piece& p, float u, float v) {
  const float light = std::clamp(1.0f - std::hypot(u + 0.3f, v - 0.45f) * 0.7f, 0.0f, 1.0f);
  Color c = Mix(Scale(base, 0.8f), Scale(base, 1.2f), light);
  // 1 at the outline and 0 from 0.16 units inward; at most 45% of the rim tone is mixed in,
  // lighter below the middle and darker above it.
  const float rim = std::clamp(1.0f + p.Body(u, v) / 0.16f, 0.0f, 1.0f);
  // Light bounced up from the ground at the bottom rim.
  return Mix(c, v < 0 ? Mix(base, WHITE, 0.35f) : Scale(base, 0.7f), rim * 0.45f);
}

void CandyBody(Piece& p, const Color& base) {
  p.Outlined(Scale(base, 0.35f), p.Stroke(0.055f), [&](float u, float v) { return Gloss(base, p, u, v); });
}

void Shine(Piece& p) {
  // A crescent of reflected window light along the upper left of the outline.
  p.Inside([&](float u, float v) { return std::max(p.Body(u, v) + 0.1f, -(p.Body(u - 0.07f, v + 0.09f) + 0.1f)); },
           [](float u, float v) { return Color(1, 1, 1, 0.8f * std::clamp((v - u) * 0.8f, 0.0f, 1.0f)); });
  Gleam(p, -0.38f, 0.38f, 0.1f, 0.06f, 0.95f);
}

void Sprinkles(Piece& p, float step, float inset, float salt) {
  const Color colours[] = {
      {1, 0.95f, 0.95f}, {0.3f, 0.7f, 1.0f}, {1.0f, 0.85f, 0.2f}, {0.5f, 0.9f, 0.45f}, {1.0f, 0.45f, 0.6f}};
  // The field and the paint each work out the cell anew and must use the same step. The salt
  // decides whether a sprinkle exists, salt + 1 its direction and salt + 2 its colour, so these
  // choices do not depend on each other.
  p.Inside(
      [&](float u, float v) {
        const Cell c = Grid(u, v, step);
        // A distance of 1 is far outside, so nothing is drawn. This leaves about a third of the
        // cells empty, along with the margin of width `inset`.
        if (p.Body(u, v) > -inset || Hash(c.i, c.j, static_cast<int>(salt)) < 0.35f) return 1.0f;
        const float a = Hash(c.i, c.j, static_cast<int>(salt) + 1) * PI;
        const Vector2 q = Turn(c.du, c.dv, a);
        // A capsule with a half length of 0.23 steps including its round ends, which fits in the
        // cell at any angle.
        return Sdf::Segment(q.x, q.y, -step * 0.16f, 0, step * 0.16f, 0, step * 0.07f);
      },
      [&](float u, float v) {
        const Cell c = Grid(u, v, step);
        // Multiplying by 4.99 and not 5 keeps the index at 4 or less even when Hash returns
        // exactly 1.
        return colours[static_cast<int>(Hash(c.i, c.j, static_cast<int>(salt) + 2) * 4.99f)];
      });
}

void Gumdrop(Piece& p) {
  CandyBody(p, p.tint);
  // Coarse sugar: small white crystals all over.
  p.Inside(
      [&](float u, float v) {
        const Cell c = Grid(u, v, 0.11f);
        // The sum of the two offsets draws a diamond; Hash varies its half width from 0.022 to
        // 0.034.
        return std::max(std::fabs(c.du) + std::fabs(c.dv) - 0.022f - 0.012f * Hash(c.i, c.j), p.Body(u, v) + 0.05f);
      },
      Color(1, 1, 1, 0.75f));
  Shine(p);
}

void Jellybean(Piece& p) {
  CandyBody(p, p.tint);
  // Speckles and a long gloss stripe along the bean.
  p.Inside(
      [&](float u, float v) {
        const Cell c = Grid(u * 1.1f, v, 0.16f);
        return Hash(c.i, c.j, 5) > 0.5f ? std::hypot(c.du, c.dv) - 0.02f : 1.0f;
      },
      WithAlpha(Scale(p.tint, 0.6f), 0.7f));
  p.Inside([](float u, float v) { return Sdf::Ellipse(u, v, -0.05f, 0.3f, 0.6f, 0.08f); }, Color(1, 1, 1, 0.7f));
  Gleam(p, 0.55f, 0.28f, 0.08f, 0.05f, 0.9f);
}

void Lollipop(Piece& p) {
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.35f), p.Stroke(0.055f), [&](float u, float v) {
    // A spiral of the sweet's colour and white.
    const float r = std::hypot(u, v), a = std::atan2(v, u);
    // The angle counts four arms to a turn, a whole number, so the spiral closes where the angle
    // jumps. Adding 8 keeps the value positive for std::fmod: the angle alone goes down to -2.
    const float arm = std::fmod(a / (2 * PI) * 4 + r * 3.2f + 8, 1.0f);
    const Color c = arm < 0.5f ? t : Mix(t, WHITE, 0.85f);
    return Gloss(c, p, u, v);
  });
  Shine(p);
}

void Toffee(Piece& p) {
  // A block of caramel: a lighter top face and a darker front, the edges rounded.
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.35f), p.Stroke(0.055f), [&](float u, float v) {
    // The top face begins at the sloping line v = 0.25 - 0.25 * u; the factor 6 blends over a
    // sixth of a unit, which rounds the edge.
    const float top = std::clamp((v - 0.25f + u * 0.25f) * 6.0f, 0.0f, 1.0f);
    const float side = std::clamp((u - 0.55f + v * 0.2f) * 6.0f, 0.0f, 1.0f);
    Color c = Mix(Scale(t, 0.95f), Scale(t, 1.3f), top);
    // The side shade is weakened by the top, so the top face stays light all the way to the right.
    c = Mix(c, Scale(t, 0.7f), side * (1 - top));
    return Mix(c, Scale(t, 0.8f), std::clamp(1.0f + p.Body(u, v) / 0.1f, 0.0f, 1.0f) * 0.5f);
  });
  // A thin light line along the edge of the top face, using the same slope as above; it ends just
  // past u = 0.55.
  p.Inside([&](float u, float v) { return std::fabs(v - 0.25f + u * 0.25f) - 0.012f + std::max(0.0f, u - 0.55f); },
           WithAlpha(Scale(t, 1.4f), 0.6f));
  Shine(p);
}

void Bonbon(Piece& p) {
  const Color t = p.tint;
  CandyBody(p, t);
  // Zigzag icing drizzled over the top.
  p.Inside(
      [&](float u, float v) {
        // Snaps v to the nearest of the icing lines, 0.28 apart: v = 0.2 belongs to the line at
        // 0.33. Below, zig is a triangle wave from 0 to 0.08, and adding 0.04 centres it on the
        // line.
        const float row = std::round((v - 0.05f) / 0.28f) * 0.28f + 0.05f;
        const float zig = std::fabs(std::fmod(u * 3.0f + 10, 1.0f) - 0.5f) * 0.16f;
        // The last term rises steeply below v = -0.35, which removes the lines lower down and
        // leaves the icing on the upper part.
        return std::fabs(v - row - zig + 0.04f) - 0.028f + std::max(0.0f, -v - 0.35f) * 4;
      },
      Mix(t, WHITE, 0.8f));
  Shine(p);
}

void Cupcake(Piece& p) {
  const Color t = p.tint;
  // The black paint is a base that the cup and the frosting cover next; they meet at rimV and use
  // the same stroke, so the edge colour stays visible around both.
  p.Outlined(Scale(t, 0.32f), p.Stroke(0.055f), [](float, float) { return Color(0, 0, 0, 1); });
  const float rimV = -0.05f;
  // The pleated paper cup below, the frosting swirl above with sprinkles and a cherry.
  const float stroke = p.Stroke(0.055f);
  p.Fill([&](float u, float v) { return std::max(v - rimV, p.Body(u, v) + stroke); },
         [](float u, float) {
           const float pleat = std::fabs(std::sin(u * 16.0f));
           return Mix(Color(0.35f, 0.62f, 0.95f), Color(0.55f, 0.78f, 1.0f), pleat);
         });
  p.Fill([&](float u, float v) { return std::max(rimV - v, p.Body(u, v) + stroke); },
         [&](float u, float v) {
           const float ring = std::fabs(std::sin((v - 0.05f * std::sin(u * 6)) * 11.0f));
           return Mix(Gloss(t, p, u, v), Scale(t, 0.78f), (1 - ring) * 0.4f);
         });
  // A band across the seam hides where cup and frosting join. It stops 0.03 short of the outline.
  p.Fill([=](float u, float v) { return std::fabs(v - rimV) - 0.025f + std::max(0.0f, p.Body(u, v) + 0.03f); },
         Scale(t, 0.55f));
  Sprinkles(p, 0.17f, 0.12f, 11);
  p.Fill([](float u, float v) { return Sdf::Circle(u, v, 0.05f, 0.72f, 0.15f); }, Color(0.45f, 0.04f, 0.08f));
  p.Fill([](float u, float v) { return Sdf::Circle(u, v, 0.05f, 0.72f, 0.12f); }, Color(0.88f, 0.12f, 0.18f));
  Gleam(p, 0.0f, 0.77f, 0.04f, 0.025f, 0.9f);
  Shine(p);
}

void Donut(Piece& p) {
  const Color t = p.tint;
  CandyBody(p, t);
  // Pink icing with a wavy edge, sprinkles, and the hole.
  const Color icing{1.0f, 0.55f, 0.72f};
  auto icingEdge = [&](float u, float v) {
    const float a = std::atan2(v, u);
    // The icing's edge waves between 0.10 and 0.18 units inside the outline. Nine waves to a turn,
    // a whole number, leave no step where the angle jumps.
    return p.Body(u, v) + 0.14f + 0.04f * std::sin(a * 9);
  };
  p.Fill(icingEdge, [&](float u, float v) { return Gloss(icing, p, u, v); });
  Sprinkles(p, 0.15f, 0.2f, 4);
  const float hole = 0.22f;
  // Dough laid over icing and sprinkles as a ring 0.08 wide around the hole to come.
  p.Fill([=](float u, float v) { return Sdf::Ellipse(u, v, 0, 0.02f, hole + 0.08f, hole * 0.8f + 0.08f); },
         Mix(t, Scale(t, 0.7f), 0.5f));
  // Erased after the fills that cross the middle, or they would close it again. The collider's
  // outline knows nothing of the hole and stays solid.
  p.Erase([=](float u, float v) { return Sdf::Ellipse(u, v, 0, 0.02f, hole, hole * 0.8f); });
  Shine(p);
}

void Macaron(Piece& p) {
  const Color t = p.tint;
  CandyBody(p, t);
  // The cream filling between two shells, and the shells' ruffled feet along it.
  p.Inside([](float, float v) { return std::fabs(v + 0.02f) - 0.11f; }, Color(1.0f, 0.97f, 0.9f));
  p.Inside(
      [](float u, float v) {
        const float ruffle = 0.025f * std::fabs(std::sin(u * 30));
        // The smaller of two distances joins the shapes, here one ruffled line above the filling
        // and one below it, waving away from each other.
        return std::min(std::fabs(v - 0.12f - ruffle) - 0.02f, std::fabs(v + 0.16f + ruffle) - 0.02f);
      },
      Scale(t, 0.8f));
  p.Inside([](float u, float v) { return Sdf::Ellipse(u, v, -0.1f, 0.42f, 0.55f, 0.1f); }, Color(1, 1, 1, 0.45f));
  Gleam(p, -0.45f, 0.45f, 0.08f, 0.04f, 0.8f);
}

void Marshmallow(Piece& p) {
  // Soft and powdery: a pale cylinder seen a little from above, no gloss.
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.5f), p.Stroke(0.05f), [&](float u, float v) { return Matte(t, p, u, v); });
  p.Inside([](float u, float v) { return Sdf::Ellipse(u, v, 0, 0.58f, 0.76f, 0.3f); },
           [&](float u, float v) {
             return Mix(Scale(t, 1.12f), WHITE, 0.35f * std::clamp(1 - std::hypot(u + 0.2f, v - 0.65f), 0.0f, 1.0f));
           });
  p.Inside([](float u, float v) { return std::fabs(Sdf::Ellipse(u, v, 0, 0.58f, 0.76f, 0.3f)) - 0.012f; },
           WithAlpha(Scale(t, 0.75f), 0.7f));
  p.Inside(
      [&](float u, float v) {
        const Cell c = Grid(u, v, 0.1f);
        return Hash(c.i, c.j, 9) > 0.6f ? std::hypot(c.du, c.dv) - 0.012f : 1.0f;
      },
      Color(1, 1, 1, 0.6f));
}

void Cake(Piece& p) {
  // A layered cake from the side: sponge and cream in bands, frosting dripping from the top,
  // strawberries on it.
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.35f), p.Stroke(0.055f), [&](float u, float v) {
    // Adding 10 keeps std::fmod positive below the middle. The first 0.09 of each 0.36 is cream,
    // which puts cream at v from 0.08 to 0.17, -0.28 to -0.19 and -0.64 to -0.55.
    const float band = std::fmod(v + 10.0f, 0.36f);
    const Color sponge = Mix(Scale(t, 0.95f), Scale(t, 1.2f), 0.5f + 0.5f * std::sin(u * 3));
    return Mix(band < 0.09f ? Color(1.0f, 0.95f, 0.88f) : sponge, Scale(t, 0.7f),
               std::clamp(1.0f + p.Body(u, v) / 0.12f, 0.0f, 1.0f) * 0.4f);
  });
  const Color frosting{1.0f, 0.97f, 0.93f};
  p.Inside(
      [&](float u, float v) {
        // The frosting covers what lies above 0.42 - drip. With drip from 0.06 to 0.18, its lower
        // edge moves between v = 0.36 and 0.24.
        const float drip = 0.06f + 0.12f * std::max(0.0f, std::sin(u * 9.0f + 1.0f));
        return 0.42f - drip - v;
      },
      [&](float u, float v) { return Gloss(frosting, p, u, v); });
  for (float x : {-0.5f, 0.0f, 0.5f}) {
    p.Fill([=](float u, float v) { return Sdf::Ellipse(u, v, x, 0.58f, 0.14f, 0.12f); }, Color(0.55f, 0.05f, 0.1f));
    p.Fill([=](float u, float v) { return Sdf::Ellipse(u, v, x, 0.58f, 0.115f, 0.095f); }, Color(0.92f, 0.18f, 0.25f));
    p.Fill([=](float u, float v) { return Sdf::Ellipse(u, v, x, 0.68f, 0.08f, 0.03f); }, LEAF);
    Gleam(p, x - 0.04f, 0.61f, 0.03f, 0.02f, 0.8f);
  }
  Shine(p);
}

void Gateau(Piece& p) {
  // A round cake seen from above: chocolate glaze, a ring of cream rosettes each with a cherry,
  // chocolate curls in the middle.
  const Color t = p.tint;
  CandyBody(p, t);
  p.Inside([&](float u, float v) { return p.Body(u, v) + 0.12f; },
           [&](float u, float v) {
             return Mix(Gloss(Scale(t, 1.1f), p, u, v), Scale(t, 0.8f), 0.3f * Noise(u * 5, v * 5));
           });
  const int n = 10;
  // Ten rosettes on a circle of radius 0.68; those with an even number get a cherry, five in
  // total. The gleam follows its cherry at once so that it lies on top.
  for (int i = 0; i < n; ++i) {
    const float a = 2 * PI * static_cast<float>(i) / n;
    const float cx = std::cos(a) * 0.68f, cy = std::sin(a) * 0.68f;
    p.Fill([=](float u, float v) { return Sdf::Circle(u, v, cx, cy, 0.15f); }, Color(0.85f, 0.8f, 0.72f));
    p.Fill([=](float u, float v) { return Sdf::Circle(u, v, cx, cy, 0.125f); },
           [=](float u, float v) {
             const float swirl = std::sin(std::atan2(v - cy, u - cx) * 5 + std::hypot(u - cx, v - cy) * 40);
             return Mix(Color(1, 0.98f, 0.94f), Color(0.9f, 0.86f, 0.8f), 0.5f + 0.5f * swirl);
           });
    if (i % 2 == 0) {
      p.Fill([=](float u, float v) { return Sdf::Circle(u, v, cx, cy + 0.02f, 0.075f); }, Color(0.82f, 0.1f, 0.16f));
      Gleam(p, cx - 0.025f, cy + 0.05f, 0.025f, 0.015f, 0.9f);
    }
  }
  p.Fill(
      [](float u, float v) {
        const Cell c = Grid(u, v, 0.14f);
        // Keeps the curls to the middle, clear of the rosettes, whose inner edge is at 0.53.
        if (std::hypot(u, v) > 0.42f) return 1.0f;
        const Vector2 q = Turn(c.du, c.dv, Hash(c.i, c.j, 2) * PI);
        return Sdf::Ellipse(q.x, q.y, 0, 0, 0.05f, 0.018f);
      },
      Scale(t, 0.55f));
  Shine(p);
}

// ---------------------------------------------------------------------------------------------
// Planets: spheres lit from the upper left, with their own surfaces and a thin glow of air.

struct Globe {
  float cx = 0, cy = 0, r = 1;
};

// Surface colour at a point of the sphere (lon in -pi..pi, lat in -pi/2..pi/2); shading added here.
using SurfaceFn = std::function<Color(float lon, float lat)>;

Color Sphere(const Globe& g, float u, float v, const SurfaceFn& surface, const Color& air, float airStrength = 0.6f) {
  const float nx = (u - g.cx) / g.r, ny = (v - g.cy) / g.r;
  // The height of the sphere towards the viewer. The bound at zero covers points just past the
  // edge, where the root would otherwise be of a negative number.
  const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
  const Vector3 light = glm::normalize(Vector3(-0.5f, 0.55f, 0.68f));
  const float diffuse = std::max(0.0f, nx * light.x + ny * light.y + nz * light.z);
  // nz is never negative, so the visible lon runs from -pi / 2 to pi / 2, with 0 in the middle of
  // the disc.
  const Color s = surface(std::atan2(nx, nz), std::asin(std::clamp(ny, -1.0f, 1.0f)));
  Color c = Scale(s, 0.18f + 0.95f * diffuse);
  // 0 at the centre and 1 at the edge. The cube keeps the air close to the edge, and adding
  // diffuse makes it brighter on the lit side.
  const float rim = std::pow(1 - nz, 3.0f);
  c = Mix(c, air, rim * airStrength * (0.3f + diffuse));
  // A soft sheen where the light hits.
  const float spec = std::pow(std::max(0.0f, diffuse), 30.0f);
  return Mix(c, WHITE, spec * 0.25f);
}

// Fills by the globe and not by the piece's outline, so Saturn's body can be smaller than its
// piece. The dark disc beneath shows as a thin rim; shading still uses the full radius.
void PlanetBody(Piece& p, const Globe& g, const SurfaceFn& surface, const Color& air, float airStrength = 0.6f) {
  p.Fill([&](float u, float v) { return Sdf::Circle(u, v, g.cx, g.cy, g.r); }, Scale(p.tint, 0.18f));
  p.Fill([&](float u, float v) { return Sdf::Circle(u, v, g.cx, g.cy, g.r - p.Stroke(0.02f)); },
         [&](float u, float v) { return Sphere(g, u, v, surface, air, airStrength); });
}

float Craters(float lon, float lat, float step, int salt, float* depth = nullptr) {
  // Circles of latitude shrink towards the poles, so lon is shrunk by the cosine to keep the
  // craters round there.
  const Cell c = Grid(lon * std::cos(lat), lat, step);
  // From 0.18 to 0.40 of a step, below half a step, so a crater is not cut off by its cell. With
  // step 0.3 and a hash of 0.5 it is 0.087.
  const float r = step * (0.18f + 0.22f * Hash(c.i, c.j, salt));
  const float d = std::hypot(c.du, c.dv);
  if (depth) *depth = Hash(c.i, c.j, salt + 1);
  // Returns the distance in crater radii. Cells without a crater give 9, which Cratered takes as
  // open ground.
  return Hash(c.i, c.j, salt + 2) > 0.45f ? d / r : 9.0f;  // below 1 inside a crater
}

Color Cratered(const Color& base, float lon, float lat, float step, int salt) {
  float depth = 0;
  const float k = Craters(lon, lat, step, salt, &depth);
  // Tested from the outside in: open ground, then the ring from 1 to 1.15 radii, then the floor.
  // The salt also picks the slice of noise, so two layers of craters get different ground.
  if (k >= 1.15f) return Mix(base, Scale(base, 0.85f), Noise(lon * 3, lat * 3, static_cast<float>(salt)) * 0.6f);
  if (k >= 1.0f) return Scale(base, 1.15f);  // the crater's lit rim
  return Scale(base, 0.72f + 0.15f * depth);
}

const Globe WHOLE{0, 0, 1};

void Pluto(Piece& p) {
  const Color t = p.tint;
  PlanetBody(
      p, WHOLE,
      [&](float lon, float lat) {
        Color c = Mix(t, Scale(t, 0.7f), Noise(lon * 2.5f, lat * 2.5f) * 0.8f);
        // The pale heart.
        const float hx = lon - 0.25f, hy = lat + 0.1f;
        // Two circles for the lobes and a triangle pointing down for the tip; the smallest
        // distance joins them into one shape.
        const float heart = std::min(std::hypot(hx + 0.2f, hy - 0.12f), std::hypot(hx - 0.2f, hy - 0.12f)) - 0.22f;
        const float tip = Sdf::Triangle(hx, hy, -0.4f, 0.05f, 0.4f, 0.05f, 0.0f, -0.45f);
        if (std::min(heart, tip) < 0) c = Mix(c, Color(1.0f, 0.96f, 0.9f), 0.85f);
        return c;
      },
      Color(0.8f, 0.85f, 1.0f), 0.3f);
}

void Moon(Piece& p) {
  const Color t = p.tint;
  PlanetBody(
      p, WHOLE,
      [&](float lon, float lat) {
        Color c = Cratered(t, lon, lat, 0.3f, 1);
        // Dark seas.
        const float sea = Noise(lon * 1.6f + 3, lat * 1.6f);
        return sea > 0.56f ? Mix(c, Scale(t, 0.62f), 0.75f) : c;
      },
      Color(1, 1, 1), 0.15f);
}

void Mercury(Piece& p) {
  const Color t = p.tint;
  PlanetBody(
      p, WHOLE,
      [&](float lon, float lat) {
        // A field of small craters with 40% of a field of larger ones mixed over it.
        return Mix(Cratered(Mix(t, Color(0.62f, 0.52f, 0.42f), 0.35f), lon, lat, 0.2f, 7),
                   Cratered(t, lon, lat, 0.45f, 8), 0.4f);
      },
      Color(0.9f, 0.85f, 0.8f), 0.15f);
}

void Mars(Piece& p) {
  const Color t = p.tint;
  PlanetBody(
      p, WHOLE,
      [&](float lon, float lat) {
        Color c = Mix(Scale(t, 1.1f), Scale(t, 0.6f), std::clamp(Noise(lon * 2, lat * 3) * 1.4f - 0.3f, 0.0f, 1.0f));
        // The cap starts at about 87% of the way up the disc with a wavy edge, and at the north
        // only.
        if (lat > 1.05f + 0.1f * std::sin(lon * 5)) c = Color(1.0f, 0.97f, 0.95f);  // the polar cap
        return c;
      },
      Color(1.0f, 0.7f, 0.5f), 0.4f);
}

void Venus(Piece& p) {
  const Color t = p.tint;
  PlanetBody(
      p, WHOLE,
      [&](float lon, float lat) {
        const float swirl = std::sin(lat * 7 + std::sin(lon * 2 + lat * 3) * 1.5f + Noise(lon * 2, lat * 2) * 3);
        return Mix(Scale(t, 1.12f), Scale(t, 0.82f), 0.5f + 0.5f * swirl);
      },
      Color(1.0f, 0.95f, 0.75f), 0.7f);
}

void Earth(Piece& p) {
  const Color t = p.tint;
  PlanetBody(
      p, WHOLE,
      [&](float lon, float lat) {
        // Broad noise forms the continents and a little finer noise roughens their coasts. Below
        // 0.58 the tint is the sea; above it, green turns to sand and is fully sand at 0.8.
        const float land = Noise(lon * 1.4f + 5, lat * 1.8f) + 0.12f * Noise(lon * 5, lat * 5);
        Color c = land > 0.58f ? Mix(Color(0.3f, 0.65f, 0.25f), Color(0.75f, 0.68f, 0.42f),
                                     std::clamp((land - 0.6f) * 5, 0.0f, 1.0f))
                               : t;
        if (std::fabs(lat) > 1.25f) c = Color(0.95f, 0.97f, 1.0f);
        // Clouds come last so that they also cover land and ice.
        const float cloud = Noise(lon * 2.2f + 11, lat * 4.0f);
        return cloud > 0.64f ? Mix(c, WHITE, std::min(1.0f, (cloud - 0.64f) * 6)) : c;
      },
      Color(0.55f, 0.8f, 1.0f), 0.9f);
}

void Neptune(Piece& p) {
  const Color t = p.tint;
  PlanetBody(
      p, WHOLE,
      [&](float lon, float lat) {
        Color c = Mix(Scale(t, 1.15f), Scale(t, 0.85f), 0.5f + 0.5f * std::sin(lat * 9));
        if (std::hypot((lon + 0.3f) * 0.7f, lat + 0.35f) < 0.16f) c = Scale(t, 0.5f);  // the dark spot
        // The distance to a gently waving line of latitude. The cloud fades out 0.05 away from it
        // and, through `along`, towards both of its ends.
        const float streak = std::fabs(lat - 0.35f - 0.05f * std::sin(lon * 3));
        const float along = std::clamp(1.0f - std::fabs(lon - 0.05f) / 0.7f, 0.0f, 1.0f);
        return Mix(c, WHITE, 0.8f * along * std::clamp(1.0f - streak / 0.05f, 0.0f, 1.0f));
      },
      Color(0.6f, 0.75f, 1.0f), 0.8f);
}

void Uranus(Piece& p) {
  const Color t = p.tint;
  // Turned on its side: soft bands from pole to pole and a bright pole facing the light.
  PlanetBody(
      p, WHOLE,
      [&](float lon, float lat) {
        // The bands depend on lon where the other planets use lat, which is what lays this one on
        // its side.
        const Color c = Mix(Scale(t, 1.1f), Scale(t, 0.9f), 0.5f + 0.5f * std::sin(lon * 7));
        const float pole = std::clamp(1.0f - std::hypot(lon + 1.1f, lat) * 1.4f, 0.0f, 1.0f);
        return Mix(c, Color(0.9f, 1.0f, 1.0f), pole * 0.7f);
      },
      Color(0.75f, 1.0f, 1.0f), 0.8f);
}

void Saturn(Piece& p) {
  const Color t = p.tint;
  // The radius here, the tilt and the ring's outer radii repeat the two blobs of planet_saturn;
  // change both places together or the collider no longer fits the picture.
  const Globe body{0, 0, 0.68f};
  const float tilt = 0.18f;
  auto ring = [=](float u, float v, float grow) {
    const Vector2 q = Turn(u, v, tilt);
    // The outer ellipse without the inner one. A positive grow widens the band on both sides; -s
    // narrows it on both sides and leaves the dark edge.
    return std::max(Sdf::Ellipse(q.x, q.y, 0, 0, 0.98f + grow, 0.4f + grow),
                    -Sdf::Ellipse(q.x, q.y, 0, 0, 0.76f - grow, 0.26f - grow));
  };
  auto ringColour = [=](float u, float v) {
    const Vector2 q = Turn(u, v, tilt);
    // 1 on the ring's outer edge and smaller inwards, so the stripes and the dark gap at 0.9
    // follow the ellipse.
    const float band = std::hypot(q.x / 0.98f, q.y / 0.4f);
    const float gap = std::fabs(band - 0.9f);
    Color c = Mix(Mix(t, WHITE, 0.45f), Scale(t, 0.85f), 0.5f + 0.5f * std::sin(band * 40));
    return gap < 0.02f ? WithAlpha(Scale(t, 0.4f), 0.9f) : c;
  };
  // The half above the ring's long axis lies behind the planet. The two halves split exactly on
  // that axis, so no part of the ring is painted both behind and in front.
  auto back = [=](float u, float v) { return Turn(u, v, tilt).y > 0; };
  const float s = p.Stroke(0.025f);
  // The ring behind the planet, the planet, then the ring in front.
  p.Fill([&](float u, float v) { return back(u, v) ? ring(u, v, 0) : 1.0f; }, Scale(t, 0.35f));
  p.Fill([&](float u, float v) { return back(u, v) ? ring(u, v, -s) : 1.0f; },
         [&](float u, float v) { return Scale(ringColour(u, v), 0.8f); });
  PlanetBody(
      p, body, [&](float, float lat) { return Mix(Scale(t, 1.1f), Scale(t, 0.85f), 0.5f + 0.5f * std::sin(lat * 10)); },
      Color(1.0f, 0.95f, 0.8f), 0.5f);
  p.Fill([&](float u, float v) { return back(u, v) ? 1.0f : ring(u, v, 0); }, Scale(t, 0.35f));
  p.Fill([&](float u, float v) { return back(u, v) ? 1.0f : ring(u, v, -s); }, ringColour);
}

void Jupiter(Piece& p) {
  const Color t = p.tint;
  PlanetBody(
      p, WHOLE,
      [&](float lon, float lat) {
        const float turb = Noise(lon * 3, lat * 6) * 0.25f;
        // Noise shifts the latitude before the sine, so the borders of the bands ripple. Above 0.1
        // the band turns to cream, below -0.4 it darkens, and in between it keeps the tint.
        const float band = std::sin((lat + turb) * 11);
        Color c = Mix(t, Color(0.98f, 0.93f, 0.85f), 0.55f * std::clamp((band - 0.1f) * 3, 0.0f, 1.0f));
        c = Mix(c, Scale(t, 0.7f), std::clamp((-band - 0.4f) * 3, 0.0f, 1.0f));
        // 1 on the edge of an ellipse around the spot. From 0.95 to 1.15 the spot's colour blends
        // into the bands.
        const float spot = std::hypot((lon - 0.35f) / 0.32f, (lat + 0.38f) / 0.14f);
        if (spot < 1.15f)
          c = Mix(Mix(Color(0.78f, 0.32f, 0.2f), Color(0.92f, 0.55f, 0.4f), spot), c,
                  std::clamp((spot - 0.95f) * 5, 0.0f, 1.0f));
        return c;
      },
      Color(1.0f, 0.9f, 0.75f), 0.35f);
}

void Sun(Piece& p) {
  const Color t = p.tint;
  // No shadow side: it shines. A bright core, seething grains and a rim of flame.
  p.Fill([](float u, float v) { return Sdf::Circle(u, v, 0, 0, 1); },
         [&](float u, float v) {
           const float r = std::hypot(u, v);
           // Fourteen flames to a turn, bent by noise; they show from radius 0.8 outwards, since
           // the core drawn next covers the rest. The core's wavy edge has the same fourteen
           // waves.
           const float flame = 0.5f + 0.5f * std::sin(std::atan2(v, u) * 14 + Noise(u * 4, v * 4) * 6);
           return Mix(Color(1.0f, 0.45f, 0.08f, 1), Color(1.0f, 0.7f, 0.1f, 1),
                      flame * std::clamp((r - 0.8f) * 5, 0.0f, 1.0f));
         });
  p.Fill([](float u, float v) { return Sdf::Circle(u, v, 0, 0, 0.82f + 0.04f * std::sin(std::atan2(v, u) * 14)); },
         [&](float u, float v) {
           const float r = std::hypot(u, v);
           const float grain = Noise(u * 9, v * 9);
           Color c =
               Mix(Mix(Color(1.0f, 0.98f, 0.75f), t, std::clamp(r * 1.1f, 0.0f, 1.0f)), Scale(t, 0.88f), grain * 0.35f);
           return c;
         });
}

// ---------------------------------------------------------------------------------------------
// Gems: cuts with flat facets, each lit by its own slant, bright edges and a sparkle.

// The brilliant look: a table (the outline shrunk towards a point a little up and left), facets
// between the table and the girdle split in two, each shaded by the way it faces.
void Faceted(Piece& p, float table, bool steps) {
  // Requires a convex, counter-clockwise outline with `centre` inside it; Catalogue ensures the
  // winding by passing each cut through Hull.
  const Color t = p.tint;
  const std::vector<Vector2>& o = p.outline();
  const Vector2 centre = Centroid(o) + Vector2(-0.04f, 0.05f);
  std::vector<Vector2> tab;
  // Corner i of the table belongs to corner i of the outline, and the facet edges drawn further
  // down rely on that pairing.
  for (const Vector2& c : o) tab.push_back(centre + (c - centre) * table);
  const Vector2 light = glm::normalize(Vector2(-0.6f, 0.8f));
  p.Outlined(Scale(t, 0.32f), p.Stroke(0.035f), [&](float u, float v) {
    if (Sdf::Polygon(u, v, tab) < 0) {
      const float sheen = std::clamp(0.5f + (v - u) * 0.5f, 0.0f, 1.0f);
      return Mix(Scale(t, 1.05f), Mix(t, WHITE, 0.55f), sheen);
    }
    // The facet: the sector of the outline's edge this point faces.
    const float a = std::atan2(v - centre.y, u - centre.x);
    for (size_t i = 0; i < o.size(); ++i) {
      const size_t j = (i + 1) % o.size();
      const float ai = std::atan2(o[i].y - centre.y, o[i].x - centre.x),
                  aj = std::atan2(o[j].y - centre.y, o[j].x - centre.x);
      // Both angles are measured from corner i and wrapped to be positive, as the sector that
      // crosses pi would otherwise have a negative span. The point belongs to the edge whose span
      // holds it.
      float span = aj - ai, rel = a - ai;
      while (span < 0) span += 2 * PI;
      while (rel < 0) rel += 2 * PI;
      if (rel <= span) {
        const Vector2 e = o[j] - o[i];
        // Turning an edge of a counter-clockwise outline clockwise by a right angle points
        // outwards: the edge (0, 1) on the right side gives (1, 0).
        const Vector2 normal = glm::normalize(Vector2(e.y, -e.x));
        float shade = 0.5f + 0.5f * glm::dot(normal, light);
        if (steps) {
          // Step cut: bands parallel to the girdle.
          const float depth = -Sdf::Polygon(u, v, o) / 0.09f;
          shade += (static_cast<int>(depth) % 2 ? 0.12f : -0.08f);
        } else if (rel > span * 0.5f) {
          // Pulls the shade towards 0.48: a bright 1 becomes 0.87 and a dark 0 becomes 0.12, so
          // the two halves of a facet differ.
          shade = shade * 0.75f + 0.12f;  // the second half of a split facet
        }
        return Mix(Scale(t, 0.55f), Mix(t, WHITE, 0.45f), std::clamp(shade, 0.0f, 1.0f));
      }
    }
    // Reached if rounding leaves a point between two sectors.
    return t;
  });
  // Light along the facet edges.
  p.Inside(
      [&](float u, float v) {
        float d = std::fabs(Sdf::Polygon(u, v, tab)) - 0.008f;
        if (!steps)
          for (size_t i = 0; i < o.size(); ++i)
            d = std::min(d, Sdf::Segment(u, v, o[i].x, o[i].y, tab[i].x, tab[i].y, 0.006f));
        return d;
      },
      WithAlpha(Mix(t, WHITE, 0.75f), 0.7f));
  // A four-pointed sparkle on the upper left.
  const Vector2 at = centre + Vector2(-0.3f, 0.32f);
  p.Fill(
      [=](float u, float v) {
        const float dx = std::fabs(u - at.x), dy = std::fabs(v - at.y);
        // Two thin crossed diamonds, each reaching 0.2 along one axis and 0.033 along the other.
        // This is not a true distance, but its sign is right.
        return std::min(dx * 6 + dy, dy * 6 + dx) - 0.2f;
      },
      [=](float u, float v) {
        return Color(1, 1, 1, std::clamp(1.2f - std::hypot(u - at.x, v - at.y) * 5, 0.0f, 1.0f));
      });
}

void Brilliant(Piece& p) { Faceted(p, 0.5f, false); }
void StepCut(Piece& p) { Faceted(p, 0.55f, true); }

void Opal(Piece& p) {
  // A smooth dome that flashes with colours.
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.4f), p.Stroke(0.035f), [&](float u, float v) {
    Color c = Matte(t, p, u, v);
    // The last argument picks separate slices of noise, so where a flash appears and which colour
    // it has are unrelated. The index below needs n from 0 to 1.
    const float n = Noise(u * 3.5f, v * 3.5f, 2);
    const Color flash[] = {{0.4f, 0.9f, 0.7f}, {0.4f, 0.6f, 1.0f}, {1.0f, 0.5f, 0.7f}, {1.0f, 0.85f, 0.4f}};
    const float k = Noise(u * 6, v * 6, 5);
    if (k > 0.55f) c = Mix(c, flash[static_cast<int>(n * 3.99f)], std::min(1.0f, (k - 0.55f) * 5) * 0.7f);
    return c;
  });
  Gleam(p, -0.4f, 0.35f, 0.3f, 0.12f, 0.65f);
}

// ---------------------------------------------------------------------------------------------
// The catalogue: each name's outline and painter.

struct Kind {
  Shape shape;
  void (*paint)(Piece&);
};

Blob Round(float a, float b, float cy = 0, float taper = 0) { return Blob{a, b, 0, cy, taper}; }
Blob Squarish(float a, float b, float nTop, float nBottom, float cy = 0) { return Blob{a, b, 0, cy, 0, nTop, nBottom}; }

const std::map<std::string, Kind>& Catalogue() {
  // Built on the first call and kept for the rest of the run, so the pointers given out by Find
  // stay valid.
  static const std::map<std::string, Kind> kinds = [] {
    std::map<std::string, Kind> k;
    auto blob = [&](const char* name, std::vector<Blob> b, void (*paint)(Piece&)) {
      k[name] = {{std::move(b), {}}, paint};
    };
    auto cut = [&](const char* name, std::vector<Vector2> c, void (*paint)(Piece&)) {
      k[name] = {{{}, std::move(c)}, paint};
    };
    blob("fruit_cherry", {Round(0.82f, 0.8f, -0.16f)}, Cherry);
    blob("fruit_strawberry", {Round(0.86f, 0.86f, -0.1f, -0.34f)}, Strawberry);
    blob("fruit_grape", {Round(0.9f, 0.95f, -0.02f, -0.42f)}, Grape);
    blob("fruit_tangerine", {Round(0.98f, 0.84f, -0.06f)}, Tangerine);
    blob("fruit_orange", {Round(1, 1)}, Orange);
    blob("fruit_apple", {Squarish(0.97f, 0.86f, 2.3f, 2.0f, -0.06f)}, Apple);
    blob("fruit_pear", {Round(0.74f, 0.94f, -0.04f, 0.34f)}, Pear);
    blob("fruit_peach", {Round(0.96f, 0.92f, -0.04f)}, Peach);
    blob("fruit_pineapple", {Round(0.66f, 0.66f, -0.32f), Round(0.14f, 0.3f, 0.66f)}, Pineapple);
    blob("fruit_melon", {Round(0.98f, 0.9f, -0.06f)}, Melon);
    blob("fruit_watermelon", {Round(1, 0.9f, -0.04f)}, Watermelon);

    blob("candy_gumdrop", {Squarish(0.9f, 0.88f, 2.0f, 7.0f)}, Gumdrop);
    blob("candy_jellybean", {Squarish(0.98f, 0.6f, 2.4f, 2.4f)}, Jellybean);
    blob("candy_lollipop", {Round(0.98f, 0.98f)}, Lollipop);
    blob("candy_toffee", {Squarish(0.86f, 0.78f, 5.0f, 5.0f)}, Toffee);
    blob("candy_bonbon", {Squarish(0.95f, 0.86f, 2.0f, 3.2f)}, Bonbon);
    cut(
        "candy_cupcake",
        [] {
          std::vector<Vector2> pts;
          Sample(Blob{0.96f, 0.9f, 0, 0.0f}, DENSE, pts);
          // Keeps the upper half of the ellipse for the frosting; the four points added next make
          // the cup. The ends at v = 0 are given explicitly because the sample at half a turn can
          // round to just below zero and be dropped here.
          std::erase_if(pts, [](const Vector2& q) { return q.y < 0; });
          for (Vector2 q :
               {Vector2(-0.66f, -0.95f), Vector2(0.66f, -0.95f), Vector2(-0.96f, 0.0f), Vector2(0.96f, 0.0f)})
            pts.push_back(q);
          return Hull(pts);
        }(),
        Cupcake);
    blob("candy_donut", {Round(1, 0.86f)}, Donut);
    blob("candy_macaron", {Squarish(0.98f, 0.66f, 2.6f, 3.2f)}, Macaron);
    blob("candy_marshmallow", {Squarish(0.78f, 0.95f, 3.5f, 3.5f)}, Marshmallow);
    blob("candy_cake", {Squarish(1, 0.84f, 3.2f, 6.0f)}, Cake);
    blob("candy_gateau", {Round(1, 1)}, Gateau);

    blob("planet_pluto", {Round(1, 1)}, Pluto);
    blob("planet_moon", {Round(1, 1)}, Moon);
    blob("planet_mercury", {Round(1, 1)}, Mercury);
    blob("planet_mars", {Round(1, 1)}, Mars);
    blob("planet_venus", {Round(1, 1)}, Venus);
    blob("planet_earth", {Round(1, 1)}, Earth);
    blob("planet_neptune", {Round(1, 1)}, Neptune);
    blob("planet_uranus", {Round(1, 1)}, Uranus);
    blob("planet_jupiter", {Round(1, 1)}, Jupiter);
    blob("planet_sun", {Round(1, 1)}, Sun);
    // The second blob is the tilted ring, so the collider is the hull of planet and ring together.
    blob("planet_saturn", {Round(0.68f, 0.68f), Blob{0.98f, 0.4f, 0, 0, 0, 2, 2, 0.18f}}, Saturn);

    cut("gem_quartz", {{0.0f, 1.0f}, {-0.62f, 0.58f}, {-0.62f, -0.58f}, {0.0f, -1.0f}, {0.62f, -0.58f}, {0.62f, 0.58f}},
        Brilliant);
    cut("gem_amethyst", {{-0.95f, -0.62f}, {0.95f, -0.62f}, {0.0f, 0.98f}}, Brilliant);
    cut("gem_topaz",
        {{0.0f, 1.0f},
         {-0.52f, 0.46f},
         {-0.72f, -0.12f},
         {-0.5f, -0.76f},
         {0.0f, -0.96f},
         {0.5f, -0.76f},
         {0.72f, -0.12f},
         {0.52f, 0.46f}},
        Brilliant);
    cut("gem_citrine", Chamfered(0.9f, 0.9f, 0.32f), Brilliant);
    cut("gem_peridot", Regular(5, 1.0f, PI * 0.5f), Brilliant);
    cut("gem_emerald", Chamfered(0.7f, 0.98f, 0.24f), StepCut);
    cut("gem_aquamarine",
        {{1.0f, 0.0f},
         {0.62f, 0.4f},
         {0.0f, 0.56f},
         {-0.62f, 0.4f},
         {-1.0f, 0.0f},
         {-0.62f, -0.4f},
         {0.0f, -0.56f},
         {0.62f, -0.4f}},
        Brilliant);
    cut(
        "gem_sapphire",
        [] {
          std::vector<Vector2> pts;
          // Eight samples make an eight-cornered gem, few enough for Outline to return them
          // exactly instead of resampling.
          Sample(Blob{0.8f, 1.0f, 0, 0, 0, 2, 2, PI / 8}, 8, pts);
          return Hull(pts);
        }(),
        Brilliant);
    cut("gem_ruby", Regular(6, 1.0f), Brilliant);
    blob("gem_opal", {Round(0.98f, 0.78f)}, Opal);
    cut("gem_diamond", Regular(8, 1.0f, PI / 8), Brilliant);
    // Every cut winds counter-clockwise like the curved outlines.
    for (auto& [name, kind] : k)
      if (!kind.shape.cut.empty()) kind.shape.cut = Hull(kind.shape.cut);
    return k;
  }();
  return kinds;
}

// Returns null for an unknown name; Draw and Outline then use the plain disc.
const Kind* Find(const std::string& name) {
  const auto& k = Catalogue();
  auto it = k.find(name);
  return it == k.end() ? nullptr : &it->second;
}

// A piece the packs do not know: a plain disc in its colour, as every piece once was.
void Plain(Piece& p) {
  const Color t = p.tint;
  p.Outlined(Scale(t, 0.45f), p.Stroke(0.05f), [&](float u, float v) { return Matte(t, p, u, v); });
  Gleam(p, -0.38f, 0.4f, 0.24f, 0.12f, 0.6f);
}
}  // namespace

namespace FruitArt {
bool Knows(const std::string& spriteName) { return Find(spriteName) != nullptr; }

std::vector<Vector2> Outline(const std::string& spriteName, int corners) {
  // Fewer than three corners would not enclose an area, so the count is raised to 3.
  corners = std::max(corners, 3);
  const Kind* kind = Find(spriteName);
  std::vector<Vector2> out;
  if (!kind)
    out = Resample(Dense(Shape{{Round(1, 1)}, {}}), corners);
  else if (kind->shape.cut.size() > 8)
    out = Resample(kind->shape.cut, corners);  // a curved cut
  else if (!kind->shape.cut.empty())
    out = kind->shape.cut;
  else
    out = Resample(Dense(kind->shape), corners);
  // The same scale as in Piece::U and Piece::V, so 1 in the result is half the picture's side and
  // the collider lies on the drawn edge.
  for (Vector2& p : out) p *= DRAW_SCALE;
  return out;
}

int Resolution(const Sprite& sprite) {
  // Sprites are 100 pixels a world unit and the board shows 240 screen pixels a unit on the
  // reference screen; 1.5 picture pixels a sprite pixel keeps them sharp on a phone.
  const int side = static_cast<int>(std::ceil(std::max(sprite.size.x, sprite.size.y) * 1.5f / 16.0f)) * 16;
  return std::clamp(side, 64, 256);
}

// Takes the shape, builds the piece with its distances, runs the painter once and hands over the
// picture. The piece lives only for this call, so callers that want to reuse a picture must keep
// it.
Picture Draw(const Sprite& sprite) {
  const Kind* kind = Find(sprite.name);
  const Shape shape = kind ? kind->shape : Shape{{Round(1, 1)}, {}};
  Piece piece(Resolution(sprite), Dense(shape), sprite.tint);
  (kind && kind->paint ? kind->paint : Plain)(piece);
  return piece.Done();
}
}  // namespace FruitArt

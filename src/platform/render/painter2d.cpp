/*
 * Turns sprites, text, lines and points into textured quads, four vertices each, at the end of the
 * draw list. Images and glyphs go through LocalQuad, which cuts in local space, maps the corners
 * to the screen and picks the atlas coordinates. Radial fills and lines build their corners
 * themselves. Both routes meet in Emit, which applies the current mask and writes the vertices.
 * The mask stack is shared state, so a quad is clipped by whatever is pushed at the moment it is
 * emitted.
 */
#include "platform/render/painter2d.h"

#include <algorithm>
#include <cmath>

namespace {
// Clamping first keeps the rounded value within a byte: 0.5 gives 128, and 1.7 gives 255 instead
// of wrapping.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// give x 20, width 0.
Rect2 Intersect(const Rect2& a, const Rect2& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Screen pixels per local pixel of a map (its area scale).
float ScaleOf(const Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }
// True for maps that scale, mirror or move; a turn, even by 90 degrees, puts values in b or c and
// fails.
bool AxisAligned(const Affine2& m) { return std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f; }

// One wrapped line; width is in local pixels, measured at the glyph size of the try that made it.
struct TextLine {
  std::u32string text;
  float width;
};
}  // namespace

// Holds references, so the list, the sprites and the text atlas must outlive the painter. A pixel
// scale of zero or less becomes 1, because Text divides by it.
Painter2D::Painter2D(DrawList& list, SpriteSheet& sprites, TextAtlas& text, float pixelScale)
    : list_(list), sprites_(sprites), text_(text), pixelScale_(pixelScale > 0 ? pixelScale : 1.0f) {}

// Stores the intersection with the mask below, so the top entry alone is the whole clip and Emit
// need not walk the stack.
void Painter2D::PushClip(const Rect2& screen) {
  clips_.push_back(clips_.empty() ? screen : Intersect(clips_.back(), screen));
}
// Each push needs its pop, or the mask stays on later quads; a pop on an empty stack does nothing.
void Painter2D::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void Painter2D::Emit(const Vector2 (&p)[4], const float (&u)[4], const float (&v)[4], float layer, const Color& c) {
  const Color cs[4] = {c, c, c, c};
  Emit(p, u, v, layer, cs);
}

// Corners come as bottom left, top left, top right, bottom right, and u, v and c follow the same
// order. Everything drawn here ends in this overload, one quad a call.
void Painter2D::Emit(const Vector2 (&p)[4], const float (&u)[4], const float (&v)[4], float layer,
                     const Color (&c)[4]) {
  Vector2 q[4] = {p[0], p[1], p[2], p[3]};
  float uu[4] = {u[0], u[1], u[2], u[3]}, vv[4] = {v[0], v[1], v[2], v[3]};
  if (!clips_.empty()) {
    const Rect2& k = clips_.back();
    const float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    const float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    // A quad that merely touches the mask's edge counts as outside.
    if (x1 <= k.x || x0 >= k.x + k.width || y1 <= k.y || y0 >= k.y + k.height) return;
    // An upright quad (bottom left, top left, top right, bottom right) is cut to the mask, its
    // texture coordinates with it; a turned one shows whole or not at all.
    const bool upright = q[0].x == q[1].x && q[2].x == q[3].x && q[1].y == q[2].y && q[0].y == q[3].y &&
                         q[0].x < q[3].x && q[0].y < q[1].y;
    // The upright test demands a positive width and height, so the divisions below have nonzero
    // divisors.
    if (upright) {
      // Shares of the quad where the visible part begins and ends. A quad from x 10 to 30 under a
      // mask from 15 to 25 gives 0.25 and 0.75; with u from 0.2 to 0.6 the cut quad then samples
      // 0.3 to 0.5, so the picture is cropped, not squeezed.
      const float fx0 = (std::max(x0, k.x) - x0) / (x1 - x0), fx1 = (std::min(x1, k.x + k.width) - x0) / (x1 - x0);
      const float fy0 = (std::max(y0, k.y) - y0) / (y1 - y0), fy1 = (std::min(y1, k.y + k.height) - y0) / (y1 - y0);
      auto lerp = [](float a, float b, float f) { return a + (b - a) * f; };
      const float uL = lerp(u[0], u[3], fx0), uR = lerp(u[0], u[3], fx1);
      const float vB = lerp(v[0], v[1], fy0), vT = lerp(v[0], v[1], fy1);
      const float nx0 = lerp(x0, x1, fx0), nx1 = lerp(x0, x1, fx1), ny0 = lerp(y0, y1, fy0), ny1 = lerp(y0, y1, fy1);
      q[0] = {nx0, ny0}, q[1] = {nx0, ny1}, q[2] = {nx1, ny1}, q[3] = {nx1, ny0};
      uu[0] = uu[1] = uL, uu[2] = uu[3] = uR;
      vv[0] = vv[3] = vB, vv[1] = vv[2] = vT;
    }
  }
  for (int i = 0; i < 4; ++i) {
    const Color& ci = c[i];
    // Colours are stored multiplied by alpha, before rounding: white at alpha 0.5 becomes 128 in
    // all four bytes.
    list_.quads.push_back(
        {q[i].x, q[i].y, uu[i], vv[i], layer, Byte(ci.r * ci.a), Byte(ci.g * ci.a), Byte(ci.b * ci.a), Byte(ci.a)});
  }
}

// Cuts to localClip before mapping, so a partial fill is exact even under a turned map, where the
// screen mask in Emit can no longer cut.
void Painter2D::LocalQuad(const Affine2& m, float x0, float y0, float x1, float y1, const AtlasRegion& r, float s0,
                          float t0, float s1, float t1, const Color& c, const Rect2* localClip) {
  // s runs with x, t with y (t0 at the bottom y0); both are shares of the region, 0 to 1.
  if (localClip) {
    const float cx0 = std::max(x0, localClip->x), cx1 = std::min(x1, localClip->x + localClip->width);
    const float cy0 = std::max(y0, localClip->y), cy1 = std::min(y1, localClip->y + localClip->height);
    // An empty or inverted quad leaves here too, so the spans divided by below are positive.
    if (cx1 <= cx0 || cy1 <= cy0) return;
    auto lerp = [](float a, float b, float f) { return a + (b - a) * f; };
    const float ns0 = lerp(s0, s1, (cx0 - x0) / (x1 - x0)), ns1 = lerp(s0, s1, (cx1 - x0) / (x1 - x0));
    const float nt0 = lerp(t0, t1, (cy0 - y0) / (y1 - y0)), nt1 = lerp(t0, t1, (cy1 - y0) / (y1 - y0));
    x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1, s0 = ns0, s1 = ns1, t0 = nt0, t1 = nt1;
  }
  // Drops pieces with no area when there is no clip, such as the middle of a nine-slice whose
  // borders meet.
  if (x1 <= x0 || y1 <= y0) return;
  const Vector2 p[4] = {m.Apply({x0, y0}), m.Apply({x0, y1}), m.Apply({x1, y1}), m.Apply({x1, y0})};
  const float us[2] = {r.u0 + (r.u1 - r.u0) * s0, r.u0 + (r.u1 - r.u0) * s1};
  // The region's rows run top down: t = 1 (the top) is v0.
  const float vs[2] = {r.v1 + (r.v0 - r.v1) * t0, r.v1 + (r.v0 - r.v1) * t1};
  const float u[4] = {us[0], us[0], us[1], us[1]};
  const float v[4] = {vs[0], vs[1], vs[1], vs[0]};
  Emit(p, u, v, static_cast<float>(r.layer), c);
}

// Draws the sprite as one quad, as nine slices or as a radial fan. A radial fill is chosen before
// the border is looked at, so it stretches the whole picture.
void Painter2D::Image(const Affine2& m, const Rect2& r, const Sprite& sprite, const Color& color,
                      std::optional<ImageFill> fill) {
  if (color.a <= 0.002f || r.width <= 0 || r.height <= 0) return;
  const SpriteEntry& e = sprites_.Get(sprite);
  if (fill && fill->method == FillMethod::Radial360) {
    RadialFill(m, r, e, std::clamp(fill->amount, 0.0f, 1.0f), color);
    return;
  }
  // A linear fill leaves the sprite's geometry alone and narrows a clip, from the left or from the
  // bottom up. At amount 0.25 a sprite 100 wide shows its left 25 pixels, unstretched.
  Rect2 clip = r;
  if (fill) {
    const float f = std::clamp(fill->amount, 0.0f, 1.0f);
    if (f <= 0) return;
    if (fill->method == FillMethod::Horizontal)
      clip.width *= f;
    else
      clip.height *= f;
  }
  const Rect2* localClip = fill ? &clip : nullptr;
  // Without a border, or with a region of no width (a divisor below), the picture is one stretched
  // quad.
  if (e.border <= 0 || e.region.width <= 0) {
    LocalQuad(m, r.x, r.y, r.x + r.width, r.y + r.height, e.region, 0, 0, 1, 1, color, localClip);
    return;
  }
  // Nine-slice: the corners keep their size, the edges and the middle stretch.
  const float b = std::min({e.screenBorder, r.width * 0.5f, r.height * 0.5f});
  // The border's share of the picture, 0.25 for 16 of 64 pixels. Its size on screen is b, worked
  // out apart from this and held to half the rectangle so that opposite corners do not overlap: at
  // most 10 in a rectangle 20 wide.
  const float bs = static_cast<float>(e.border) / static_cast<float>(e.region.width);
  const float bt = static_cast<float>(e.border) / static_cast<float>(e.region.height);
  const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
  const float ys[4] = {r.y, r.y + b, r.y + r.height - b, r.y + r.height};
  const float ss[4] = {0, bs, 1 - bs, 1};
  const float ts[4] = {0, bt, 1 - bt, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      LocalQuad(m, xs[i], ys[j], xs[i + 1], ys[j + 1], e.region, ss[i], ts[j], ss[i + 1], ts[j + 1], color, localClip);
}

// Builds a fan of wedges round the centre, clockwise from the top. Image has already refused an
// empty rectangle, so uv can divide by its sides.
void Painter2D::RadialFill(const Affine2& m, const Rect2& r, const SpriteEntry& e, float amount, const Color& c) {
  if (amount <= 0) return;
  const Vector2 center = r.center();
  // A full turn takes 48 wedges, a quarter 12. Rounding up and then dividing the angle evenly ends
  // the last wedge exactly at the amount: 0.3 gives 15 wedges of 7.2 degrees.
  const int steps = std::max(1, static_cast<int>(std::ceil(amount * 48)));
  auto edge = [&](float angle) {  // clockwise from the top, to the rectangle's rim
    const Vector2 d(std::sin(angle), std::cos(angle));
    // Distances along d to the side and to the top or bottom; the nearer one is the rim. A
    // direction almost parallel to a side gets a huge distance there, so the other wins: straight
    // up in a 100 by 40 rectangle gives 20.
    const float tx = std::fabs(d.x) > 1e-6f ? r.width * 0.5f / std::fabs(d.x) : 1e9f;
    const float ty = std::fabs(d.y) > 1e-6f ? r.height * 0.5f / std::fabs(d.y) : 1e9f;
    return center + d * std::min(tx, ty);
  };
  auto uv = [&](const Vector2& p, float& u, float& v) {
    const float s = (p.x - r.x) / r.width, t = (p.y - r.y) / r.height;
    u = e.region.u0 + (e.region.u1 - e.region.u0) * s;
    v = e.region.v1 + (e.region.v0 - e.region.v1) * t;
  };
  for (int i = 0; i < steps; ++i) {
    const float a0 = amount * 2 * Mathf::PI * static_cast<float>(i) / steps;
    const float a1 = amount * 2 * Mathf::PI * static_cast<float>(i + 1) / steps;
    // The list takes quads, so a wedge repeats its last corner and one of its two triangles is
    // empty. Such a quad is not upright: a mask drops a wedge or leaves it whole.
    const Vector2 lp[4] = {center, edge(a0), edge(a1), edge(a1)};
    Vector2 p[4];
    float u[4], v[4];
    for (int k = 0; k < 4; ++k) {
      p[k] = m.Apply(lp[k]);
      uv(lp[k], u[k], v[k]);
    }
    Emit(p, u, v, static_cast<float>(e.region.layer), c);
  }
}

// Picks a glyph size in device pixels, wraps the text at that size, and repeats with smaller sizes
// until it fits; then places the glyphs twice, shadow first. Positions stay in local pixels with y
// upwards.
void Painter2D::Text(const Affine2& m, const Rect2& r, const std::string& text, float fontSize, TextAnchor align,
                     const Color& color) {
  const float screenScale = ScaleOf(m);
  // A map that shrinks almost to nothing is refused, as its scale is divided by below.
  if (text.empty() || color.a <= 0.002f || !text_.usable() || screenScale < 1e-3f) return;
  const std::u32string all = DecodeUtf8(text);
  const float toDevice = screenScale * pixelScale_;  // device pixels per local pixel
  // Size 20 under a map scale of 1.5 and a pixel scale of 2 asks for glyphs of 60 device pixels,
  // each of which is a third of a local pixel.
  int size = static_cast<int>(std::lround(fontSize * toDevice));
  std::vector<TextLine> lines;
  float local = 1;  // local pixels per device pixel at the chosen size
  // Shrink until the wrapped text fits the rectangle (a long caption in a small button).
  for (;;) {
    local = 1.0f / toDevice;
    lines.clear();
    // A character without a glyph adds no width, just as the drawing loop skips it without moving
    // on.
    auto width = [&](const std::u32string& s) {
      float w = 0;
      for (char32_t c : s)
        if (const Glyph* g = text_.Get(c, size)) w += g->advance;
      return w * local;
    };
    std::u32string line, word;
    // Moves the finished word onto the line, or starts a new line if it no longer fits. An empty
    // word is ignored, so runs of spaces shrink to one. A word wider than the rectangle is not
    // split; it gets its own line and makes the size shrink.
    auto flushWord = [&] {
      if (word.empty()) return;
      const std::u32string joined = line.empty() ? word : line + U' ' + word;
      if (!line.empty() && width(joined) > r.width) {
        lines.push_back({line, width(line)});
        line = word;
      } else {
        line = joined;
      }
      word.clear();
    };
    for (char32_t c : all) {
      if (c == U' ')
        flushWord();
      else if (c == U'\n') {
        // The word before the break still belongs to this line. An empty line is kept, so blank
        // lines count towards the height.
        flushWord();
        lines.push_back({line, width(line)});
        line.clear();
      } else
        word.push_back(c);
    }
    flushWord();
    lines.push_back({line, width(line)});
    const float height = text_.LineHeight(size) * local * static_cast<float>(lines.size());
    float widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    // Height may run over by 5 percent, width not at all. At MIN_SIZE the text is taken as it is,
    // even if it overflows.
    if ((height <= r.height * 1.05f && widest <= r.width) || size <= TextAtlas::MIN_SIZE) break;
    // Truncation makes each step at least one smaller, so the loop ends: 25 goes to 22, then to
    // 19.
    size = std::max(TextAtlas::MIN_SIZE, static_cast<int>(size * 0.9f));
  }
  const float lineH = text_.LineHeight(size) * local;
  const float ascent = text_.Ascent(size) * local;
  const float blockH = lineH * static_cast<float>(lines.size());
  float top;  // local y of the first line's top
  switch (align) {
    case TextAnchor::UpperCenter: top = r.y + r.height; break;
    case TextAnchor::LowerCenter: top = r.y + blockH; break;
    // Other anchors centre the block vertically: 40 high in a rectangle of 100 puts its top at 70.
    default: top = r.y + (r.height + blockH) * 0.5f; break;
  }
  const bool snap = AxisAligned(m);
  const float shadow = std::max(1.5f, fontSize * 0.06f);
  const Color shadowColor(0, 0, 0, 0.35f * color.a);
  // All shadows are emitted before any letter, so one letter's shadow does not come after its
  // neighbour.
  for (int pass = 0; pass < 2; ++pass) {
    const Color& c = pass == 0 ? shadowColor : color;
    const float off = pass == 0 ? shadow : 0.0f;
    for (size_t li = 0; li < lines.size(); ++li) {
      const TextLine& l = lines[li];
      float x = align == TextAnchor::MiddleLeft    ? r.x
                : align == TextAnchor::MiddleRight ? r.x + r.width - l.width
                                                   : r.x + (r.width - l.width) * 0.5f;
      const float baseline = top - lineH * static_cast<float>(li) - ascent;
      for (char32_t ch : l.text) {
        const Glyph* g = text_.Get(ch, size);
        if (!g) continue;
        // A glyph without a picture just moves the pen on.
        if (g->region.width > 0) {
          float gx = x + g->left * local + off;
          // Baseline plus ascent is the line's top, so pictures of any height hang from there.
          float gy = baseline + ascent - static_cast<float>(g->region.height) * local - off;  // the picture's bottom
          const float gw = static_cast<float>(g->region.width) * local,
                      gh = static_cast<float>(g->region.height) * local;
          Affine2 gm = m;
          if (snap) {
            // Whole device pixels keep small glyphs sharp.
            const Vector2 p = m.Apply({gx, gy});
            // Rounds the mapped corner on the device grid: at pixel scale 2, 10.3 becomes 10.5.
            // The pen x stays unrounded, so the errors do not add up along the line.
            const Vector2 sp(std::round(p.x * pixelScale_) / pixelScale_, std::round(p.y * pixelScale_) / pixelScale_);
            gm = Affine2::Translation(sp - p) * m;
          }
          LocalQuad(gm, gx, gy, gx + gw, gy + gh, g->region, 0, 0, 1, 1, c, nullptr);
        }
        x += g->advance * local;
      }
    }
  }
}

// Works directly in screen pixels, without a map, but still under the mask.
void Painter2D::Line(const Vector2& a, const Vector2& b, float width, const Color& ca, const Color& cb) {
  const Vector2 d = b - a;
  const float len = glm::length(d);
  // The normal is divided by the length, so a line of almost no length is dropped.
  if (len < 1e-3f) return;
  // Half the width, at right angles to the line: from (0, 0) to (10, 0) at width 4, n is (0, 2).
  const Vector2 n = Vector2(-d.y, d.x) / len * (width * 0.5f);
  const SpriteEntry& e = sprites_.Get(Sprite{"solid"});
  // All corners sample the middle of the sprite's region, away from its neighbours in the atlas.
  const float uc = (e.region.u0 + e.region.u1) * 0.5f, vc = (e.region.v0 + e.region.v1) * 0.5f;
  const Vector2 p[4] = {a - n, b - n, b + n, a + n};
  const float u[4] = {uc, uc, uc, uc}, v[4] = {vc, vc, vc, vc};
  const Color c[4] = {ca, cb, cb, ca};
  Emit(p, u, v, static_cast<float>(e.region.layer), c);
}

void Painter2D::Point(const Vector2& center, float diameter, const Color& color) {
  const float h = diameter * 0.5f;
  Image(Affine2{}, {center.x - h, center.y - h, diameter, diameter}, Sprite{"soft_dot"}, color);
}

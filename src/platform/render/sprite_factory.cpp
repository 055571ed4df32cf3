/*
 * Draws the game's flat pictures in code, choosing a drawing by the sprite's name. Each drawing
 * lays shapes on a canvas one after another, later ones over earlier ones, so the order of the
 * fills matters. A shape is a distance function, negative inside: the minimum of two joins them,
 * the maximum keeps their overlap, and subtracting a number grows the shape. Coordinates are
 * pixels with y running down. Game pieces are sent to the fruit art instead, and a name that
 * nothing matches still gets a plain panel.
 */
#include "platform/render/sprite_factory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/core/math.h"
#include "platform/render/canvas2d.h"
#include "platform/render/fruit_art.h"

namespace {

using namespace Sdf;

// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is not scanned.
bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
bool EndsWith(const std::string& s, const char* p) {
  const std::string e(p);
  // The length test comes first because the subtraction would wrap around for a string shorter
  // than the suffix.
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// A rounded rectangle, white, a little darker towards its bottom rim (buttons, cards, bars, panels).
Picture RoundedPanel(float corner, float screenBorder, bool rim) {
  // With a rim, a grey box covering y 1 to 63 is drawn first and the white face over it covers
  // only 1 to 59, which leaves four pixels of grey showing at the bottom. Without one the face
  // takes the full height.
  const int S = 64;
  const float r = corner;
  Canvas2D cv(S, S);
  if (rim)
    cv.Fill([&](float x, float y) { return RoundBox(x, y, S * 0.5f, S * 0.5f, S * 0.5f - 1, S * 0.5f - 1, r); },
            Color(0.62f, 0.62f, 0.66f, 1));
  cv.Fill(
      [&](float x, float y) {
        return RoundBox(x, y, S * 0.5f, S * 0.5f - (rim ? 2.0f : 0.0f), S * 0.5f - 1, S * 0.5f - (rim ? 3.0f : 1.0f),
                        r);
      },
      [&](float, float y) { return Mix(Color(1, 1, 1), Color(0.86f, 0.86f, 0.88f), y / S); });
  // The corner radius plus four pixels, such as 26 for a corner of 22. It stays below half the
  // picture's 64 pixels for the corners used here (10, 22 and 24).
  return cv.Done(static_cast<int>(r) + 4, screenBorder);
}

Picture Background() {
  // The colour changes only from top to bottom, so eight pixels of width are enough. The constant
  // distance of -1 counts every pixel as inside.
  Canvas2D cv(8, 64);
  cv.Fill([](float, float) { return -1.0f; },
          [](float, float y) { return Mix(Color(1, 1, 1), Color(0.72f, 0.72f, 0.78f), y / 64); });
  return cv.Done();
}

Picture Solid() {
  Canvas2D cv(4, 4);
  cv.Fill([](float, float) { return -1.0f; }, Color::White());
  return cv.Done();
}

Picture SoftDot() {
  const int S = 32;
  Canvas2D cv(S, S);
  cv.Fill([&](float x, float y) { return Circle(x, y, S * 0.5f, S * 0.5f, S * 0.5f - 1); },
          [&](float x, float y) {
            // Opacity falls with the square of the distance: 1 at the centre, 0.75 halfway out,
            // and about 0.12 at the circle's edge, whose radius is 15 of the 16 pixels.
            const float d = std::hypot(x - S * 0.5f, y - S * 0.5f) / (S * 0.5f);
            return Color(1, 1, 1, std::clamp(1.0f - d * d, 0.0f, 1.0f));
          });
  return cv.Done();
}

Picture Cloud() {
  const int W = 128, H = 80;
  Canvas2D cv(W, H);
  // The puffs and the flat base joined into one outline. A negative grow shrinks every part alike,
  // so the second fill at -3 leaves a three pixel border of the darker blue around the cloud.
  auto shape = [](float x, float y, float grow) {
    return std::min({Circle(x, y, 36, 50, 24 + grow), Circle(x, y, 64, 36, 30 + grow), Circle(x, y, 94, 48, 24 + grow),
                     RoundBox(x, y, 64, 58, 50 + grow, 16 + grow, 16 + grow)});
  };
  cv.Fill([&](float x, float y) { return shape(x, y, 0); }, Color(0.55f, 0.65f, 0.8f, 1));
  cv.Fill([&](float x, float y) { return shape(x, y, -3); },
          [](float, float y) { return Mix(Color(1, 1, 1), Color(0.84f, 0.9f, 0.98f), y / 80); });
  return cv.Done();
}

Picture DashedLine() {
  const int W = 64, H = 8;
  Canvas2D cv(W, H);
  for (int i = 0; i < 8; ++i) {
    // The dashes cover x 1 to 6, 9 to 14 and so on up to 57 to 62. The three pixel gap also holds
    // from the end of one picture to the start of the next when they are laid side by side.
    const float x0 = i * 8.0f + 1;
    cv.Fill([&](float x, float y) { return RoundBox(x, y, x0 + 2.5f, H * 0.5f, 2.5f, 3, 1); }, Color::White());
  }
  return cv.Done();
}

Picture Marker() {
  const int S = 32;
  Canvas2D cv(S, S);
  // Two corners at the top and one at the bottom, so the marker points down.
  cv.Fill([](float x, float y) { return Triangle(x, y, 4, 6, 28, 6, 16, 28); }, Color::White());
  return cv.Done();
}

// A person's bust: head and shoulders, white, for the unit cards (the card tints it by kind).
Picture Portrait() {
  const int S = 96;
  Canvas2D cv(S, S);
  // The shoulders' box reaches down to y = 108 in a picture 96 high, so the bottom edge cuts them
  // off straight and their lower corners never show. The white fill below is three pixels smaller
  // at the head, which leaves the dark outline.
  cv.Fill([](float x, float y) { return std::min(Circle(x, y, 48, 32, 20), RoundBox(x, y, 48, 84, 34, 24, 22)); },
          Color(0.15f, 0.15f, 0.2f, 1));
  cv.Fill([](float x, float y) { return std::min(Circle(x, y, 48, 32, 17), RoundBox(x, y, 48, 85, 31, 22, 20)); },
          Color::White());
  return cv.Done();
}

Picture Coin() {
  const int S = 64;
  Canvas2D cv(S, S);
  cv.Fill([](float x, float y) { return Circle(x, y, 32, 32, 30); }, Color(0.65f, 0.42f, 0.05f, 1));
  cv.Fill([](float x, float y) { return Circle(x, y, 32, 32, 26); },
          [](float x, float y) { return Mix(Color(1, 0.9f, 0.35f), Color(0.93f, 0.62f, 0.1f), (x + y) / 128); });
  // Taking the absolute distance to a circle and subtracting 2 turns a disc into a ring, here from
  // radius 16 to 20.
  cv.Fill([](float x, float y) { return std::fabs(Circle(x, y, 32, 32, 18)) - 2; }, Color(0.8f, 0.55f, 0.08f, 1));
  cv.Fill([](float x, float y) { return RoundBox(x, y, 32, 32, 3, 10, 2); }, Color(0.8f, 0.55f, 0.08f, 1));
  return cv.Done();
}

// Round or triangular signs with a white mark, in the colours people know them by.
Picture Icon(const std::string& kind) {
  // The kinds with a ground of their own, or none, return early; the others share the disc further
  // down and differ in its colour and mark. An unknown kind ends as a blue disc with an "i".
  const int S = 64;
  Canvas2D cv(S, S);
  const Color white = Color::White();
  if (kind == "warning") {
    // Subtracting 2 grows the triangle by two pixels on every side and rounds its corners.
    cv.Fill([](float x, float y) { return Triangle(x, y, 32, 4, 60, 58, 4, 58) - 2; }, Color(0.96f, 0.66f, 0.1f, 1));
    cv.Fill([](float x, float y) { return std::min(Segment(x, y, 32, 22, 32, 40, 3.5f), Circle(x, y, 32, 49, 4)); },
            white);
    return cv.Done();
  }
  if (kind == "lock") {
    const Color metal(0.3f, 0.32f, 0.38f, 1);
    // The shackle is a ring of radius 14 cut off below y = 30. The two legs go on from its ends at
    // x = 18 and 46, and the body, whose top is at y = 28, is drawn afterwards to hide where they
    // stop.
    cv.Fill([](float x, float y) { return std::max(std::fabs(Circle(x, y, 32, 26, 14)) - 4.5f, y - 30.0f); }, metal);
    cv.Fill([](float x,
               float y) { return std::min(Segment(x, y, 18, 24, 18, 32, 4.5f), Segment(x, y, 46, 24, 46, 32, 4.5f)); },
            metal);
    cv.Fill([](float x, float y) { return RoundBox(x, y, 32, 44, 22, 16, 5); }, Color(0.96f, 0.72f, 0.2f, 1));
    cv.Fill([](float x, float y) { return std::min(Circle(x, y, 32, 41, 4.5f), Segment(x, y, 32, 42, 32, 51, 2.5f)); },
            metal);
    return cv.Done();
  }
  if (kind == "pause") {  // two bars alone: the button under them gives the ground
    cv.Fill(
        [](float x, float y) { return std::min(RoundBox(x, y, 22, 32, 7, 21, 3), RoundBox(x, y, 42, 32, 7, 21, 3)); },
        white);
    return cv.Done();
  }
  if (kind == "ad") {
    cv.Fill([](float x, float y) { return RoundBox(x, y, 32, 32, 28, 22, 8); }, Color(0.95f, 0.45f, 0.15f, 1));
    cv.Fill([](float x, float y) { return Triangle(x, y, 25, 20, 25, 44, 45, 32); }, white);
    return cv.Done();
  }
  if (kind == "sound_on" || kind == "sound_off") {
    const bool on = kind == "sound_on";
    cv.Fill([](float x, float y) { return Circle(x, y, 32, 32, 29); },
            on ? Color(0.2f, 0.62f, 0.35f, 1) : Color(0.45f, 0.47f, 0.53f, 1));
    cv.Fill([](float x,
               float y) { return std::min(RoundBox(x, y, 19, 32, 5, 7, 2), Triangle(x, y, 17, 32, 33, 16, 33, 48)); },
            white);
    if (on)
      cv.Fill(
          [](float x, float y) {
            const float arcs =
                std::min(std::fabs(Circle(x, y, 30, 32, 10)) - 2.5f, std::fabs(Circle(x, y, 30, 32, 18)) - 2.5f);
            return std::max(arcs, 34.0f - x);  // the right-hand halves: sound going out
          },
          white);
    else
      cv.Fill(
          [](float x, float y) { return std::min(Segment(x, y, 38, 25, 50, 39, 3), Segment(x, y, 50, 25, 38, 39, 3)); },
          white);
    return cv.Done();
  }
  const Color disc = kind == "success"    ? Color(0.2f, 0.7f, 0.3f)
                     : kind == "error"    ? Color(0.85f, 0.2f, 0.2f)
                     : kind == "close"    ? Color(0.35f, 0.36f, 0.42f)
                     : kind == "question" ? Color(0.5f, 0.3f, 0.8f)
                                          : Color(0.2f, 0.5f, 0.9f);
  cv.Fill([](float x, float y) { return Circle(x, y, 32, 32, 29); }, disc);
  if (kind == "success") {
    cv.Fill(
        [](float x, float y) { return std::min(Segment(x, y, 19, 33, 28, 42, 4), Segment(x, y, 28, 42, 45, 23, 4)); },
        white);
  } else if (kind == "error" || kind == "close") {
    // Both kinds get the same cross and are told apart by the disc's colour alone, red or grey.
    cv.Fill(
        [](float x, float y) { return std::min(Segment(x, y, 21, 21, 43, 43, 4), Segment(x, y, 43, 21, 21, 43, 4)); },
        white);
  } else if (kind == "question") {
    cv.Fill(
        [](float x, float y) {
          const float ring = std::fabs(Circle(x, y, 32, 24, 9)) - 3.5f;
          // The distance of 100 puts those pixels well outside the ring. The stroke from (36, 32)
          // to (32, 38) then leads from the open end of the hook down towards the dot.
          const float cut = (y > 26 && x < 32) ? 100.0f : ring;  // leave the lower left of the hook open
          return std::min({cut, Segment(x, y, 36, 32, 32, 38, 3.5f), Circle(x, y, 32, 48, 4)});
        },
        white);
  } else {
    cv.Fill([](float x, float y) { return std::min(Segment(x, y, 32, 30, 32, 46, 4), Circle(x, y, 32, 19, 4.5f)); },
            white);
  }
  return cv.Done();
}

// A gloved hand pointing down, white with a dark outline so that it reads over any screen; the tip
// of the finger is the middle of the picture's bottom edge.
Picture Hand() {
  const int W = 96, H = 132;
  Canvas2D cv(W, H);
  // Finger, palm, thumb, knuckles and cuff as one shape, so that no outline runs between them. The
  // dark fill uses it grown by 3.5 pixels and the pale fill uses it as it is.
  auto shape = [](float x, float y) {
    return std::min({RoundBox(x, y, 48, 92, 11, 34, 11), RoundBox(x, y, 62, 44, 28, 26, 14), Circle(x, y, 70, 68, 10),
                     Circle(x, y, 84, 62, 8), Segment(x, y, 36, 44, 22, 62, 9), RoundBox(x, y, 62, 12, 24, 9, 4)});
  };
  cv.Fill([&](float x, float y) { return shape(x, y) - 3.5f; }, Color(0.18f, 0.14f, 0.2f, 1));
  cv.Fill(shape, [](float, float y) { return Mix(Color(1, 1, 1), Color(0.86f, 0.88f, 0.94f), y / 132); });
  // The folded fingers' creases.
  cv.Fill([](float x,
             float y) { return std::min(Segment(x, y, 62, 58, 62, 70, 1.5f), Segment(x, y, 77, 56, 77, 66, 1.5f)); },
          Color(0.18f, 0.14f, 0.2f, 0.7f));
  return cv.Done();
}

Picture StudioLogo() {
  const int S = 128;
  Canvas2D cv(S, S);
  cv.Fill([](float x, float y) { return Circle(x, y, 64, 64, 60); }, Color(0.95f, 0.5f, 0.15f, 1));
  cv.Fill([](float x, float y) { return std::fabs(Circle(x, y, 64, 64, 50)) - 3; }, Color(1, 1, 1, 0.9f));
  // A fox's head: ears and muzzle.
  cv.Fill(
      [](float x, float y) {
        return std::min({Triangle(x, y, 34, 30, 54, 52, 36, 62), Triangle(x, y, 94, 30, 92, 62, 74, 52),
                         Triangle(x, y, 36, 52, 92, 52, 64, 98)});
      },
      Color::White());
  cv.Fill([](float x, float y) { return std::min(Circle(x, y, 52, 66, 4), Circle(x, y, 76, 66, 4)); },
          Color(0.3f, 0.15f, 0.05f, 1));
  cv.Fill([](float x, float y) { return Circle(x, y, 64, 92, 5); }, Color(0.3f, 0.15f, 0.05f, 1));
  return cv.Done();
}

}  // namespace

// An arena's picture: its field seen from behind the player's side under the sky, in the colours of
// the arena's number (grass, sand, snow, dusk, then round again).
Picture Arena(const std::string& number) {
  // The four colours that make one look: the sky's two ends and the two bands of the field.
  struct Look {
    Color skyTop, skyBottom, field, stripe;
  };
  static const Look kLooks[] = {
      {Color(0.45f, 0.7f, 0.98f), Color(0.8f, 0.92f, 1.0f), Color(0.42f, 0.72f, 0.32f), Color(0.5f, 0.8f, 0.38f)},
      {Color(0.98f, 0.75f, 0.45f), Color(1.0f, 0.92f, 0.75f), Color(0.86f, 0.7f, 0.42f), Color(0.92f, 0.78f, 0.5f)},
      {Color(0.6f, 0.72f, 0.85f), Color(0.88f, 0.92f, 0.97f), Color(0.9f, 0.93f, 0.97f), Color(0.8f, 0.86f, 0.93f)},
      {Color(0.3f, 0.2f, 0.45f), Color(0.85f, 0.45f, 0.4f), Color(0.32f, 0.42f, 0.3f), Color(0.38f, 0.5f, 0.34f)},
  };
  int n = 0;  // the number's last digits are enough to pick a look (and a long one cannot overflow)
  // Characters other than digits are skipped. Cutting to three digits does not change the look,
  // because 1000 is a multiple of 4.
  for (char ch : number) n = ch >= '0' && ch <= '9' ? (n * 10 + (ch - '0')) % 1000 : n;
  // Adding 3 makes number 1 the first look without going below zero: 1 gives 0, 4 gives 3 and 5
  // gives 0 again. A name without digits leaves n at 0 and gets the fourth look.
  const Look& look = kLooks[static_cast<size_t>((n + 3) % 4)];
  const int S = 96;
  Canvas2D cv(S, S);
  auto tile = [](float x, float y) { return RoundBox(x, y, 48, 48, 46, 46, 14); };
  cv.Fill(tile, Color(0.15f, 0.15f, 0.2f, 1));
  auto inner = [](float x, float y) { return RoundBox(x, y, 48, 48, 43, 43, 12); };
  cv.Fill(inner, [&](float, float y) { return Mix(look.skyTop, look.skyBottom, y / S); });
  // The field narrows towards the horizon; alternate bands across it.
  cv.Fill(
      [&](float x, float y) {
        // The field is where three shapes overlap: the tile's inside, a triangle with its tip at y
        // = 10, and everything below y = 40. The tip is thus hidden, and the field starts about 53
        // pixels wide at the horizon.
        return std::max({inner(x, y), Triangle(x, y, 48, 10, -32, 100, 128, 100), 40.0f - y});
      },
      [&](float, float y) { return static_cast<int>((y - 40) / 9) % 2 ? look.stripe : look.field; });
  return cv.Done();
}

// A stick held by its grip, white (the item tints it).
Picture Stick() {
  const int S = 96;
  Canvas2D cv(S, S);
  // The same stroke at radius 7 and then 5 leaves a two pixel outline; the grip goes on last to
  // cover the lower end of both.
  cv.Fill([](float x, float y) { return Segment(x, y, 24, 76, 74, 18, 7); }, Color(0.15f, 0.15f, 0.2f, 1));
  cv.Fill([](float x, float y) { return Segment(x, y, 24, 76, 74, 18, 5); }, Color::White());
  cv.Fill([](float x, float y) { return Segment(x, y, 20, 80, 34, 64, 8); }, Color(0.35f, 0.22f, 0.12f, 1));
  return cv.Done();
}

// The spinner's dial, from its name "dial_<sectors>_<sweep degrees>": a half disc whose sectors, from
// -sweep to +sweep about the upright, alternate in two warm colours, with a dark rim.
Picture Dial(const std::string& spec) {
  // These values remain for whatever part of the text sscanf cannot read, so "5" alone means five
  // sectors over the full half disc.
  int sectors = 1, sweep = 90;
  std::sscanf(spec.c_str(), "%d_%d", &sectors, &sweep);
  sectors = std::clamp(sectors, 1, 64);
  // At least one degree keeps the division by 2 * half below away from zero, and at most 90 keeps
  // the sectors within the half disc.
  const float half = static_cast<float>(std::clamp(sweep, 1, 90)) * Mathf::Deg2Rad;
  const int W = 192, H = 96;
  const float cx = W * 0.5f, cy = H - 1.0f, r = H - 3.0f;  // pixel rows run down: the centre is the bottom edge
  Canvas2D cv(W, H);
  // The maximum with y - cy cuts the circle at its centre line, leaving the upper half. The
  // coloured disc is four pixels smaller in radius, which makes the rim.
  cv.Fill([&](float x, float y) { return std::max(Circle(x, y, cx, cy, r + 2), y - cy); },
          Color(0.15f, 0.12f, 0.2f, 1));
  cv.Fill([&](float x, float y) { return std::max(Circle(x, y, cx, cy, r - 2), y - cy); },
          [&](float x, float y) {
            const float a = std::atan2(x - cx, cy - y);  // 0 straight up, positive to the right
            // Angles beyond the sweep stay grey, so a dial of less than 90 degrees shows unused
            // ground on both sides.
            if (std::fabs(a) > half) return Color(0.3f, 0.3f, 0.38f, 1);
            // For "5_60" each sector spans 24 degrees, and straight up gives 60 / 120 * 5 = 2.5,
            // so sector 2. At the right end of the sweep the quotient reaches the sector count
            // itself, hence the limit to the last sector.
            const int k =
                std::min(sectors - 1, static_cast<int>((a + half) / (2 * half) * static_cast<float>(sectors)));
            return k % 2 ? Color(0.98f, 0.62f, 0.2f, 1) : Color(1.0f, 0.84f, 0.3f, 1);
          });
  return cv.Done();
}

// The pictures of the power-ups' first-use explanations: a fruit and the bomb that takes it; a row of
// small fruits struck out; a small fruit that grows into a larger one.
Picture Tutorial(const std::string& kind) {
  const int S = 128;
  Canvas2D cv(S, S);
  cv.Fill([](float x, float y) { return RoundBox(x, y, 64, 64, 62, 62, 18); }, Color(0.93f, 0.9f, 0.84f, 1));
  // A ball in three layers: a rim in the colour scaled by half, the body three pixels smaller, and
  // a pale highlight to the upper left. For r = 30 the highlight has radius 6 and sits 10.5 pixels
  // off centre on each axis.
  auto disc = [&](float cx, float cy, float r, const Color& c) {
    cv.Fill([=](float x, float y) { return Circle(x, y, cx, cy, r); }, Scale(c, 0.5f));
    cv.Fill([=](float x, float y) { return Circle(x, y, cx, cy, r - 3); }, c);
    cv.Fill([=](float x, float y) { return Circle(x, y, cx - r * 0.35f, cy - r * 0.35f, r * 0.2f); },
            Color(1, 1, 1, 0.55f));
  };
  const Color red(0.9f, 0.2f, 0.2f, 1), orange(0.98f, 0.6f, 0.15f, 1), dark(0.2f, 0.2f, 0.25f, 1);
  if (kind == "remove") {
    disc(56, 72, 30, red);
    // The fuse and its spark come before the bomb, whose disc then covers the fuse's lower end.
    cv.Fill([](float x, float y) { return Segment(x, y, 98, 30, 108, 16, 3); }, Color(0.45f, 0.3f, 0.15f, 1));
    cv.Fill([](float x, float y) { return Circle(x, y, 109, 14, 5); }, orange);
    disc(92, 40, 16, dark);
  } else if (kind == "group") {
    // The cross is filled after the three fruits so that it strikes them out rather than lying
    // behind them.
    for (float cx : {30.0f, 64.0f, 98.0f}) disc(cx, 70, 14, orange);
    cv.Fill([](float x,
               float y) { return std::min(Segment(x, y, 16, 40, 112, 100, 5), Segment(x, y, 112, 40, 16, 100, 5)); },
            red);
  } else {
    disc(32, 84, 14, red);
    cv.Fill(
        [](float x, float y) {
          return std::min(
              {Segment(x, y, 50, 72, 72, 50, 4), Segment(x, y, 72, 50, 60, 50, 4), Segment(x, y, 72, 50, 72, 62, 4)});
        },
        Color(0.2f, 0.6f, 0.25f, 1));
    disc(92, 44, 26, orange);
  }
  return cv.Done();
}

// Any tint other than white makes a sprite a piece, whatever its name, so a tinted "button" goes
// to the fruit art too.
bool SpriteFactory::IsPiece(const Sprite& sprite) {
  return FruitArt::Knows(sprite.name) || StartsWith(sprite.name, "fruit_") || !(sprite.tint == Color::White());
}

// Zero for all that is not a piece: the drawings above have fixed canvas sizes and take no
// resolution.
int SpriteFactory::Resolution(const Sprite& sprite) { return IsPiece(sprite) ? FruitArt::Resolution(sprite) : 0; }

// The first match wins, so the order of the tests is part of the naming rules. Prefixes are cut
// off before the rest is passed on: "dial_5_60" reaches the dial as "5_60".
Picture SpriteFactory::Make(const Sprite& sprite) const {
  const std::string& n = sprite.name;
  // Tested before the piece check, so a sprite without a name is a plain white square even when it
  // has a tint.
  if (n.empty()) return Solid();
  if (IsPiece(sprite)) return FruitArt::Draw(sprite);
  // Must stand before the general "icon_" test, which would otherwise draw the coin as the blue
  // fallback sign.
  if (StartsWith(n, "icon_coin")) return Coin();
  if (StartsWith(n, "icon_")) return Icon(n.substr(5));
  if (StartsWith(n, "portrait_")) return Portrait();
  if (n == "studio_logo") return StudioLogo();
  if (n == "pointer_hand") return Hand();
  if (StartsWith(n, "arena_")) return Arena(n.substr(6));
  if (StartsWith(n, "dial_")) return Dial(n.substr(5));
  if (StartsWith(n, "stick_")) return Stick();
  if (StartsWith(n, "tutorial_")) return Tutorial(n.substr(9));
  if (n == "cloud") return Cloud();
  if (n == "fail_line") return DashedLine();
  if (n == "soft_dot") return SoftDot();
  if (n == "drop_marker") return Marker();
  if (n == "solid") return Solid();
  if (StartsWith(n, "bar_")) return RoundedPanel(24, 1000, false);  // a pill at any height
  // Comes after "bar_" but before "box_" and "card_": "card_background" gets the gradient, while
  // "bar_background" is still a pill.
  if (EndsWith(n, "_background")) return Background();
  if (StartsWith(n, "box_")) return RoundedPanel(10, 10, false);
  if (n == "button" || StartsWith(n, "card_")) return RoundedPanel(22, 34, true);
  // Any name not matched above ends here, so a misspelt one shows up as a plain panel and not as
  // an error.
  return RoundedPanel(22, 30, false);
}

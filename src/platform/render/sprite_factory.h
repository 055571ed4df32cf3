// The game's art, made at start-up from a sprite's name: one generator per family of names (the
// fruit-drop pieces in fruit_art, rounded buttons and panels, bars, backgrounds, icons, portraits,
// the cloud). Shapes are drawn white where the widget or renderer gives the colour, and in the
// sprite's tint where the picture carries its own colour (a fruit of a kind).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/widgets.h"

// A generated picture: premultiplied RGBA rows, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Pixels at each edge that keep their size when the picture is stretched (nine-slice); 0 = stretch.
  int border = 0;
  // The size, in canvas pixels, that border takes on screen (clamped to half the drawn rectangle).
  float screenBorder = 0;
};

class SpriteFactory {
 public:
  Picture Make(const Sprite& sprite) const;
  // A piece of the fruit-drop packs (a known piece name, or any tinted picture).
  static bool IsPiece(const Sprite& sprite);
  // The picture's side when it depends on the size it is shown at (the pieces); 0 for pictures of
  // one size.
  static int Resolution(const Sprite& sprite);
};

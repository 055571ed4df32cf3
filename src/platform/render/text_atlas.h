// Glyphs of the interface's labels, rasterised by SDL_ttf at the pixel size they are shown at and
// packed into the atlas's glyph layers. A size seen for the first time opens the font at it; when
// the layers fill up (a window resized many times) they are emptied and refilled with what shows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/render/texture_atlas.h"

struct Glyph {
  AtlasRegion region;  // width 0 for a glyph with no ink (a space)
  float advance = 0;   // pixels
  float left = 0;      // from the pen to the picture's left edge
};

class TextAtlas {
 public:
  static constexpr int FIRST_LAYER = 2, LAST_LAYER = 3;
  static constexpr int MIN_SIZE = 6, MAX_SIZE = 160;

  // Opens the font file; without it (or SDL_ttf) every label is left out, said once on stderr.
  TextAtlas(TextureAtlas& atlas, const std::string& fontPath);
  ~TextAtlas();
  bool usable() const { return fonts_ != nullptr; }

  // The glyph of a code point at a pixel size (clamped to the limits); nullptr when none can be made.
  const Glyph* Get(char32_t c, int pixelSize);
  // Line metrics at a pixel size: distance from the top to the baseline, and from line to line.
  float Ascent(int pixelSize);
  float LineHeight(int pixelSize);
  // True once after the glyph layers were emptied: packed regions from before are gone.
  bool TakeReset();

 private:
  struct Fonts;
  struct Metrics {
    float ascent, lineHeight;
  };
  void* Font(int pixelSize);
  int Clamp(int pixelSize) const;

  TextureAtlas& atlas_;
  std::unique_ptr<Fonts> fonts_;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
  bool reset_ = false;
};

// Decodes UTF-8 into code points; a broken sequence reads as U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

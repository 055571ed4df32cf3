/*
 * Packs pictures on shelves, rows of fixed height stacked down each layer, over one pixel buffer
 * in memory. Allocate only reserves room; Write then fills it and widens the layer's changed box,
 * which TakeChanged hands over and clears. Reset forgets the shelves, after which new regions may
 * overlap those given out before.
 */
#include "platform/render/texture_atlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

TextureAtlas::TextureAtlas() : pixels_(static_cast<size_t>(SIZE) * SIZE * 4 * LAYERS, 0), layers_(LAYERS) {}

std::optional<AtlasRegion> TextureAtlas::Allocate(int w, int h, int firstLayer, int lastLayer) {
  if (w <= 0 || h <= 0 || w + 2 * PADDING > SIZE || h + 2 * PADDING > SIZE) return std::nullopt;
  for (int l = std::max(firstLayer, 0); l <= std::min(lastLayer, LAYERS - 1); ++l)
    if (auto r = AllocateIn(l, w, h)) return r;
  return std::nullopt;
}

std::optional<AtlasRegion> TextureAtlas::AllocateIn(int layer, int w, int h) {
  Layer& L = layers_[static_cast<size_t>(layer)];
  const int pw = w + 2 * PADDING, ph = h + 2 * PADDING;
  Shelf* shelf = nullptr;
  // The lowest shelf that fits wastes the least height.
  for (Shelf& s : L.shelves)
    if (s.height >= ph && s.x + pw <= SIZE && (!shelf || s.height < shelf->height)) shelf = &s;
  if (!shelf) {
    if (L.top + ph > SIZE) return std::nullopt;
    // A new shelf is exactly as high as the padded picture: one 30 high opens a shelf of 38, which
    // later takes anything up to 30 high.
    L.shelves.push_back({L.top, ph, 0});
    L.top += ph;
    shelf = &L.shelves.back();
  }
  const int x = shelf->x + PADDING, y = shelf->y + PADDING;
  shelf->x += pw;
  const float inv = 1.0f / static_cast<float>(SIZE);
  return AtlasRegion{layer, x * inv, y * inv, (x + w) * inv, (y + h) * inv, w, h};
}

void TextureAtlas::Write(const AtlasRegion& r, const uint8_t* rgba) {
  uint8_t* base = pixels_.data() + static_cast<size_t>(r.layer) * SIZE * SIZE * 4;
  // Turns the texture coordinates back into the pixel position that AllocateIn chose: 4 was stored
  // as 4/1024 and comes back as 4.
  const int x0 = static_cast<int>(r.u0 * SIZE + 0.5f), y0 = static_cast<int>(r.v0 * SIZE + 0.5f);
  for (int y = -PADDING; y < r.height + PADDING; ++y) {
    // For a picture 10 high, y runs from -4 to 13 but reads only rows 0 to 9.
    const int sy = std::clamp(y, 0, r.height - 1);
    for (int x = -PADDING; x < r.width + PADDING; ++x) {
      const int sx = std::clamp(x, 0, r.width - 1);
      std::memcpy(base + (static_cast<size_t>(y0 + y) * SIZE + static_cast<size_t>(x0 + x)) * 4,
                  rgba + (static_cast<size_t>(sy) * r.width + static_cast<size_t>(sx)) * 4, 4);
    }
  }
  Box& c = layers_[static_cast<size_t>(r.layer)].changed;
  const Box written{x0 - PADDING, y0 - PADDING, x0 + r.width + PADDING, y0 + r.height + PADDING};
  // An empty box is replaced, not merged, since merging with its zeros would stretch the result to
  // the layer's corner.
  c = c.empty() ? written
                : Box{std::min(c.x0, written.x0), std::min(c.y0, written.y0), std::max(c.x1, written.x1),
                      std::max(c.y1, written.y1)};
}

TextureAtlas::Box TextureAtlas::TakeChanged(int layer) {
  return std::exchange(layers_[static_cast<size_t>(layer)].changed, Box{});
}

void TextureAtlas::Reset(int firstLayer, int lastLayer) {
  for (int l = std::max(firstLayer, 0); l <= std::min(lastLayer, LAYERS - 1); ++l) {
    Layer& L = layers_[static_cast<size_t>(l)];
    L.shelves.clear();
    L.top = 0;  // the old pixels stay until new pictures are written over them
  }
}

// The pictures and glyphs the frame draws, packed into the layers of one texture array, so that
// everything flat on screen is drawn from one texture in one batch. CPU side only: the GL renderer
// uploads what changed (TakeChanged).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Where a packed picture lies: its layer and texture coordinates (v grows downwards, as the rows do).
struct AtlasRegion {
  int layer = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0;  // pixels
};

class TextureAtlas {
 public:
  static constexpr int SIZE = 1024;  // pixels on a side of each layer
  static constexpr int LAYERS = 4;
  static constexpr int PADDING = 4;  // around each picture, so that filtering never reads a neighbour

  TextureAtlas();

  // Room for a picture of w x h pixels in layers first to last (shelf packing); nothing when full.
  std::optional<AtlasRegion> Allocate(int w, int h, int firstLayer, int lastLayer);
  // Copies premultiplied RGBA rows into an allocated region; the padding repeats the edge pixels.
  void Write(const AtlasRegion& r, const uint8_t* rgba);
  // Empties layers first to last for new pictures (what was packed there is gone).
  void Reset(int firstLayer, int lastLayer);

  const uint8_t* Pixels(int layer) const { return pixels_.data() + static_cast<size_t>(layer) * SIZE * SIZE * 4; }
  // The pixels of a layer written since the last call (the one renderer that draws from this atlas
  // asks), as a box of rows and columns [x0, x1) x [y0, y1); empty when none. At first every layer
  // counts as written.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  Box TakeChanged(int layer);

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Layer {
    std::vector<Shelf> shelves;
    int top = 0;  // first row below the last shelf
    Box changed{0, 0, SIZE, SIZE};
  };
  std::optional<AtlasRegion> AllocateIn(int layer, int w, int h);

  std::vector<uint8_t> pixels_;
  std::vector<Layer> layers_;
};

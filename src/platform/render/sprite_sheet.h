// The sprites drawn so far, made by the sprite factory on first sight of a name (and tint) and kept
// in the atlas's sprite layers for the rest of the run.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/render/sprite_factory.h"
#include "platform/render/texture_atlas.h"

struct SpriteEntry {
  AtlasRegion region;
  int border = 0;          // nine-slice edge in texture pixels; 0 = stretched
  float screenBorder = 0;  // the edge's size in canvas pixels
};

class SpriteSheet {
 public:
  static constexpr int FIRST_LAYER = 0, LAST_LAYER = 1;

  explicit SpriteSheet(TextureAtlas& atlas) : atlas_(atlas) {}
  // The packed picture of a sprite; a plain white square when the layers are full.
  const SpriteEntry& Get(const Sprite& sprite);
  size_t size() const { return entries_.size(); }

 private:
  using Key = std::tuple<std::string, float, float, float, float, int>;  // name, tint, resolution
  TextureAtlas& atlas_;
  SpriteFactory factory_;
  std::map<Key, SpriteEntry> entries_;
};

/*
 * Looks a picture up by name, tint and resolution; on a miss the factory makes it, the atlas finds
 * it room, and the entry is kept for later calls.
 */
#include "platform/render/sprite_sheet.h"

#include <cstdio>

const SpriteEntry& SpriteSheet::Get(const Sprite& sprite) {
  const Key key{sprite.name,   sprite.tint.r, sprite.tint.g,
                sprite.tint.b, sprite.tint.a, SpriteFactory::Resolution(sprite)};
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  Picture p = factory_.Make(sprite);
  auto region = atlas_.Allocate(p.width, p.height, FIRST_LAYER, LAST_LAYER);
  if (!region) {
    // The fallback below asks for "solid" itself, so this case must end here or Get would call
    // itself forever.
    if (sprite.name == "solid") {
      static const SpriteEntry none{};
      return none;
    }
    // Not the game's log: drawing leaves the trace as a headless run writes it.
    std::fprintf(stderr, "render: the sprite layers are full; %s is drawn plain\n", sprite.name.c_str());
    return entries_[key] = Get(Sprite{"solid"});
  }
  atlas_.Write(*region, p.rgba.data());
  return entries_[key] = SpriteEntry{*region, p.border, p.screenBorder};
}

// The pieces of the fruit-drop packs, drawn from their sprite names: fruits (natural shapes with
// stems, leaves, seeds and segments), candies (glossy sweets of many shapes), planets (shaded spheres
// and a ringed one) and gems (faceted cuts). Each piece fills a convex outline that its collider
// takes too, so that what the player sees is what touches.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/sprite_factory.h"

namespace FruitArt {
// Whether the name is a piece of one of the packs (e.g. "fruit_pear", "gem_ruby").
bool Knows(const std::string& spriteName);
// The convex outline that the piece's picture fills, counter-clockwise around the piece's origin, in
// units of its radius (the picture spans -1..1 on both axes). Curved outlines are given by `corners`
// points (at least 3); faceted ones by the cut's own corners. A name the packs do not know gives the
// regular polygon of `corners` that a plain round piece fills.
std::vector<Vector2> Outline(const std::string& spriteName, int corners);
// The picture's side in pixels for a sprite shown at its size, so that large pieces stay sharp.
int Resolution(const Sprite& sprite);
// A piece's picture in its sprite's tint (the tint is the piece's main colour).
Picture Draw(const Sprite& sprite);
}  // namespace FruitArt

// The fruit-drop pieces: every piece of every pack fills the outline its collider takes, and that
// outline is one convex Box2D polygon.
#include <gtest/gtest.h>

#include <cmath>

#include "content/fruit_drop_data.h"
#include "platform/render/canvas2d.h"
#include "platform/render/fruit_art.h"

namespace {
// Compares the drawn pixels of fruit pieces with their collider outlines, both in a space that
// runs from -1 to 1 on each axis with v pointing up. Alpha maps such a point to a pixel, flipping
// v because row 0 is the top, and gives 0 outside the picture. The first test samples every
// shipped piece on a grid and compares counts; the second covers a name the art does not know.
float Alpha(const Picture& p, float u, float v) {
  const int x = static_cast<int>((u + 1) * 0.5f * static_cast<float>(p.width));
  const int y = static_cast<int>((1 - v) * 0.5f * static_cast<float>(p.height));
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
  return p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + 3] / 255.0f;
}
}  // namespace

TEST(FruitArt, EveryPieceFillsItsColliderAndDrawsLittleOutsideIt) {
  const std::vector<content::FruitSkinData> skins = content::LoadFruitSkins();
  ASSERT_EQ(skins.size(), 4u);
  for (const content::FruitSkinData& skin : skins)
    for (const content::FruitKindData& kind : skin.fruits) {
      const std::string& name = kind.sprite;
      ASSERT_TRUE(FruitArt::Knows(name)) << name;
      const std::vector<Vector2> outline = FruitArt::Outline(name, 8);
      ASSERT_GE(outline.size(), 3u) << name;
      EXPECT_LE(outline.size(), 8u) << name << ": one Box2D polygon";
      for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()], c = outline[(i + 2) % outline.size()];
        // The cross product of two successive edges is positive for a left turn. The indices wrap
        // round, so the closing corners are checked too, and three points in a line fail.
        EXPECT_GT((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), 0) << name << ": convex, counter-clockwise";
      }
      const Picture pic = FruitArt::Draw(Sprite{name, {kind.radius * 200, kind.radius * 200}, kind.color});
      // Sampled over the picture: what the collider holds is drawn, and what is drawn lies in the
      // collider but for small stems, leaves and rings.
      int inside = 0, insideDrawn = 0, drawn = 0, drawnOutside = 0;
      for (float v = -1; v <= 1; v += 0.02f)
        for (float u = -1; u <= 1; u += 0.02f) {
          const float d = Sdf::Polygon(u, v, outline);
          const bool opaque = Alpha(pic, u, v) > 0.5f;
          // Negative distance is inside. Samples less than 0.08 within the edge are left out, so a
          // soft or slightly uneven rim does not count against the piece.
          if (d < -0.08f) {
            ++inside;
            insideDrawn += opaque;
          }
          if (opaque) {
            ++drawn;
            drawnOutside += d > 0.06f;
          }
        }
      // If no sample fell inside, 0/0 gives NaN, which fails the comparison.
      EXPECT_GT(static_cast<float>(insideDrawn) / static_cast<float>(inside), 0.9f) << name;
      EXPECT_LT(static_cast<float>(drawnOutside) / static_cast<float>(drawn), 0.06f) << name;
    }
}

TEST(FruitArt, AnUnknownPieceIsAPlainDiscWithARoundCollider) {
  const std::vector<Vector2> outline = FruitArt::Outline("fruit_durian", 12);
  ASSERT_EQ(outline.size(), 12u);
  for (const Vector2& p : outline) EXPECT_NEAR(glm::length(p), 1.0f, 0.06f);
  EXPECT_FALSE(FruitArt::Knows("fruit_durian"));
}

// The atlas tells its one renderer which pixels changed since it last asked, so that a new glyph
// uploads a few rows, not a whole layer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/texture_atlas.h"

namespace {
TEST(TextureAtlasTest, ChangedBoxesCoverEveryWriteWithItsPaddingAndEmptyOnceTaken) {
  TextureAtlas atlas;
  const TextureAtlas::Box whole = atlas.TakeChanged(1);  // at first, everything
  EXPECT_EQ(whole.x1 - whole.x0, TextureAtlas::SIZE);
  EXPECT_EQ(whole.y1 - whole.y0, TextureAtlas::SIZE);
  EXPECT_TRUE(atlas.TakeChanged(1).empty());

  const std::vector<uint8_t> pixels(10 * 6 * 4, 255);
  const AtlasRegion a = *atlas.Allocate(10, 6, 1, 1), b = *atlas.Allocate(10, 6, 1, 1);
  atlas.Write(a, pixels.data());
  atlas.Write(b, pixels.data());
  const int pad = TextureAtlas::PADDING;
  const TextureAtlas::Box box = atlas.TakeChanged(1);
  auto column = [](const AtlasRegion& r) { return static_cast<int>(r.u0 * TextureAtlas::SIZE + 0.5f); };
  auto row = [](const AtlasRegion& r) { return static_cast<int>(r.v0 * TextureAtlas::SIZE + 0.5f); };
  EXPECT_EQ(box.x0, std::min(column(a), column(b)) - pad);
  EXPECT_EQ(box.x1, std::max(column(a), column(b)) + 10 + pad);
  EXPECT_EQ(box.y0, std::min(row(a), row(b)) - pad);
  EXPECT_EQ(box.y1, std::max(row(a), row(b)) + 6 + pad);
  EXPECT_TRUE(atlas.TakeChanged(1).empty());
  EXPECT_TRUE(atlas.TakeChanged(0).x1 > 0) << "another layer keeps its own changes";
}
}  // namespace

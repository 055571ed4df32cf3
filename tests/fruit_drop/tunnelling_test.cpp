// Fruits thrown hard at the box's walls and floor, at the game's physics step, stay inside.
#include "fruit_board_fixture.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace {
struct Throw {
  Vector2 velocity;
  const char* what;
};
}  // namespace

TEST_F(FruitBoardTest, FruitsOfEverySizeThrownFromTheTopNeverPassThroughTheWallsOrTheFloor) {
  LoadBoard();
  ASSERT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  const Throw throws[] = {
      {{0, -15}, "dropped from the top"},  // about the speed of a fall from the cloud
      {{0, -40}, "thrown down"},           // 0.8 units per step, more than the small fruits' size
      {{-35, -10}, "thrown at the left wall"},
      {{35, -10}, "thrown at the right wall"},
  };
  Random::InitState(7);
  int drops = 0;
  for (const Throw& th : throws) {
    for (int round = 0; round < 3; ++round) {
      // One fruit of every size, in a shuffled order, one after another from the top of the box.
      std::vector<Ref<Fruit>> thrown;
      int order[11];
      for (int i = 0; i < 11; ++i) order[i] = i + 1;
      for (int i = 10; i > 0; --i) std::swap(order[i], order[Random::Range(0, i + 1)]);
      for (int id : order) {
        const float r = Radius(id);
        const float x = Random::Range(kLeft + r, kRight - r);
        Fruit* f = Place(id, {x, 3.4f});
        f->rb->SetGravityScale(1.5f);
        f->rb->SetVelocity(th.velocity);
        thrown.emplace_back(f);
        ++drops;
        for (int frame = 0; frame < 12; ++frame) {
          Frames(1);
          for (Fruit* g : board().LiveFruits()) {
            if (g->isOnSpawnPoint) continue;
            const Vector3 p = g->transform().position();
            ASSERT_GT(p.x, kLeft) << th.what << ": fruit " << g->Id() << " passed the left wall";
            ASSERT_LT(p.x, kRight) << th.what << ": fruit " << g->Id() << " passed the right wall";
            ASSERT_GT(p.y, kFloor) << th.what << ": fruit " << g->Id() << " passed the floor";
          }
        }
      }
      RunFor(1.0);
      for (Fruit* g : board().LiveFruits()) {
        if (g->isOnSpawnPoint) continue;
        const Bounds b = g->coll->bounds();
        EXPECT_GT(b.min().x, kLeft - 0.03f) << th.what << ": fruit " << g->Id() << " sunk into the left wall";
        EXPECT_LT(b.max().x, kRight + 0.03f) << th.what << ": fruit " << g->Id() << " sunk into the right wall";
        EXPECT_GT(b.min().y, kFloor - 0.03f) << th.what << ": fruit " << g->Id() << " sunk into the floor";
      }
      // Empty the box for the next round.
      for (Fruit* g : board().LiveFruits())
        if (!g->isOnSpawnPoint && !g->HasCollided) g->Explode();
      RunFor(0.5);
    }
  }
  EXPECT_EQ(drops, 4 * 3 * 11);
}

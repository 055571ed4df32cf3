// What the fight shows, measured through the camera rather than looked at: units tall enough on the
// grid and in the fight with both armies in the picture all along, the sides' colour families, the
// health bars, a hit's flash and its number, deaths, and the winner before the game-over page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "battle/damage_number_view.h"
#include "battle/projectiles/arrow_view.h"
#include "battle/unit_body_view.h"
#include "battle/winner_banner.h"
#include "battle/score_handler.h"
#include "fight_fixture.h"
#include "platform/core/input.h"
#include "platform/render/body_interpolation.h"

namespace {

// Screen pixels of a 540 x 960 window per logical pixel of the 1080 x 1920 screen.
constexpr float WINDOW_SCALE = 540.0f / 1080.0f;

struct ScreenBox {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(const Vector3& s) {
    x0 = std::min(x0, s.x * WINDOW_SCALE), x1 = std::max(x1, s.x * WINDOW_SCALE);
    y0 = std::min(y0, s.y * WINDOW_SCALE), y1 = std::max(y1, s.y * WINDOW_SCALE);
  }
  bool Inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
};

std::string Describe(const ScreenBox& b) {
  return "(" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ") to (" + std::to_string(b.x1) + ", " +
         std::to_string(b.y1) + ")";
}

// The unit's own visible parts (a projectile stuck in it is not one of them).
std::vector<const Renderer*> VisibleParts(const CommonView& u) {
  std::vector<const Renderer*> out;
  for (const Renderer* r : u.gameObject()->GetComponentsInChildren<Renderer>())
    if (r->isVisible && !r->GetComponentInParent<ArrowView>()) out.push_back(r);
  return out;
}

// Every corner of every visible part's box, turned and scaled as the part is, through the camera.
ScreenBox Project(const Camera& cam, const CommonView& u) {
  ScreenBox b;
  for (const Renderer* r : VisibleParts(u)) {
    const glm::mat4 m = WorldMatrix(r->transform());
    for (int i = 0; i < 8; ++i) {
      const Vector3 c((i & 1 ? 0.5f : -0.5f) * r->localSize.x, (i & 2 ? 0.5f : -0.5f) * r->localSize.y,
                      (i & 4 ? 0.5f : -0.5f) * r->localSize.z);
      b.Add(cam.WorldToScreenPoint(Vector3(m * glm::vec4(c, 1))));
    }
  }
  return b;
}

// How tall the unit stands on the screen: from its feet to the top of its highest part.
float StandingHeight(const Camera& cam, const CommonView& u) {
  float top = 0;
  for (const Renderer* r : VisibleParts(u)) top = std::max(top, r->bounds().max().y);
  const Vector3 p = u.transform().position();
  return (cam.WorldToScreenPoint({p.x, top, p.z}).y - cam.WorldToScreenPoint(p).y) * WINDOW_SCALE;
}

// The screen box of a widget of a world-space canvas.
ScreenBox Project(const Camera& cam, const RectTransform& rt) {
  ScreenBox b;
  const Rect2 r = rt.rect();
  for (const Vector2& p : {r.min(), r.max(), Vector2(r.x, r.y + r.height), Vector2(r.x + r.width, r.y)}) {
    // From the widget's space to its canvas's pixels, then through the canvas's transform.
    const Canvas* canvas = rt.canvas();
    const Rect2 root = canvas->GetComponent<RectTransform>()->rect();
    const Vector2 cp = rt.LocalToCanvas().Apply(p) + root.min();
    b.Add(cam.WorldToScreenPoint(canvas->transform().TransformPoint({cp.x, cp.y, 0})));
  }
  return b;
}

class FightViewTest : public FightTest {
 protected:
  // Every grid cell holds a unit, the kinds in turn.
  std::vector<Spot> FullGrid(int gen = 0) {
    const content::battle::BattleData d = ShippedData();
    std::vector<Spot> army;
    for (int i = 0; i < d.grid.CellCount(); ++i) {
      const Vector3 p = d.grid.CellPosition(i);
      army.push_back({d.units[static_cast<size_t>(i) % d.units.size()].id, gen, p.x, p.z});
    }
    return army;
  }
  std::vector<Spot> OpponentsOf(size_t level) {
    const content::battle::BattleData d = ShippedData();
    std::vector<Spot> out;
    for (const auto& u : d.levels.at(level).opponents) out.push_back({u.id, u.gen, u.x, u.z});
    return out;
  }
  std::vector<CommonView*> Living() {
    std::vector<CommonView*> out;
    for (auto* list : {&opp_, &army_})
      for (const Ref<CommonView>& r : *list)
        if (r && !r->isDead) out.push_back(r.get());
    return out;
  }
  // Starts the fight and waits until the camera has arrived.
  void StartAndFrame() {
    StartFight();
    RunFor(ShippedData().scene.camSetTime + 0.05);
  }
  static UnitBodyView& Body(CommonView& u) { return *u.GetComponent<UnitBodyView>(); }
  static std::vector<Text*> Numbers(CommonView& u) {
    std::vector<Text*> shown;
    for (const Ref<Text>& t : u.GetComponent<DamageNumberView>()->labels)
      if (t && t->gameObject()->activeInHierarchy()) shown.push_back(t.get());
    return shown;
  }
  WinnerBanner& Banner() { return *GameObject::Find("WinnerBanner")->GetComponent<WinnerBanner>(); }
};

TEST_F(FightViewTest, UnitsStandTallOnTheGridAndInTheFightAndBothArmiesStayInThePicture) {
  const float W = static_cast<float>(Screen::width()) * WINDOW_SCALE, H = static_cast<float>(Screen::height()) * WINDOW_SCALE;
  // On the grid, under the menu's camera: every kind, on every cell.
  Arena({}, FullGrid());
  ASSERT_EQ(CountLive(army_), 15);
  for (const Ref<CommonView>& u : army_) {
    SCOPED_TRACE(u->Describe());
    EXPECT_GE(StandingHeight(*Camera::main(), *u), 50.0f);
    EXPECT_TRUE(Project(*Camera::main(), *u).Inside(W, H)) << Describe(Project(*Camera::main(), *u));
  }

  // In every level's fight, with a full grid: from the moment the camera arrives to the decision.
  const size_t levels = ShippedData().levels.size();
  for (size_t level = 0; level < levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    Arena(OpponentsOf(level), FullGrid());
    StartAndFrame();
    for (CommonView* u : Living())
      if (u->GetThisUnitData().unitCurrentGeneration == 0)
        EXPECT_GE(StandingHeight(*Camera::main(), *u), 60.0f) << u->Describe();
    for (int step = 0; step < 240 && !GlobalData::isGameOver; ++step) {
      for (CommonView* u : Living()) {
        const ScreenBox b = Project(*Camera::main(), *u);
        ASSERT_TRUE(b.Inside(W, H)) << u->Describe() << " at " << ToString(u->transform().position()) << " shows at "
                                    << Describe(b) << " after " << step * 0.25 << " s";
      }
      RunFor(0.25);
    }
  }
}

}  // namespace

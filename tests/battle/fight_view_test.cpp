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
#include "battle/weapons/melee_weapons.h"
#include "battle/weapons/thrown_weapon.h"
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
  const float W = static_cast<float>(Screen::width()) * WINDOW_SCALE,
              H = static_cast<float>(Screen::height()) * WINDOW_SCALE;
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
    for (CommonView* u : Living()) {
      if (u->GetThisUnitData().unitCurrentGeneration == 0) {
        EXPECT_GE(StandingHeight(*Camera::main(), *u), 60.0f) << u->Describe();
      }
    }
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

// The hue of a colour in degrees (0 red, 120 green, 240 blue) and its saturation.
float Hue(const Color& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
  if (d <= 0) return 0;
  float h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.0f) : hi == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
  h *= 60;
  return h < 0 ? h + 360 : h;
}
float Saturation(const Color& c) {
  const float hi = std::max({c.r, c.g, c.b});
  return hi > 0 ? (hi - std::min({c.r, c.g, c.b})) / hi : 0;
}

TEST_F(FightViewTest, EachSideWearsItsColourFamilyOnTheBodyAndEachKindItsOwnAccentOnBothSides) {
  Enter();
  const content::battle::BattleData d = ShippedData();
  std::map<std::string, std::vector<Color>> accents[2];  // per side, per kind: its own parts' colours
  for (const auto& kind : d.units)
    for (bool isPlayer : {true, false}) {
      SCOPED_TRACE(kind.id + (isPlayer ? " of the player" : " of the opponent"));
      GameObject* go = GameObject::Create(kind.id);
      content::battle::BuildUnit(*go, d, kind, 0, isPlayer);
      Frames(1);  // the weapon takes its side's colour at its first frame
      GameObject* model = go->transform().Find("Model")->gameObject();
      for (const char* part : {"Body", "ArmL", "ArmR", "LegL", "LegR"}) {
        const Color c = model->transform().Find(part)->gameObject()->GetComponent<Renderer>()->material.color;
        const float hue = Hue(c);
        EXPECT_GE(Saturation(c), 0.5f) << part;
        if (isPlayer)
          EXPECT_TRUE(hue >= 200 && hue <= 250) << part << " hue " << hue;
        else
          EXPECT_TRUE(hue <= 15 || hue >= 345) << part << " hue " << hue;
      }
      std::vector<Color>& mine = accents[isPlayer ? 0 : 1][kind.id];
      mine.push_back(model->transform().Find("Belt")->gameObject()->GetComponent<Renderer>()->material.color);
      for (const auto& part : kind.look)
        mine.push_back(model->transform().Find(part.name)->gameObject()->GetComponent<Renderer>()->material.color);
      // The weapon's own piece leans to the side's hue (stones and flasks keep theirs).
      const Weapon* weapon = go->GetComponent<AttackHandler>()->ActiveWeapon();
      const Renderer* piece = nullptr;
      if (auto* melee = dynamic_cast<const MeleeWeapon*>(weapon)) piece = melee->weapon->GetComponent<Renderer>();
      if (auto* thrown = dynamic_cast<const ThrownWeapon*>(weapon)) piece = thrown->weaponMesh.get();
      if (piece) {
        EXPECT_EQ(isPlayer, piece->material.color.b > piece->material.color.r);
      }
      Objects::Destroy(go);
    }
  std::set<std::vector<float>> looks;
  for (const auto& [id, colours] : accents[0]) {
    EXPECT_EQ(colours, accents[1][id]) << id << " keeps its accent on both sides";
    std::vector<float> flat;
    for (const Color& c : colours) flat.insert(flat.end(), {c.r, c.g, c.b});
    looks.insert(flat);
  }
  EXPECT_EQ(looks.size(), d.units.size()) << "every kind looks its own";
}

TEST_F(FightViewTest, EveryLivingUnitShowsAHealthBarThroughTheFightThatTurnsRedAsItsHealthFalls) {
  const float W = static_cast<float>(Screen::width()) * WINDOW_SCALE,
              H = static_cast<float>(Screen::height()) * WINDOW_SCALE;
  Arena(OpponentsOf(4), FullGrid());
  const auto bar = [](CommonView& u) { return u.scoreHandler.get(); };
  for (CommonView* u : Living()) EXPECT_FALSE(bar(*u)->playerCanvas->activeSelf()) << u->Describe();
  StartAndFrame();
  for (CommonView* u : Living()) {
    SCOPED_TRACE(u->Describe());
    ASSERT_TRUE(bar(*u)->playerCanvas->activeInHierarchy());
    ASSERT_NE(bar(*u)->healthFrame->rectTransform()->canvas(), nullptr);  // what draws it
    const ScreenBox b = Project(*Camera::main(), *bar(*u)->healthFrame->rectTransform());
    EXPECT_GE(b.x1 - b.x0, 40.0f);
    EXPECT_GE(b.y1 - b.y0, 6.0f);
    EXPECT_TRUE(b.Inside(W, H)) << Describe(b);
    const float hue = Hue(bar(*u)->healthFrame->color);  // the frame tells the side
    EXPECT_TRUE(u->isThisMainPlayer ? hue >= 200 && hue <= 250 : hue <= 15 || hue >= 345) << hue;
  }
  // Full, then hurt: green, then red.
  CommonView& hurt = Opp(0);
  ScoreHandler& sh = *bar(hurt);
  const Color full = sh.healthBar->color;
  EXPECT_GT(full.g, full.r * 1.5f);
  hurt.healthHandler->ReduceHealth(hurt.totalHealth * 0.8f, nullptr);
  RunFor(0.2);
  EXPECT_NEAR(sh.healthBar->fillAmount, 0.2f, 0.02f);
  EXPECT_GT(sh.healthBar->color.r, sh.healthBar->color.g * 1.5f);
  hurt.healthHandler->ReduceHealth(1e6f, nullptr);
  Frames(1);
  EXPECT_FALSE(sh.playerCanvas->activeSelf());  // the dead show none
}

TEST_F(FightViewTest, AHitFlashesItsUnitAndTheHealthItTookRisesFromWhereItLanded) {
  Arena({{"sword", 0, -3, 3}}, {{"sword", 0, -3, 0}});
  Player()->debugDontGetAttacked = true;  // only the player's sword strikes
  StartFight();
  CommonView& victim = Opp(0);
  const float full = victim.totalHealth;
  for (int frame = 0; frame < 300 && victim.totalHealth == full; ++frame) Frames(1);
  ASSERT_LT(victim.totalHealth, full);
  const float lost = full - victim.totalHealth;
  Mine(0).healthHandler->ReduceHealth(1e6f, nullptr);  // no second blow
  EXPECT_EQ(Body(victim).flash(), 0.0f);
  Frames(1);  // the body and the numbers see the hit in the next frame
  EXPECT_GT(Body(victim).flash(), 0.5f);
  const std::vector<Text*> numbers = Numbers(victim);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0]->text, "-" + std::to_string(static_cast<int>(std::lround(lost))));
  const Vector3 at = numbers[0]->transform().position();
  EXPECT_LT(Vec3::Distance(at, victim.attackPoint->transform().position()), 1.0f);
  RunFor(0.3);
  EXPECT_EQ(Body(victim).flash(), 0.0f);
  ASSERT_EQ(Numbers(victim).size(), 1u);
  EXPECT_GT(numbers[0]->transform().position().y, at.y + 0.5f);
  RunFor(DamageNumberView::LIFETIME - 0.3 + 0.05);
  EXPECT_TRUE(Numbers(victim).empty());
}

TEST_F(FightViewTest, ADeadUnitFallsOverThenFadesAwayWithItsDroppedWeapon) {
  Arena({{"sword", 0, -3, 12}}, {{"archar", 0, -3, 0}});
  StartFight();
  Frames(2);
  CommonView& dead = Opp(0);
  std::vector<Renderer*> parts = dead.gameObject()->GetComponentsInChildren<Renderer>();
  parts.push_back(dead.GetComponent<SwordHandler>()->weapon->GetComponent<Renderer>());
  dead.healthHandler->ReduceHealth(1e6f, &Mine(0));
  RunFor(UnitBodyView::FALL_TIME + 0.1);
  const Transform& model = *dead.transform().Find("Model");
  const float pitch = model.localEulerAngles().x;
  EXPECT_LT(pitch > 180 ? pitch - 360 : pitch, -70.0f);  // on its back
  EXPECT_EQ(Body(dead).opacity(), 1.0f);
  RunFor(UnitBodyView::FADE_AFTER + UnitBodyView::FADE_TIME * 0.5 - UnitBodyView::FALL_TIME - 0.1);
  EXPECT_GT(Body(dead).opacity(), 0.2f);
  EXPECT_LT(Body(dead).opacity(), 0.8f);
  for (Renderer* r : parts) EXPECT_LT(r->material.color.a, 0.9f) << r->gameObject()->name();
  RunFor(UnitBodyView::FADE_TIME * 0.5 + 0.1);
  for (Renderer* r : parts) EXPECT_FALSE(r->isVisible) << r->gameObject()->name();
}

TEST_F(FightViewTest, TheWinnerIsShownUntilTheGameOverPageComesAtItsUsualTime) {
  struct Case {
    const char* name;
    bool playerWins;
    float wait;  // the level's wait before the game-over page
    const char* title;
  } cases[] = {{"won", true, 2.5f, "Victory!"}, {"lost", false, 1.5f, "Defeat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena({{"sword", 0, -3, 12}}, {{"archar", 0, -3, 0}});
    StartAndFrame();
    EXPECT_FALSE(Banner().isShown());
    CommonView& loser = c.playerWins ? Opp(0) : Mine(0);
    CommonView& winner = c.playerWins ? Mine(0) : Opp(0);
    loser.healthHandler->ReduceHealth(1e6f, &winner);
    Frames(2);
    ASSERT_TRUE(Banner().isShown());
    EXPECT_EQ(Banner().playerWon(), c.playerWins);
    EXPECT_EQ(Banner().title->text, c.title);
    EXPECT_TRUE(Banner().panel->activeInHierarchy());
    // The survivor hops for joy while the page waits.
    float highest = 0;
    const double start = Time::timeAsDouble();
    while (Time::timeAsDouble() - start < c.wait - 0.2) {
      Frames(1);
      highest = std::max(highest, winner.transform().Find("Model")->localPosition().y);
    }
    EXPECT_GT(highest, 0.3f);
    EXPECT_TRUE(Banner().isShown());
    EXPECT_TRUE(GlobalData::isInGamePlay);  // the game-over page is not asked for yet
    RunFor(0.4);
    EXPECT_FALSE(GlobalData::isInGamePlay);
    EXPECT_FALSE(Banner().isShown());
    EXPECT_FALSE(Banner().panel->activeInHierarchy());
    RunFor(1.2);  // behind the page's loading panel
    EXPECT_TRUE(Shown(content::battle::GAME_OVER_PATH));
    GlobalData::Reset();
  }
}

}  // namespace

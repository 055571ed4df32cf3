// The feedback components: a pressed button shrinks in its drawing only and springs back; panels
// fade and zoom with their hit area following the zoom; coin counters end on the balance whatever
// the animation did; a camera shake moves the view, not the camera, and leaves the game's random
// numbers alone.
#include <algorithm>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/render/rendering.h"
#include "platform/ui/interface_layer.h"
#include "support/engine_fixture.h"
#include "support/ui_widgets.h"
#include "toolkit/feedback/camera_shake.h"
#include "toolkit/feedback/coin_counter.h"
#include "toolkit/feedback/panel_transition.h"
#include "toolkit/feedback/press_feedback.h"

namespace {
using test_ui::Widget;
// A full-screen ad that a test opens and closes.
class Cover : public EngineService {
 public:
  bool on = false;
  bool CoversScreen() const override { return on; }
};

class FeedbackTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = test_ui::MakeCanvas("Canvas");
  }
  // Past the event system's guard on widgets that have just come on screen.
  void Settle() { RunFor(0.5); }
  Button* CountingButton(GameObject* go) {
    auto* b = go->AddComponent<Button>();
    b->onClick.AddListener([this] { ++clicks; });
    return b;
  }
  void Pointer(PointerEvent e, float x, float y) {
    Input::QueuePointer(e, {x, y});
    engine->Tick(kFrame);
  }
  void Tap(float x, float y) {
    Pointer(PointerEvent::Down, x, y);
    Pointer(PointerEvent::Up, x, y);
  }
  GameObject* canvas = nullptr;
  int clicks = 0;
};

TEST_F(FeedbackTest, APressedButtonShrinksInItsDrawingSpringsBackPastItsSizeAndStillClicksAtItsEdge) {
  GameObject* go = Widget("Button", canvas, 540, 960, 400, 200);
  CountingButton(go);
  auto* press = go->AddComponent<PressFeedback>();
  Settle();
  // 3 pixels inside the right edge: outside the button as it is drawn while pressed.
  const float edge = 540 + 200 - 3;
  Pointer(PointerEvent::Down, edge, 960);
  Frames(10);
  EXPECT_FLOAT_EQ(press->DrawnScale(), PressFeedback::PRESSED_SCALE);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f) << "the place the pointer hits stays";
  Pointer(PointerEvent::Up, edge, 960);
  EXPECT_EQ(clicks, 1) << "a release at the edge of a shrunk button clicks it";
  float largest = 0;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    largest = std::max(largest, press->DrawnScale());
  }
  EXPECT_GT(largest, 1.01f) << "springs past its size";
  EXPECT_FLOAT_EQ(press->DrawnScale(), 1.0f) << "and settles on it";

  // A button that takes no clicks does not answer the finger either.
  go->GetComponent<Button>()->interactable = false;
  Pointer(PointerEvent::Down, 540, 960);
  Frames(10);
  EXPECT_FLOAT_EQ(press->DrawnScale(), 1.0f);
  Pointer(PointerEvent::Up, 540, 960);
}

TEST_F(FeedbackTest, APanelFadesAndZoomsInWithItsHitAreaThenGoesOutLettingThePointerThrough) {
  GameObject* under = Widget("Under", canvas, 540, 960, 1080, 1920);
  int underClicks = 0;
  under->AddComponent<Button>()->onClick.AddListener([&] { ++underClicks; });
  GameObject* panel = Widget("Panel", canvas, 540, 960, 1080, 1920);
  // The button's right edge is 350 px right of the panel's centre; zoomed in by 6 % it reaches 371.
  CountingButton(Widget("Button", panel, 540 + 300, 960, 100, 100));
  auto* fade = panel->AddComponent<PanelTransition>();
  panel->SetActive(false);
  // A panel that has just opened takes no tap for a moment; here it does, to see where it is hit.
  EventSystem::current()->newWidgetGuard = 0;

  PanelTransition::SetShown(panel, true);
  const auto* group = panel->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_LT(group->alpha, 0.5f);
  EXPECT_GT(panel->transform().localScale().x, 1.03f);
  Tap(540 + 358, 960);
  EXPECT_EQ(clicks, 1) << "the zoomed button is hit where it is drawn";
  RunFor(PanelTransition::IN_TIME);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
  Tap(540 + 358, 960);
  EXPECT_EQ(clicks, 1) << "at rest the button is back at its own size";
  EXPECT_EQ(underClicks, 0) << "and the panel blocks what lies under it";

  PanelTransition::SetShown(panel, false);
  EXPECT_FALSE(PanelTransition::IsShown(*panel));
  EXPECT_TRUE(panel->activeSelf()) << "on its way out";
  Tap(540 + 300, 960);
  EXPECT_EQ(clicks, 1) << "a panel going out takes no taps";
  EXPECT_EQ(underClicks, 1) << "and lets them through";
  RunFor(PanelTransition::OUT_TIME);
  EXPECT_FALSE(panel->activeSelf());

  // Shown again on its way out, it comes back and stays.
  PanelTransition::SetShown(panel, true);
  RunFor(PanelTransition::IN_TIME);
  PanelTransition::SetShown(panel, false);
  Frames(3);
  PanelTransition::SetShown(panel, true);
  RunFor(PanelTransition::IN_TIME + PanelTransition::OUT_TIME);
  EXPECT_TRUE(PanelTransition::IsShown(*panel));
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FALSE(fade->isHiding());
}

TEST_F(FeedbackTest, ACoinCounterCountsEarningsUpAndEndsOnTheLastBalanceItWasGiven) {
  GameObject* icon = Widget("Icon", canvas, 100, 1800, 70, 70);
  GameObject* go = Widget("Coins", canvas, 200, 1800, 200, 80);
  auto* label = go->AddComponent<Text>();
  auto* counter = go->AddComponent<CoinCounter>();
  counter->target = icon->GetComponent<RectTransform>();
  const double whole =
      CoinCounter::FLIGHT_TIME + CoinCounter::STAGGER * CoinCounter::MAX_COINS + CoinCounter::COUNT_TIME;

  CoinCounter::Show(label, 100);
  EXPECT_EQ(label->text, "100") << "the first balance shows at once";
  CoinCounter::Show(label, 350);
  Frames(1);
  EXPECT_EQ(label->text, "100") << "earned coins count once they land";
  EXPECT_GT(counter->flyingCoins(), 0u);
  std::vector<int> seen;
  for (double t = 0; t < whole; t += kFrame) {
    Frames(1);
    seen.push_back(std::stoi(label->text));
  }
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "it only counts up";
  EXPECT_EQ(label->text, "350");
  EXPECT_EQ(counter->flyingCoins(), 0u);

  struct Case {
    const char* what;
    std::vector<int> balances;  // given one after another, a few frames apart
    int ends;
  } cases[] = {
      {"a second earning while counting", {600, 900}, 900},
      {"spending while counting shows at once", {1200, 40}, 40},
      {"an earning that undoes a spending", {10, 2000}, 2000},
  };
  for (const Case& c : cases) {
    for (int b : c.balances) {
      CoinCounter::Show(label, b);
      Frames(20);
    }
    if (c.balances.back() < c.balances.front()) {
      EXPECT_EQ(label->text, std::to_string(c.ends)) << c.what;
    }
    RunFor(whole);
    EXPECT_EQ(label->text, std::to_string(c.ends)) << c.what;
    EXPECT_EQ(counter->shown(), c.ends) << c.what;
  }

  // An earning under a full-screen ad opened with it waits for the ad to go.
  Cover& ad = engine->AddService(std::make_unique<Cover>());
  CoinCounter::Show(label, 2100);
  ad.on = true;
  RunFor(whole);
  EXPECT_EQ(label->text, "2000");
  EXPECT_EQ(counter->flyingCoins(), 0u);
  ad.on = false;
  Frames(2);
  EXPECT_GT(counter->flyingCoins(), 0u);
  RunFor(whole);
  EXPECT_EQ(label->text, "2100");

  // Hidden mid-count, it shows the balance when seen again.
  CoinCounter::Show(label, 2500);
  Frames(2);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(label->text, "2500");
}

TEST_F(FeedbackTest, AShakeMovesTheViewNotTheCameraAndDrawsNoRandomNumbers) {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<Camera>();
  cam->orthographic = true;
  go->transform().SetPosition({1, 2, -10});
  go->AddComponent<CameraShake>();
  Frames(1);
  const Vector3 touch = cam->ScreenToWorldPoint({300, 400, 10});

  Random::InitState(5);
  const float expected = Random::Range(0.0f, 1.0f);
  Random::InitState(5);
  CameraShake::Shake(0.2f);
  float largest = 0;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    largest = std::max(largest, glm::length(cam->viewShift));
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, -10));
    EXPECT_EQ(cam->ScreenToWorldPoint({300, 400, 10}), touch) << "a touch lands where it would";
  }
  EXPECT_GT(largest, 0.02f);
  EXPECT_LE(largest, 0.2f * 1.5f);
  RunFor(CameraShake::DURATION);
  EXPECT_EQ(cam->viewShift, Vector2(0.0f)) << "back exactly at rest";
  EXPECT_FALSE(go->GetComponent<CameraShake>()->isShaking());
  EXPECT_EQ(Random::Range(0.0f, 1.0f), expected);
}

}  // namespace

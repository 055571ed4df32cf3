// The scroll view on the pointer: the content follows the finger along the axes that are on, a
// clamped content keeps the viewport covered, and inertia lets it glide on after the release.
#include "platform/core/input.h"
#include "platform/ui/interface_layer.h"
#include "support/engine_fixture.h"

namespace {

class ScrollRectTest : public EngineTest {
 protected:
  // A 400 x 400 viewport about the screen's centre over a content of the given size.
  ScrollRect* View(Vector2 contentSize) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("View", &canvas->transform());
    view->AddComponent<RectTransform>()->SetSizeDelta({400, 400});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", &view->transform());
    auto* s = view->AddComponent<ScrollRect>();
    s->content = content->AddComponent<RectTransform>();
    s->content->SetSizeDelta(contentSize);
    return s;
  }
  void Drag(Vector2 from, Vector2 to) {
    Input::QueuePointer(PointerEvent::Down, from);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
      Input::QueuePointer(PointerEvent::Move, from + (to - from) * (static_cast<float>(i) / 10.0f));
      Frames(1);
    }
    Input::QueuePointer(PointerEvent::Up, to);
    Frames(1);
  }
  static Vector2 At(const ScrollRect& s) { return s.content->anchoredPosition(); }
};

TEST_F(ScrollRectTest, TheContentFollowsTheFingerAlongItsAxesWithinItsBounds) {
  ScrollRect* s = View({1200, 400});
  s->vertical = false;
  s->inertia = false;
  Drag({540, 960}, {390, 1000});
  EXPECT_EQ(At(*s), Vector2(-150, 0)) << "horizontal only, from the press on";
  Drag({540, 960}, {-200, 960});
  EXPECT_EQ(At(*s).x, -400) << "the content's right edge stops at the viewport's";
  s->movementType = ScrollRect::MovementType::Unrestricted;
  Drag({540, 960}, {240, 960});
  EXPECT_EQ(At(*s).x, -700);
}

TEST_F(ScrollRectTest, AReleasedContentGlidesAndSlowsDown) {
  ScrollRect* s = View({4000, 400});
  s->movementType = ScrollRect::MovementType::Unrestricted;
  Drag({540, 960}, {340, 960});
  const float released = At(*s).x;
  Frames(10);
  const float soon = At(*s).x;
  EXPECT_LT(soon, released);
  RunFor(5);
  const float later = At(*s).x;
  Frames(10);
  EXPECT_NEAR(At(*s).x, later, 0.5f) << "come to rest";
  EXPECT_LT(later, soon);
  // A new press stops the glide at once.
  Drag({540, 960}, {340, 960});
  Input::QueuePointer(PointerEvent::Down, {540, 960});
  Frames(1);
  const float held = At(*s).x;
  Frames(10);
  EXPECT_EQ(At(*s).x, held);
}

}  // namespace

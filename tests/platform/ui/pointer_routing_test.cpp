// The interface as a pointer drives it: widget rectangles from anchors and transforms, the topmost
// widget taking the press, what blocks and what lets the pointer through, clicks and drags.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/ui/interface_layer.h"
#include "support/engine_fixture.h"
#include "support/ui_widgets.h"

namespace {
using test_ui::MakeCanvas;
using test_ui::Widget;

// Records the pointer events one widget receives.
class Probe : public Behaviour,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
 public:
  std::vector<std::string> events;
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData&) override { events.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
  bool WantsUpdates() const override { return false; }
};

class PointerRoutingTest : public EngineTest {
 protected:
  Button* ButtonAt(const std::string& name, GameObject* parent, float x, float y, int* clicks) {
    auto* b = Widget(name, parent, x, y, 200, 100)->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void Tap(float x, float y) {
    Input::QueuePointer(PointerEvent::Down, {x, y});
    engine->Tick(kFrame);
    Input::QueuePointer(PointerEvent::Up, {x, y});
    engine->Tick(kFrame);
  }
  void Pointer(PointerEvent e, float x, float y) {
    Input::QueuePointer(e, {x, y});
    engine->Tick(kFrame);
  }
  // Lets widgets just made come out of their guard against stray taps.
  void Settle() { RunFor(EventSystem::current()->newWidgetGuard); }
};

TEST_F(PointerRoutingTest, AnchorsAndPivotPlaceTheRectangleInItsParent) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = Widget("Panel", canvas, 540, 960, 600, 400);
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, size, position;
    Rect2 expected;  // in canvas pixels
  } cases[] = {
      // stretched over the panel, inset by 10 on each side
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {250, 770, 580, 380}},
      // anchored to the panel's top right, pivot at its own top right
      {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {740, 1110, 100, 50}},
      // a bottom strip with a fixed height, moved up by 5
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 5}, {240, 765, 600, 60}},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Child", &panel->transform());
    auto* r = go->AddComponent<RectTransform>();
    r->SetAnchorMin(c.anchorMin);
    r->SetAnchorMax(c.anchorMax);
    r->SetPivot(c.pivot);
    r->SetSizeDelta(c.size);
    r->SetAnchoredPosition(c.position);
    const Rect2 got = r->CanvasBounds();
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(got.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(got.height, c.expected.height, 1e-3f);
  }
}

TEST_F(PointerRoutingTest, TheTopmostWidgetTakesThePress) {
  int under = 0, over = 0, otherCanvas = 0;
  GameObject* high = MakeCanvas("High", 10);
  GameObject* low = MakeCanvas("Low", 0);  // made later, drawn below
  ButtonAt("Under", low, 300, 300, &under);
  ButtonAt("Over", low, 350, 300, &over);  // a later sibling overlaps the first one's right half
  ButtonAt("OtherCanvas", high, 700, 300, &otherCanvas);
  ButtonAt("Hidden", low, 700, 300, &under);
  Settle();

  Tap(230, 300);  // only Under is here
  Tap(330, 300);  // both: the later sibling is on top
  Tap(700, 300);  // the higher canvas is on top of the lower one
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(otherCanvas, 1);
  EXPECT_EQ(EventSystem::current()->RaycastTop({330, 300})->name(), "Over");
}

TEST_F(PointerRoutingTest, APopUpBlocksWhatIsUnderItUnlessItsGroupLetsThePointerThrough) {
  int clicks = 0;
  GameObject* canvas = MakeCanvas("Canvas");
  ButtonAt("Button", canvas, 540, 960, &clicks);
  GameObject* popUp = Widget("PopUp", canvas, 540, 960, 1080, 1920);  // a full-screen shade
  Settle();
  Tap(540, 960);
  EXPECT_EQ(clicks, 0) << "the pop-up's shade takes the press";
  EXPECT_TRUE(EventSystem::IsPointOverUI({540, 960}));

  popUp->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  Tap(540, 960);
  EXPECT_EQ(clicks, 1) << "a group that does not block lets the pointer through its subtree";

  // A button that cannot be pressed still covers what lies under it.
  int below = 0;
  ButtonAt("Below", canvas, 200, 200, &below);
  Button* disabled = ButtonAt("Disabled", canvas, 200, 200, &clicks);
  disabled->interactable = false;
  Settle();
  Tap(200, 200);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(clicks, 1);

  // A full-screen ad covers everything.
  struct Cover : EngineService {
    bool CoversScreen() const override { return true; }
  };
  popUp->SetActive(false);
  engine->AddService(std::make_unique<Cover>());
  Tap(540, 960);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::current()->PressTargetAt({540, 960}), nullptr);
  EXPECT_TRUE(EventSystem::IsPointOverUI({10, 10}));
}

TEST_F(PointerRoutingTest, AScaledPanelsButtonIsHitWhereItIsDrawn) {
  int clicks = 0;
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = Widget("Panel", canvas, 540, 960, 400, 400, false);
  // The button sits 100 px right of the panel's centre; at twice the size it is drawn 200 px right.
  ButtonAt("Button", panel, 300, 200, &clicks)->GetComponent<RectTransform>()->SetSizeDelta({60, 60});
  panel->transform().SetLocalScale(Vector3(2.0f));
  Settle();
  Tap(640, 960);
  EXPECT_EQ(clicks, 0) << "where the unscaled button would be, nothing is drawn";
  Tap(740, 960);
  EXPECT_EQ(clicks, 1);
  Tap(795, 960);  // inside the doubled 120 px button
  EXPECT_EQ(clicks, 2);

  // A panel shrunk to nothing by its hide animation has no hit area at all.
  panel->transform().SetLocalScale(Vector3(0.0f));
  Tap(540, 960);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRoutingTest, AClickIsAPressAndAReleaseOnTheSameWidget) {
  int a = 0, b = 0;
  GameObject* canvas = MakeCanvas("Canvas");
  ButtonAt("A", canvas, 200, 200, &a);
  ButtonAt("B", canvas, 800, 200, &b);
  Pointer(PointerEvent::Down, 200, 200);
  Pointer(PointerEvent::Move, 800, 200);
  Pointer(PointerEvent::Up, 800, 200);
  EXPECT_EQ(a + b, 0);
  // The script's press goes through the same click, wherever the button is drawn.
  EXPECT_TRUE(GameObject::Find("Canvas/A")->GetComponent<Button>()->Press());
  EXPECT_EQ(a, 1);
}

TEST_F(PointerRoutingTest, ADragBeginsOnlyPastTheThresholdAndCancelsTheClickOfAButtonInside) {
  int clicks = 0;
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* carousel = Widget("Carousel", canvas, 540, 960, 1080, 600);
  auto* probe = carousel->AddComponent<Probe>();
  ButtonAt("Item", carousel, 540, 300, &clicks);
  Settle();

  // A small wobble is still a tap.
  Pointer(PointerEvent::Down, 540, 960);
  Pointer(PointerEvent::Move, 545, 962);
  Pointer(PointerEvent::Up, 545, 962);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(probe->events.empty());

  // Past the threshold the carousel drags, and the button under the finger is not clicked.
  Pointer(PointerEvent::Down, 540, 960);
  Pointer(PointerEvent::Move, 560, 960);
  Pointer(PointerEvent::Move, 600, 960);
  Pointer(PointerEvent::Up, 600, 960);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe->events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
}

TEST_F(PointerRoutingTest, AWidgetJustShownTakesNoTapAndAPressFromBeforeItNeverClicksIt) {
  int clicks = 0;
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = Widget("Panel", canvas, 540, 960, 1080, 1920);
  ButtonAt("Button", panel, 540, 960, &clicks);
  panel->SetActive(false);
  Settle();

  // A tap that lands just as the panel opens goes nowhere: not to the button, not through the panel.
  panel->SetActive(true);
  RunFor(EventSystem::current()->newWidgetGuard - 2 * kFrame);
  EXPECT_EQ(EventSystem::current()->PressTargetAt({540, 960}), nullptr) << "what a press would reach: nothing yet";
  Pointer(PointerEvent::Down, 540, 960);
  EXPECT_TRUE(EventSystem::IsPressOverGameObject());
  Pointer(PointerEvent::Up, 540, 960);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(log.Contains("A press on Canvas/Panel/Button right after it came on screen is ignored"));
  Tap(540, 960);  // the guard has run out
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::current()->PressTargetAt({540, 960}), GameObject::Find("Canvas/Panel/Button"));

  // A press that began before the panel (re)opened never clicks it, held however long.
  struct Case {
    const char* what;
    float pressX;
  } cases[] = {{"a press on the button itself", 540}, {"a press beside it on the panel", 100}};
  for (const Case& c : cases) {
    Pointer(PointerEvent::Down, c.pressX, 960);
    panel->SetActive(false);
    Frames(1);
    panel->SetActive(true);
    Settle();
    Pointer(PointerEvent::Move, 540, 960);
    Pointer(PointerEvent::Up, 540, 960);
    EXPECT_EQ(clicks, 1) << c.what;
  }

  // The script's press names its button: it is not a stray tap.
  panel->SetActive(false);
  Frames(1);
  panel->SetActive(true);
  EXPECT_TRUE(GameObject::Find("Canvas/Panel/Button")->GetComponent<Button>()->Press());
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRoutingTest, APressOnAWidgetStaysTheInterfacesUntilTheFrameOfItsRelease) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = Widget("Panel", canvas, 540, 1500, 600, 400);
  int clicks = 0;
  ButtonAt("Close", panel, 300, 100, &clicks)->onClick.AddListener([panel] { panel->SetActive(false); });
  Settle();
  // Seen from the game's update, after the interface has had the frame's pointer.
  struct Watcher : Behaviour {
    std::vector<std::pair<bool, bool>> seen;  // (over a widget, press over a widget)
    void Update() override {
      seen.emplace_back(EventSystem::IsPointerOverGameObject(), EventSystem::IsPressOverGameObject());
    }
  };
  auto* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
  Frames(1);
  watcher->seen.clear();
  Pointer(PointerEvent::Down, 540, 1400);
  Pointer(PointerEvent::Up, 540, 1400);  // the click hides the panel before the game's update
  Frames(1);
  EXPECT_EQ(clicks, 1);
  using Seen = std::vector<std::pair<bool, bool>>;
  EXPECT_EQ(watcher->seen, (Seen{{true, true}, {false, true}, {false, false}}));

  // A press off the interface is nobody's, even when it ends over a widget.
  watcher->seen.clear();
  panel->SetActive(true);
  Pointer(PointerEvent::Down, 540, 400);
  Pointer(PointerEvent::Move, 540, 1400);
  Pointer(PointerEvent::Up, 540, 1400);
  EXPECT_EQ(watcher->seen, (Seen{{false, false}, {true, false}, {true, false}}));
}

// The hit test keeps its last answer while the interface stands: every kind of change must be seen.
TEST_F(PointerRoutingTest, TheRememberedHitSeesEveryChangeOfTheInterface) {
  struct Case {
    const char* change;
    std::function<void(GameObject& low, GameObject& back, GameObject& other)> apply;
    const char* expected;  // "" for nothing hit
  };
  const Vector2 at{260, 310};  // inside every widget, off their centres
  const std::vector<Case> cases = {
      {"the top widget hidden",
       [](GameObject& low, GameObject&, GameObject&) { low.transform().Find("B")->gameObject()->SetActive(false); },
       "A"},
      {"the top widget moved away",
       [](GameObject& low, GameObject&, GameObject&) {
         low.transform().Find("B")->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({800, 800});
       },
       "A"},
      {"the top widget shrunk",
       [](GameObject& low, GameObject&, GameObject&) {
         low.transform().Find("B")->gameObject()->GetComponent<RectTransform>()->SetSizeDelta({1, 1});
       },
       "A"},
      {"the top widget's image no target",
       [](GameObject& low, GameObject&, GameObject&) {
         low.transform().Find("B")->gameObject()->GetComponent<Image>()->SetRaycastTarget(false);
       },
       "A"},
      {"the top widget's image switched off",
       [](GameObject& low, GameObject&, GameObject&) {
         low.transform().Find("B")->gameObject()->GetComponent<Image>()->SetEnabled(false);
       },
       "A"},
      {"the top widget's group lets the pointer through",
       [](GameObject& low, GameObject&, GameObject&) {
         low.transform().Find("B")->gameObject()->GetComponent<CanvasGroup>()->SetBlocksRaycasts(false);
       },
       "A"},
      {"the top widget sent to the back",
       [](GameObject& low, GameObject&, GameObject&) { low.transform().Find("B")->SetAsFirstSibling(); }, "A"},
      {"the top widget destroyed",
       [](GameObject& low, GameObject&, GameObject&) { Objects::Destroy(low.transform().Find("B")->gameObject()); },
       "A"},
      {"the top widget scaled to nothing",
       [](GameObject& low, GameObject&, GameObject&) {
         low.transform().Find("B")->SetLocalScale({0, 0, 1});
       },
       "A"},
      {"a widget made over both",
       [this](GameObject& low, GameObject&, GameObject&) { Widget("C", &low, 300, 300, 100, 100); }, "C"},
      {"a canvas below raised above",
       [](GameObject&, GameObject& back, GameObject&) { back.GetComponent<Canvas>()->sortingOrder = 5; }, "D"},
      {"a widget reparented under the top canvas",
       [](GameObject&, GameObject&, GameObject& other) {
         other.transform().Find("E")->SetParent(&GameObject::Find("Low")->transform(), false);
       },
       "E"},
  };
  for (const Case& c : cases) {
    GameObject* low = MakeCanvas("Low", 0);
    Widget("A", low, 300, 300, 200, 100);
    Widget("B", low, 300, 300, 200, 100)->AddComponent<CanvasGroup>();
    GameObject* back = MakeCanvas("Back", -1);
    Widget("D", back, 300, 300, 200, 100);
    GameObject* other = MakeCanvas("Other", -2);
    Widget("E", other, 300, 300, 100, 100);
    EventSystem* es = EventSystem::current();
    ASSERT_EQ(es->RaycastTop(at)->name(), "B") << c.change;
    ASSERT_EQ(es->RaycastTop(at)->name(), "B") << c.change;  // remembered
    c.apply(*low, *back, *other);
    const GameObject* hit = es->RaycastTop(at);
    EXPECT_EQ(hit ? hit->name() : "", c.expected) << c.change;
    for (GameObject* o : {low, back, other}) Objects::Destroy(o);
    Frames(1);
  }
}

}  // namespace

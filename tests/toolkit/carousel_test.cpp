// The snapping carousels on the pointer: the item nearest the centre is selected and snapped to when
// the finger lets go; one item is not a carousel; negative spacing; the bend; the older carousel
// with too few items; a scroll view inside another handing drags across its axis to the outer one.
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "support/engine_fixture.h"
#include "toolkit/scroll_rect_extended.h"
#include "toolkit/scroll_rect_snap.h"
#include "toolkit/scroll_snap_layout_group.h"

namespace {

class CarouselTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
  }
  // A carousel over the middle of the screen (1000 x 400 about 540, 960) with n items of 100 px.
  ScrollSnapLayoutGroup* Carousel(int n, float spacing) {
    GameObject* view = GameObject::Create("Carousel", &canvas->transform());
    view->AddComponent<RectTransform>();
    view->AddComponent<RectMask2D>();
    auto* c = view->AddComponent<ScrollSnapLayoutGroup>();
    c->SetUp();
    for (int k = 0; k < n; ++k) {
      GameObject* item = GameObject::Create("Item " + std::to_string(k), &c->scrollPanel->transform());
      item->AddComponent<RectTransform>();
      item->AddComponent<Image>();
    }
    c->spacing = spacing;
    c->OnSelect = [this](GameObject* item) { selected.push_back(item->name()); };
    c->Initialize();
    return c;
  }
  void Drag(Vector2 from, Vector2 to, int frames = 20) {
    Input::QueuePointer(PointerEvent::Down, from);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      Input::QueuePointer(PointerEvent::Move,
                          from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      Frames(1);
    }
    Input::QueuePointer(PointerEvent::Up, to);
    Frames(1);
  }
  static float X(const ScrollSnapLayoutGroup& c) { return c.scrollPanel->anchoredPosition().x; }
  GameObject* canvas = nullptr;
  std::vector<std::string> selected;
};

TEST_F(CarouselTest, TheItemNearestTheCentreIsSelectedOnceAndSnappedToOnRelease) {
  ScrollSnapLayoutGroup* c = Carousel(5, 150);
  Frames(2);
  EXPECT_EQ(selected, std::vector<std::string>{"Item 0"});
  EXPECT_EQ(c->itemDistance, 150);
  // Pressed between items 0 and 1 (the backdrop takes the drag), let go with item 3 nearest.
  Drag({615, 960}, {615 - 430, 960});
  EXPECT_EQ(selected.back(), "Item 3");
  EXPECT_EQ(std::count(selected.begin(), selected.end(), "Item 3"), 1);
  EXPECT_FALSE(c->isDragging);
  RunFor(1.0);
  EXPECT_EQ(c->CURRENT_ITEM_IND, 3);
  EXPECT_NEAR(X(*c), -3 * 150.0f, 0.5f);
  EXPECT_NEAR(c->items[3]->transform().localScale().x, 2.0f, 1e-3f);
  EXPECT_NEAR(c->items[2]->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_EQ(std::count(selected.begin(), selected.end(), "Item 3"), 1);
}

TEST_F(CarouselTest, OneItemIsNoCarouselAndNegativeSpacingSnapsTheOtherWay) {
  ScrollSnapLayoutGroup* single = Carousel(1, 150);
  Frames(30);
  EXPECT_FALSE(single->initializeDone);
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(single->items[0]->transform().localScale(), Vec3::one);
  Objects::Destroy(single->gameObject());
  Frames(1);

  ScrollSnapLayoutGroup* c = Carousel(3, -150);
  c->minItemNum = 2;  // held by a drag until now
  c->isDragging = true;
  c->scrollPanel->SetAnchoredPosition({300, 0});  // item 2 (at -300) in the middle
  Frames(1);
  c->isDragging = false;
  RunFor(1.0);
  EXPECT_EQ(c->CURRENT_ITEM_IND, 2);
  EXPECT_NEAR(X(*c), 2 * 150.0f, 0.5f);
}

TEST_F(CarouselTest, TheBendPutsEachItemSidewaysByItsDistanceFromTheSelectedOne) {
  ScrollSnapLayoutGroup* c = Carousel(5, 0);  // a column of items on one spot: only the bend moves them
  c->circular = true;
  c->rightCircular = true;
  c->CURRENT_ITEM_IND = 2;
  c->initializeDone = false;  // the bend runs without the snap
  RunFor(2.0);
  std::vector<float> xs;
  for (const auto& item : c->items) xs.push_back(std::round(item->transform().localPosition().x));
  EXPECT_EQ(xs, (std::vector<float>{70, 35, 0, 35, 70}));
}

TEST_F(CarouselTest, TheOlderCarouselSnapsToItsItemsAndHasNoStepWithOne) {
  const Template item("Card", [](GameObject& root) {
    root.AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    root.AddComponent<Image>();
  });
  ScrollRectSnap* one = ScrollRectSnap::Create({item}, &canvas->transform(), Vec3::one);
  Frames(2);
  EXPECT_EQ(one->itemDistance, 0);
  EXPECT_EQ(one->items[0]->transform().localPosition(), Vec3::zero);
  Objects::Destroy(one->gameObject());
  Frames(1);

  ScrollRectSnap* three = ScrollRectSnap::Create({item, item, item}, &canvas->transform(), Vec3::one);
  std::vector<std::string> picks;
  three->OnSelect = [&](GameObject* g) { picks.push_back(std::to_string(g->transform().GetSiblingIndex())); };
  Frames(2);
  EXPECT_EQ(three->itemDistance, 200);
  three->scrollPanel->SetAnchoredPosition({-380, 0});  // item 2 nearest the middle
  three->isDragging = true;
  Frames(1);
  three->isDragging = false;
  RunFor(1.0);
  EXPECT_EQ(three->minItemNum, 2);
  EXPECT_NEAR(three->scrollPanel->anchoredPosition().x, -400, 0.5f);
  EXPECT_EQ(picks, (std::vector<std::string>{"0", "2"}));
}

TEST_F(CarouselTest, ADragAcrossAnInnerListGoesToTheOuterPager) {
  auto make = [this](const std::string& name, GameObject* parent, bool horizontal) {
    GameObject* view = GameObject::Create(name, &parent->transform());
    view->AddComponent<RectTransform>()->Stretch();
    view->AddComponent<Image>();
    GameObject* content = GameObject::Create(name + "Content", &view->transform());
    ScrollRect* s = horizontal ? view->AddComponent<ScrollRect>() : view->AddComponent<ScrollRectExtended>();
    s->content = content->AddComponent<RectTransform>();
    s->content->Stretch();
    s->horizontal = horizontal;
    s->vertical = !horizontal;
    s->inertia = false;
    s->movementType = ScrollRect::MovementType::Unrestricted;
    return s;
  };
  ScrollRect* pager = make("Pager", canvas, true);
  ScrollRect* list = make("List", pager->content->gameObject(), false);
  Drag({540, 960}, {340, 990});  // mostly across the list
  EXPECT_NEAR(pager->content->anchoredPosition().x, -200, 1);
  EXPECT_EQ(list->content->anchoredPosition(), Vector2(0, 0));
  Drag({540, 960}, {560, 760});  // mostly along it
  EXPECT_NEAR(list->content->anchoredPosition().y, -200, 1);
  EXPECT_NEAR(pager->content->anchoredPosition().x, -200, 1);
}

}  // namespace

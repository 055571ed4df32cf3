/*
 * Lays out a row or column of items and brings the one nearest the centre into place. Initialize
 * collects the panel's children and calls Layout, which places them and sets initializeDone once
 * the first two can be measured. Update lays out again when spacing or scrollType changes, then
 * runs Select and, if circular, Bend. Select stores the chosen index, which both its own snap and
 * Bend work from. Update does not watch the child count, so code that adds or removes children has
 * to call RefreshList or Initialize.
 */
#include "toolkit/scroll_snap_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {
RectTransform* RectOf(const Ref<GameObject>& g) { return g ? g->GetComponent<RectTransform>() : nullptr; }
// An item's pivot on the screen, for the off-screen test.
Vector2 ScreenPoint(const RectTransform& r) {
  const Canvas* c = r.canvas();
  const Vector2 p = r.CanvasPivot();
  return c ? c->CanvasToScreen(p) : p;
}
}  // namespace

// Parts that already exist are reused, so a second call adds no duplicates.
void ScrollSnapLayoutGroup::SetUp() {
  auto* own = GetComponent<RectTransform>();
  if (!own) own = gameObject()->AddComponent<RectTransform>();
  own->Stretch();
  if (!scrollPanel) {
    GameObject* content = GameObject::Create("PutItemsUnderThisObject", &transform());
    content->SetLayer(gameObject()->layer());
    scrollPanel = content->AddComponent<RectTransform>();
    putItemsUnderThisObject = content;
  }
  if (!centerTransform) {
    GameObject* centre = GameObject::Create("CenterTransform", &transform());
    centre->SetLayer(gameObject()->layer());
    centerTransform = centre->AddComponent<RectTransform>();
  }
  auto* view = GetComponent<ScrollRect>();
  if (!view) view = gameObject()->AddComponent<ScrollRect>();
  view->content = scrollPanel;
  // Inertia would keep pushing the content while Select eases it into place.
  view->inertia = false;
  view->movementType = ScrollRect::MovementType::Unrestricted;
  ApplyAxes();
  auto* backdrop = GetComponent<Image>();
  if (!backdrop) backdrop = gameObject()->AddComponent<Image>();
  backdrop->color = Color(0, 0, 0, 0.3f);
}

void ScrollSnapLayoutGroup::ApplyAxes() {
  if (auto* view = GetComponent<ScrollRect>()) {
    view->horizontal = horizontal();
    view->vertical = !horizontal();
  }
}

void ScrollSnapLayoutGroup::Initialize() {
  initializeDone = false;
  items.clear();
  if (RectTransform* panel = scrollPanel.get())
    for (Transform* child : panel->transform().children()) items.emplace_back(child->gameObject());
  Layout();
}

void ScrollSnapLayoutGroup::RefreshList() {
  const RectTransform* panel = scrollPanel.get();
  // Only the count is compared, so reordering children or swapping one for another goes unnoticed
  // here.
  if (panel && static_cast<size_t>(panel->transform().childCount()) != items.size()) Initialize();
}

void ScrollSnapLayoutGroup::Layout() {
  RectTransform* panel = scrollPanel.get();
  if (!panel) return;
  panel->transform().SetLocalPosition(initialPos);
  for (size_t k = 0; k < items.size(); ++k)
    if (GameObject* item = items[k].get()) {
      const float at = static_cast<float>(k) * spacing;
      item->transform().SetLocalPosition(horizontal() ? Vector3(at, 0, 0) : Vector3(0, at, 0));
    }
  currentSpacing = spacing;
  const RectTransform* first = items.size() >= 2 ? RectOf(items[0]) : nullptr;
  const RectTransform* second = items.size() >= 2 ? RectOf(items[1]) : nullptr;
  // The items have been placed by now, but without two rects there is no step to snap by, so
  // Select stays off.
  if (!first || !second) {
    initializeDone = false;
    return;
  }
  // Select writes distance by item index, so it has to be as long as items.
  distance.assign(items.size(), 0.0f);
  const int axis = horizontal() ? 0 : 1;
  // The sign is lost here: a spacing of -150 still gives 150, and Select restores the direction
  // from spacing.
  itemDistance = static_cast<int32_t>(std::fabs(second->anchoredPosition()[axis] - first->anchoredPosition()[axis]));
  initializeDone = true;
}

void ScrollSnapLayoutGroup::MoveTo(GameObject* item) {
  const RectTransform* panel = scrollPanel.get();
  if (!item || !panel) return;
  const Vector3 content = panel->transform().localPosition();
  const Vector3 at = item->transform().localPosition();
  // An item at x = 300 needs the content at x = -300; the other axis keeps its present value.
  // Nothing moves until the next Layout.
  initialPos = horizontal() ? Vector3(-at.x, content.y, content.z) : Vector3(content.x, -at.y, content.z);
  Debug::Log("Carousel opens at " + ToString(initialPos));
}

void ScrollSnapLayoutGroup::Update() {
  if (spacing != currentSpacing) Layout();
  // The scroll view's axis is switched first, then Layout places the items and measures the step
  // along the new axis.
  if (scrollType != currentScrollType) {
    initializeDone = false;
    ApplyAxes();
    Layout();
    currentScrollType = scrollType;
  }
  // Bend is skipped too in a frame where Select has switched an item off.
  if (initializeDone && !Select()) return;
  if (circular) Bend();
}

bool ScrollSnapLayoutGroup::Select() {
  const RectTransform* centre = centerTransform.get();
  RectTransform* panel = scrollPanel.get();
  if (!centre || !panel) return true;
  const int axis = horizontal() ? 0 : 1;
  const float mid = centre->CanvasPivot()[axis];
  for (size_t k = 0; k < items.size(); ++k) {
    const RectTransform* r = RectOf(items[k]);
    if (!r) {
      // Selecting stays off until a layout turns it on again; returning true still lets Bend run.
      initializeDone = false;
      return true;
    }
    distance[k] = std::fabs(mid - r->CanvasPivot()[axis]);
  }
  const float nearest = distance.empty() ? 0.0f : *std::min_element(distance.begin(), distance.end());
  const float dt = Time::deltaTime();
  const float width = static_cast<float>(Screen::width());
  for (size_t k = 0; k < items.size(); ++k) {
    GameObject* item = items[k].get();
    const float x = ScreenPoint(*RectOf(items[k])).x;
    // On a screen 1080 wide with the default margin of 50, an item goes off above x = 1130 or
    // below x = -50.
    if (x - offsetToHideItems > width || x + offsetToHideItems < 0) {
      if (item->activeSelf()) {
        item->SetActive(false);
        return false;
      }
    } else if (!item->activeSelf()) {
      item->SetActive(true);
    }
    float target = deselectedSize;
    // nearest was copied from this same list, so the exact comparison finds its item; on a tie the
    // later index is kept.
    if (distance[k] == nearest) {
      CURRENT_ITEM_IND = minItemNum = static_cast<int32_t>(k);
      if (OnSelect && selectedObject.get() != item) {
        // Stored before the call, so a callback that reads selectedObject sees the new item.
        selectedObject = item;
        OnSelect(item);
      }
      target = selectedSize;
    }
    Transform& t = item->transform();
    t.SetLocalScale(Vec3::LerpUnclamped(t.localScale(), Vector3(target), Mathf::Clamp01(dt * 10.0f)));
  }
  if (!isDragging) {
    // With a step of 150, item 2 gives a goal of -300 for positive spacing and +300 for negative
    // spacing.
    const float goal =
        static_cast<float>(minItemNum) * static_cast<float>(itemDistance) * (spacing >= 0 ? -1.0f : 1.0f);
    Vector2 p = panel->anchoredPosition();
    p[axis] = Mathf::Lerp(p[axis], goal, dt * 40.0f);
    panel->SetAnchoredPosition(p);
  }
  return true;
}

void ScrollSnapLayoutGroup::Bend() {
  const float side = rightCircular ? curveAmount : -curveAmount;
  // A frame of 0.05 s covers a quarter of the remaining way, and 0.2 s or longer covers all of it.
  const float f = Mathf::Clamp01(Time::deltaTime() / 0.2f);
  for (size_t k = 0; k < items.size(); ++k) {
    GameObject* item = items[k].get();
    if (!item) continue;
    const float d = std::fabs(static_cast<float>(static_cast<int32_t>(k) - CURRENT_ITEM_IND));
    Transform& t = item->transform();
    Vector3 p = t.localPosition();
    // Two steps from the selected item, with curveAmount 35, the target is x = 70, or -70 without
    // rightCircular. y is left alone, so a column keeps its spacing.
    p.x = Mathf::Lerp(p.x, d * side, f);
    p.z = Mathf::Lerp(p.z, 0.0f, f);
    t.SetLocalPosition(p);
  }
}

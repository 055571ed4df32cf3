/*
 * Builds and runs a horizontal snapping row. Create wires up the holder, the panel and the item
 * copies; Start spaces the items and measures the snap step. Update then settles the focus,
 * measures how far the items are from the holder's pivot, scales them, and eases the panel towards
 * the chosen one unless a drag is on. minItemNum carries the choice from the scaling loop to the
 * snap and keeps its last value while out of focus.
 */
#include "toolkit/scroll_rect_snap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/input.h"
#include "platform/core/time.h"

ScrollRectSnap* ScrollRectSnap::Create(const std::vector<Template>& items, Transform* canvas, Vector3 itemHolderSize) {
  GameObject* holder = GameObject::Create("ItemHolder", canvas);
  holder->transform().SetLocalScale(itemHolderSize);
  auto* holderRect = holder->AddComponent<RectTransform>();
  holderRect->Stretch();
  GameObject* panel = GameObject::Create("ScrollPanel", &holder->transform());
  auto* panelRect = panel->AddComponent<RectTransform>();
  for (GameObject* o : {holder, panel}) o->SetLayer(5);
  std::vector<Ref<GameObject>> copies;
  for (const Template& t : items)
    if (GameObject* copy = t.Instantiate(&panel->transform())) {
      copy->SetName(t.name());
      copy->transform().SetLocalScale(Vec3::one);
      copy->transform().SetLocalPosition(Vec3::zero);
      copies.emplace_back(copy);
    }
  auto* view = holder->AddComponent<ScrollRect>();
  view->content = panelRect;
  view->vertical = false;
  view->movementType = ScrollRect::MovementType::Unrestricted;
  Color clear = Color::White();
  clear.a = 0;  // invisible, but it takes the pointer
  holder->AddComponent<Image>()->color = clear;
  auto* snap = holder->AddComponent<ScrollRectSnap>();
  snap->scrollPanel = panelRect;
  snap->items = std::move(copies);
  snap->itemHolderRectTransform = holderRect;
  return snap;
}

void ScrollRectSnap::Start() {
  // Item 0 stays where it is and item k goes to k times padding: with the default (200, 0), item 3
  // lands at x = 600 and keeps its own y.
  for (size_t k = 1; k < items.size(); ++k)
    if (GameObject* item = items[k].get()) {
      const float i = static_cast<float>(k);
      const Vector3 p = item->transform().localPosition();
      item->transform().SetLocalPosition({i * padding.x, i * padding.y + p.y, 0});
    }
  OnInitialized.Invoke();
  if (auto* view = GetComponent<ScrollRect>()) view->decelerationRate = 0;
  // Sized after the OnInitialized listeners have run, in case they change items.
  distance.assign(items.size(), 0.0f);
  const RectTransform* first = items.size() >= 2 && items[0] ? items[0]->GetComponent<RectTransform>() : nullptr;
  const RectTransform* second = items.size() >= 2 && items[1] ? items[1]->GetComponent<RectTransform>() : nullptr;
  // The cast drops the fraction, so items 200.7 apart give a step of 200.
  itemDistance =
      first && second ? static_cast<int32_t>(std::fabs(second->anchoredPosition().x - first->anchoredPosition().x)) : 0;
}

void ScrollRectSnap::CheckFocus() {
  const bool pressed = Input::GetMouseButtonDown(0);
  const EventSystem* es = EventSystem::current();
  const Vector3 m = Input::mousePosition();
  const GameObject* hit = pressed && es ? es->RaycastTop({m.x, m.y}) : nullptr;
  if (pressed && hit == gameObject()) {
    if (OnPanelSelect.size() > 0) {
      // Forgetting the last selection lets OnSelect report the same item again after a backdrop
      // press.
      lastDeselctedItem.reset();
      lastSelectedItem.reset();
      OnPanelSelect.Invoke();
    }
    return;
  }
  if (alwaysInFocus) return;
  isFocus = pressed && hit;
}

void ScrollRectSnap::Update() {
  CheckFocus();
  const auto* own = GetComponent<RectTransform>();
  if (!own || items.empty()) return;
  const float mid = own->CanvasPivot().x;
  for (size_t k = 0; k < items.size() && k < distance.size(); ++k) {
    const RectTransform* r = items[k] ? items[k]->GetComponent<RectTransform>() : nullptr;
    // Infinity keeps an empty slot from beating an item that can be measured.
    distance[k] = r ? std::fabs(mid - r->CanvasPivot().x) : INFINITY;
  }
  const float nearest = *std::min_element(distance.begin(), distance.end());
  // The clamp stops a long frame from overshooting: 0.01 s covers a fifth of the remaining gap,
  // and 0.05 s or more covers all of it.
  const float f = Mathf::Clamp01(Time::deltaTime() * 20.0f);
  const float width = static_cast<float>(Screen::width());
  for (size_t k = 0; k < items.size() && k < distance.size(); ++k) {
    GameObject* item = items[k].get();
    if (!item) continue;
    const RectTransform* r = item->GetComponent<RectTransform>();
    const Canvas* c = r ? r->canvas() : nullptr;
    const float x = r && c ? c->CanvasToScreen(r->CanvasPivot()).x : 0.0f;
    if (x - offsetToHideItems > width || x + offsetToHideItems < 0) {
      if (item->activeSelf()) {
        item->SetActive(false);
        // Hiding an item ends the pass, so later items keep their scale and the panel does not
        // snap until a frame that hides nothing.
        return;
      }
    } else if (!item->activeSelf()) {
      item->SetActive(true);
    }
    Transform& t = item->transform();
    if (distance[k] == nearest && isFocus) {
      minItemNum = static_cast<int32_t>(k);
      t.SetLocalScale(Vec3::LerpUnclamped(t.localScale(), Vector3(selectedSize), f));
      if (OnSelect && lastSelectedItem.get() != item) {
        lastSelectedItem = item;
        OnSelect(item);
      }
    } else {
      t.SetLocalScale(Vec3::LerpUnclamped(t.localScale(), Vector3(0.5f), f));
      if (OnDeselect) OnDeselect(item);
    }
  }
  if (!isDragging)
    if (RectTransform* panel = scrollPanel.get()) {
      Vector2 p = panel->anchoredPosition();
      // The panel moves against the items: item 2 with a step of 200 draws it towards x = -400.
      p.x = Mathf::Lerp(p.x, -static_cast<float>(itemDistance) * static_cast<float>(minItemNum), f);
      panel->SetAnchoredPosition(p);
    }
}

void ScrollRectSnap::Rotate(GameObject* item) {
  if (!item) return;
  Transform& t = item->transform();
  t.SetRotation(Quat::AngleAxis(rotateSpeed * Time::deltaTime(), transform().up()) * t.rotation());
}

/*
 * Builds the scroll view around a content object and later shifts that content to bring an item
 * into view. CreatePanels must run first, or scrollPanel be set by hand, because MoveTo does
 * nothing without it.
 */
#include "toolkit/vertical_scroll_grid_layout_group.h"

void VerticalScrollGridLayoutGroup::CreatePanels() {
  // Makes repeated calls harmless once the panel exists.
  if (scrollPanel) return;
  auto* own = GetComponent<RectTransform>();
  if (!own) own = gameObject()->AddComponent<RectTransform>();
  own->Stretch();
  // Content assigned beforehand is used as it is, without adding the fitter or grid.
  if (!putItemsUnderThisObject) {
    GameObject* content = GameObject::Create("PutItemsUnderThisObject", &transform());
    content->SetLayer(gameObject()->layer());
    auto* r = content->AddComponent<RectTransform>();
    r->Stretch();
    // A pivot at the top keeps the upper edge in place, so added rows extend the content
    // downwards.
    r->SetPivot({0.5f, 1.0f});
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::MinSize;
    content->AddComponent<GridLayoutGroup>();
    putItemsUnderThisObject = content;
  }
  scrollPanel = putItemsUnderThisObject->GetComponent<RectTransform>();
  auto* view = GetComponent<ScrollRect>();
  if (!view) view = gameObject()->AddComponent<ScrollRect>();
  view->content = scrollPanel;
  view->horizontal = false;
  auto* backdrop = GetComponent<Image>();
  if (!backdrop) backdrop = gameObject()->AddComponent<Image>();
  backdrop->color = Color(0, 0, 0, 0.3f);
}

void VerticalScrollGridLayoutGroup::MoveTo(GameObject* item) {
  RectTransform* panel = scrollPanel.get();
  if (!item || !panel) return;
  const Vector3 p = panel->transform().localPosition();
  // An item at local y -200 moves the panel to y 200, cancelling the item's offset; x is kept and
  // z becomes 0.
  panel->transform().SetLocalPosition({p.x, -item->transform().localPosition().y, 0});
}

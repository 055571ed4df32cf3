/*
 * Lays out a widget's active children as a grid and fits the widget's height to it, afresh in each
 * LateUpdate. The column count follows from the width, and the fitter changes only the height, so
 * fitting does not alter the columns it was computed from.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

int GridLayoutGroup::ShownChildren() const {
  int n = 0;
  for (const Transform* c : transform().children()) n += c->gameObject()->activeSelf() ? 1 : 0;
  return n;
}

int GridLayoutGroup::ColumnCount() const {
  const auto* own = GetComponent<RectTransform>();
  const float width = own ? own->rect().width : 0.0f;
  const float step = cellSize.x + spacing.x;
  // One gap is added to the width because the last column needs none after it: 320 wide with cells
  // of 100 and gaps of 10 gives 330 / 110 = 3.
  return step > 0 ? std::max(1, static_cast<int>(std::floor((width + spacing.x) / step))) : 1;
}

float GridLayoutGroup::MinHeight() const {
  const int n = ShownChildren();
  if (n == 0) return 0;
  // Rounds up: 7 children in 3 columns make 9 / 3 = 3 rows.
  const int rows = (n + ColumnCount() - 1) / ColumnCount();
  return static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
}

void GridLayoutGroup::LateUpdate() {
  const int n = ShownChildren(), cols = ColumnCount();
  int i = 0;
  for (Transform* c : transform().children()) {
    if (!c->gameObject()->activeSelf()) continue;
    auto* r = c->gameObject()->GetComponent<RectTransform>();
    if (!r) continue;
    const int row = i / cols, col = i % cols;
    // The last row may be short: the seventh child of 7 in 3 columns is alone and gets x = 0.
    const int inRow = std::min(cols, n - row * cols);
    r->SetAnchorMin({0.5f, 1.0f});
    r->SetAnchorMax({0.5f, 1.0f});
    r->SetSizeDelta(cellSize);
    const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * (cellSize.x + spacing.x);
    const float y = -(static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y * (1.0f - r->pivot().y));
    r->SetAnchoredPosition({x + cellSize.x * (r->pivot().x - 0.5f), y});
    ++i;
  }
}

void ContentSizeFitter::LateUpdate() {
  if (verticalFit != FitMode::MinSize) return;
  auto* own = GetComponent<RectTransform>();
  const auto* grid = GetComponent<GridLayoutGroup>();
  if (!own || !grid) return;
  const RectTransform* parent = own->parentRect();
  // PlaceIn adds this anchor share to the size, so it is taken off beforehand.
  const float stretched = parent ? (own->anchorMax().y - own->anchorMin().y) * parent->rect().height : 0.0f;
  own->SetSizeDelta({own->sizeDelta().x, grid->MinHeight() - stretched});
}

#include "battle/level_view.h"

#include "battle/grid_view.h"

GridView* LevelView::GetAnEmptyGrid() const {
  for (const Ref<GridView>& r : gridList)
    if (GridView* g = r.get(); g && g->IsFree()) return g;
  return nullptr;
}

GridView* LevelView::GridAt(size_t position) const { return position < gridList.size() ? gridList[position].get() : nullptr; }

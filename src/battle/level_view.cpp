/*
 * Searches the level's cells in gridList order, passing over empty references, and gives nullptr
 * when no cell fits.
 */
#include "battle/level_view.h"

#include "battle/grid_view.h"
#include "platform/render/rendering.h"

GridView* LevelView::GetAnEmptyGrid() const {
  for (const Ref<GridView>& r : gridList)
    if (GridView* g = r.get(); g && g->IsFree()) return g;
  return nullptr;
}

GridView* LevelView::GridAt(size_t position) const {
  return position < gridList.size() ? gridList[position].get() : nullptr;
}

GridView* LevelView::CellUnder(const Vector3& point) const {
  for (const Ref<GridView>& r : gridList) {
    GridView* g = r.get();
    const Renderer* mesh = g ? g->gridMesh.get() : nullptr;
    if (!mesh) continue;
    const Bounds b = mesh->bounds();
    // Height is ignored and the edges count as inside, so on a border shared by two cells the
    // earlier one wins.
    if (point.x >= b.min().x && point.x <= b.max().x && point.z >= b.min().z && point.z <= b.max().z) return g;
  }
  return nullptr;
}

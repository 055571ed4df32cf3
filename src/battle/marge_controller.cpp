/*
 * Finds a unit kind by scanning the table and reads the price step from the level controller's
 * chart, with -1 also standing for no level controller.
 */
#include "battle/marge_controller.h"

#include "battle/controller.h"
#include "battle/level_controller.h"

const margeGen* MargeController::GetThisUnit(const std::string& id) const {
  for (const margeGen& g : unitList)
    if (g.unitID == id) return &g;
  return nullptr;
}

int32_t MargeController::GetUnitPriceIncrementDelta(const std::string&) const {
  const LevelController* lc = Controller::Level();
  return lc ? LevelController::ChartEntry(lc->unitPriceDeltaChart, lc->GetCurrentLevelNo()) : -1;
}

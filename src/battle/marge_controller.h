// The battle's table of unit kinds and the price step of a purchase.
#pragma once

#include <string>
#include <vector>

#include "battle/marge_gen.h"
#include "platform/core/engine.h"

class MargeController : public Behaviour {
 public:
  std::vector<margeGen> unitList;

  // The first kind with this id, or nullptr.
  const margeGen* GetThisUnit(const std::string& id) const;
  // The price step at the current level number (the same for every kind); -1 when the chart has no
  // entry for it.
  int32_t GetUnitPriceIncrementDelta(const std::string& id) const;
  bool WantsUpdates() const override { return false; }
};

// One unit kind of the battle: its id (also its purchase counter in the store) and the template of
// each generation, from 0 upwards. The last generation cannot be merged further.
#pragma once

#include <string>
#include <vector>

#include "platform/core/scene.h"

struct margeGen {
  std::string unitID;
  std::vector<Template> unityGenList;

  int generationCount() const { return static_cast<int>(unityGenList.size()); }
};

// One level of the battle: the template of its layout (its root carries a LevelView) and the picture
// of its arena shown in the main menu.
#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

struct Level {
  Template level;
  Sprite levleImage;
};

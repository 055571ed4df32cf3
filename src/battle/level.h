// One level of the battle: the template of its layout (its root carries a LevelView) and the picture
// of its arena shown in the main menu.
#pragma once

#include "platform/core/scene.h"
#include "platform/ui/interface_layer.h"

struct Level {
  Template level;
  Sprite levleImage;
};

// The ad-driven pieces of the mode-selection screen: the cross-promotion tile, the purchase button's
// guard against the app-open ad, and the developers' ad console behind the DEVELOPER_MODE setting.
#pragma once

#include "platform/core/engine.h"

class Button;

namespace content {
void AddCrossPromotionTile(Transform* screen);
// The console and the button that opens it, when the setting DEVELOPER_MODE is 1.
void AddAdConsole(Transform* canvas, Transform* screen);
// The no-network panel over a scene, watching the device's network every frame.
void AddNoNetworkPanel();
}  // namespace content

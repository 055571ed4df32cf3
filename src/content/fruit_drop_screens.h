// The fruit-drop screen's play controls and pages: the power-up buttons with their refill panels,
// tutorial and instruction banner, the mini shop, the skin shop and the coin store.
#pragma once

#include <vector>

#include "content/fruit_drop_data.h"
#include "platform/core/engine.h"

class MergeManager;
class UIMangerFM;

namespace content {

// The power-up buttons and the coin label, under everything else on the canvas.
void BuildPlayControls(Transform* canvas, UIMangerFM& ui);
// The panels and pages, on top of what the canvas already holds.
void BuildFruitDropPages(Transform* canvas, UIMangerFM& ui, MergeManager& board, const FruitShopData& shop,
                         const std::vector<FruitSkinData>& skins);
// The remove-one power-up's bomb.
Template MakeBombTemplate();

}  // namespace content

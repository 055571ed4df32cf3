// The pieces of the merge-battle scene "GamePlay", made from its editor data (battle_data.h).
#pragma once

#include <memory>
#include <string>

#include "content/battle_data.h"
#include "platform/core/engine.h"

class CommonView;
class LevelView;

namespace content::battle {

// Object paths the scripts use (docs/battle.md lists them all).
inline constexpr const char* MENU_PATH = "Canvas/Pages/MenuPage";
inline constexpr const char* CARDS_PATH = "Canvas/Pages/MenuPage/CardPanel/UnitCards";  // + "/" + unit id
inline constexpr const char* PLAY_PATH = "Canvas/Pages/MenuPage/Play";
inline constexpr const char* COINS_PATH = "Canvas/Pages/MenuPage/Coins";
inline constexpr const char* GAME_OVER_PATH = "Canvas/Pages/GameOverPage";

// The templates of the pages the page manager swaps.
struct PageTemplates {
  Template menu, gamePlay, gameOver, purchase;
};

// Builds the whole battle scene from its data (the "GamePlay" scene reads the data files first).
void BuildBattleScene(std::shared_ptr<const BattleData> data);
// Builds one unit of a kind and generation on root: its physics, its hub and input, its combat
// components and weapon, its look and health bar.
CommonView* BuildUnit(GameObject& root, const BattleData& data, const UnitKindData& kind, int gen, bool isPlayer);
// The template of a player's unit, as the unit table holds it.
Template UnitTemplate(std::shared_ptr<const BattleData> data, const std::string& kindId, int gen);
// The template of level index: its grid, its opponent army and its win effects.
Template LevelTemplate(std::shared_ptr<const BattleData> data, size_t index);
// The pages: the main menu with the unit cards, the battle display, the game-over page, the purchase page.
PageTemplates MakePageTemplates(std::shared_ptr<const BattleData> data);
// The screens around the pages: the canvas with the page manager (its first page is the menu), the
// card collection and merge reveal, the loading panel, both pop-ups and the navigator's loading screen.
// Answers the canvas.
GameObject* BuildBattleScreens(std::shared_ptr<const BattleData> data);

}  // namespace content::battle

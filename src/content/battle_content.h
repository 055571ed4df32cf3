// The pieces of the merge-battle scene "GamePlay", made from its editor data (battle_data.h).
#pragma once

#include <memory>
#include <string>

#include "content/battle_data.h"
#include "platform/core/engine.h"

class BattlePages;
class CommonView;
class GameController;
class LevelView;

namespace content::battle {

// Object paths the scripts use.
inline constexpr const char* CARDS_PATH = "Canvas/UnitCards";  // + "/" + unit id: the unit's card button
inline constexpr const char* PLAY_PATH = "Canvas/Play";
inline constexpr const char* COINS_PATH = "Canvas/Coins";

// Builds the whole battle scene from its data (the "GamePlay" scene reads the data files first).
void BuildBattleScene(std::shared_ptr<const BattleData> data);
// Builds one unit of a kind and generation on root: its physics, its hub and input, its combat
// components and weapon, its look and health bar.
CommonView* BuildUnit(GameObject& root, const BattleData& data, const UnitKindData& kind, int gen, bool isPlayer);
// The template of a player's unit, as the unit table holds it.
Template UnitTemplate(std::shared_ptr<const BattleData> data, const std::string& kindId, int gen);
// The template of level index: its grid, its opponent army and its win effects.
Template LevelTemplate(std::shared_ptr<const BattleData> data, size_t index);
// The main menu's stand-in: the unit cards, the coin and level labels and the play button, on a canvas
// that also carries the battle's pages component.
BattlePages* BuildBattleMenu(const BattleData& data, GameController* game);

}  // namespace content::battle

// The player's army: the units on the grid in order of arrival, the opponent army of the level, the
// starting army placed at the first visit, unit creation on a cell and buying units with the cards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/common_view.h"
#include "platform/core/engine.h"
#include "platform/render/rendering.h"

class GridView;
class UnitInfo;

class PlayerController : public Behaviour {
 public:
  // Present once the starting army has been placed.
  std::string ABS_START = "ABS_START";
  Ref<GameObject> mainPlayerHolder;  // parent of units made by buying and restoring
  Material playerWeaponMat;
  Material opponentWeaponMat;
  const Material& WeaponMaterial(bool isPlayerSide) const { return isPlayerSide ? playerWeaponMat : opponentWeaponMat; }
  UnitList mainPlayerCommonView;
  // The level view's opponent list itself (an empty list until the level is known).
  std::shared_ptr<UnitList> opponentPlayerCommonView = std::make_shared<UnitList>();
  UnitList defaultMainPlayerList;  // placed inactive over grid cells
  bool debugDontGetAttacked = false;

  void Awake() override;
  // Places the starting army at the first visit, then takes the level's opponents.
  void Start() override;
  bool WantsUpdates() const override { return false; }

  // Makes generation genNum of kind unitId on grid (it claims the cell when it settles at its first
  // frame) and adds it to the army. Answers the unit, or nullptr (logged) when the kind or the
  // generation is unknown.
  CommonView* SpawnUnitInPlayerGrid(GridView* grid, const std::string& unitId, int genNum, bool isPlayParticle);
  void RemoveThisPlayer(CommonView* cView) { RemoveFirst(mainPlayerCommonView, cView); }
  void RemoveThisDeadPlayerFromList(CommonView* cView) { RemoveFirst(mainPlayerCommonView, cView); }
  void RemoveThisFromOpponentList(CommonView* cView) { RemoveFirst(*opponentPlayerCommonView, cView); }
  // Fighting mode for the army: body colliders on, touch colliders off.
  void EnableAllMainPlayersCollider();
  void InitializeLevelPlayer();
  bool SpawnMainPlayer(const std::string& unitId);
  // Buys the card's unit: pays its price and places it on the first free cell (the tutorial's cells in
  // its card lessons), or offers it for a rewarded video when the coins do not suffice.
  void PurchaseThisUnit(UnitInfo* info);
};

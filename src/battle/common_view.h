// The hub of every battle unit, on both sides: its kind and generation, its side, its health, its
// target list and the links to its other components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/attack_type.h"
#include "platform/render/animator.h"
#include "platform/core/engine.h"

class Collider;
class CommonView;
class InputHandler;
class PlayerView;
class Rigidbody;

// A list of units. The opponent army is one list object shared by the level view and the player
// controller, so removing a dead opponent through either changes both.
using UnitList = std::vector<Ref<CommonView>>;

class CommonView : public Behaviour {
 public:
  struct unitData {
    std::string unitID;
    int32_t unitCurrentGeneration = 0;
  };

  AttackType thisPlayerAttackType = AttackType::sword;
  unitData thisUnitData;
  bool isThisMainPlayer = false;
  Ref<InputHandler> inputHandler;
  Ref<PlayerView> playerView;
  float totalHealth = 100;
  Ref<GameObject> attackPoint;
  bool isReadyToShoot = false;
  bool isDead = false;
  Ref<Animator> anim;
  std::vector<Ref<CommonView>> targetOpponentList;
  static constexpr const char* floatingHash = "Floating";
  static constexpr const char* runHash = "run";
  static constexpr const char* fireHash = "Fire";
  static constexpr const char* fireHash2 = "Fire2";
  static constexpr const char* fireHash3 = "Fire3";
  Ref<Rigidbody> playerRb;
  // The body collider; when the template leaves it empty, the unit's capsule collider.
  Ref<Collider> playerCollider;
  bool isOverrideVelocityOnDead = false;

  // Links the unit's components (they are all made with the unit, so this runs once they exist).
  void Awake() override;
  bool WantsUpdates() const override { return false; }

  const unitData& GetThisUnitData() const { return thisUnitData; }
  bool GetIsThisMainPlayer() const { return isThisMainPlayer; }
};

// The live units of a list: entries that are still there.
int CountLive(const UnitList& list);
// Removes the first entry that is unit; entries of destroyed units are dropped on the way.
bool RemoveFirst(UnitList& list, const CommonView* unit);

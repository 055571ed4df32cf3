// The hub of every battle unit, on both sides: its kind and generation, its side, its health, its
// target list and the links to its other components. It also holds a unit still once it is dead or
// the fight is decided, and runs its death.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/attack_type.h"
#include "platform/core/engine.h"
#include "platform/render/animator.h"

class AttackHandler;
class Collider;
class CommonView;
class HealthHandler;
class InputHandler;
class PlayerView;
class Rigidbody;
class ScoreHandler;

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
  Ref<AttackHandler> attackHandler;
  Ref<HealthHandler> healthHandler;
  Ref<ScoreHandler> scoreHandler;
  Ref<InputHandler> inputHandler;
  Ref<PlayerView> playerView;
  float totalHealth = 100;      // current health; the template's value is the full health
  Ref<GameObject> attackPoint;  // where hits, hit effects and pop-ups land, and projectiles aim
  bool isReadyToShoot = false;
  bool isDead = false;
  Ref<Animator> anim;
  std::vector<Ref<CommonView>> targetOpponentList;  // living enemies, nearest first
  static constexpr const char* floatingHash = "Floating";
  static constexpr const char* runHash = "run";
  static constexpr const char* fireHash = "Fire";
  static constexpr const char* fireHash2 = "Fire2";
  static constexpr const char* fireHash3 = "Fire3";
  static constexpr const char* jumpHash = "Jump";
  static constexpr const char* blockHash = "block";
  static constexpr const char* deadTrigger = "dead";
  Ref<Rigidbody> playerRb;
  // The body collider; when the template leaves it empty, the unit's capsule collider.
  Ref<Collider> playerCollider;
  bool isOverrideVelocityOnDead = false;  // falling out of the arena: its velocity is left alone
  // The unit's number in its army when the fight started (1 up), for the fight's trace.
  int fightNo = 0;

  // Links the unit's components (they are all made with the unit, so this runs once they exist).
  void Awake() override;
  // Gives the animation-event receiver its unit.
  void Start() override;
  // A dead unit, and every unit once the fight is decided, stands still unless it is falling.
  void FixedUpdate() override;

  const unitData& GetThisUnitData() const { return thisUnitData; }
  bool GetIsThisMainPlayer() const { return isThisMainPlayer; }
  // Dies once: stops acting, drops its weapon, leaves its army and lets the level check the fight's end;
  // a unit outside the arena falls out of it.
  void OnDead();
  // Out of the arena for good: falls straight down with its colliders off.
  void EnterFallingState();
  // "P2 archar/1" (player) or "O1 sword/0" (opponent), as the fight's trace names units.
  std::string Describe() const;
  Animator* Anim() const { return anim.get(); }
  // Sets an animation flag when it differs (the flags are read by name every frame).
  void SetFlag(std::string_view name, bool on) const;
};

// The live units of a list: entries that are still there.
int CountLive(const UnitList& list);
// Removes the first entry that is unit; entries of destroyed units are dropped on the way.
bool RemoveFirst(UnitList& list, const CommonView* unit);

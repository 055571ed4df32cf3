/*
 * Shoot records the target and calls ReportDone itself, with no coroutine and no damage.
 */
#include "battle/weapons/placeholder_weapons.h"

#include "battle/attack_handler.h"
#include "battle/common_view.h"

void PlaceholderWeapon::InitializeWeapon(AttackHandler* acHnadler) { attackHandler = acHnadler; }

void PlaceholderWeapon::Shoot(CommonView* target, float) {
  targetOpponent = target;
  ReportDone();
}

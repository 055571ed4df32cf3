/*
 * Maps a power-up to its own fields in the game data and to a short name, so callers can treat the
 * three alike. The references point into the caller's GameData: writing through one changes that
 * object in place, and it must not outlive it.
 */
#include "fruit_drop/power_up.h"

#include "platform/core/check.h"

namespace PowerUp {

int32_t& Charges(GameData& data, Operation op) {
  switch (op) {
    case Operation::Destroy: return data.destroyFruit;
    case Operation::DestroyGroup: return data.destroySmallFruit;
    case Operation::Upgrade: return data.upgradeFruit;
    case Operation::Cenceled: break;
  }
  // Cenceled and values outside the enum end up here; the return below only gives this path a
  // reference.
  MG_CHECK(false, "no charges for Cenceled");
  return data.destroyFruit;
}

bool& TutorialDone(GameData& data, Operation op) {
  switch (op) {
    case Operation::Destroy: return data.removeItemTutorial;
    case Operation::DestroyGroup: return data.removeGroupTutorial;
    case Operation::Upgrade: return data.UpgradeItemTutorial;
    case Operation::Cenceled: break;
  }
  MG_CHECK(false, "no tutorial for Cenceled");
  return data.removeItemTutorial;
}

const char* Name(Operation op) {
  switch (op) {
    case Operation::Destroy: return "remove one";
    case Operation::DestroyGroup: return "remove group";
    case Operation::Upgrade: return "upgrade";
    case Operation::Cenceled: break;
  }
  return "none";
}

}  // namespace PowerUp

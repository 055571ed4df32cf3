/*
 * Refills a unit's target list in one pass over the opposing army, skipping the dead, and brings
 * the nearest enemy to the front.
 */
#include "battle/player_view.h"

#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/player_controller.h"
#include "platform/core/log.h"

void PlayerView::UpdateOpponentList() {
  CommonView* self = playerCommonView.get();
  PlayerController* pc = Controller::Player();
  if (!self || !pc) return;
  auto& targets = self->targetOpponentList;
  targets.clear();
  const UnitList& enemies = self->isThisMainPlayer ? *pc->opponentPlayerCommonView : pc->mainPlayerCommonView;
  const Vector3 here = self->transform().position();
  for (const Ref<CommonView>& r : enemies) {
    CommonView* enemy = r.get();
    if (!enemy || enemy->isDead) continue;
    const float d = Vec3::Distance(here, enemy->transform().position());
    if (tmpDist == -1) {
      tmpDist = d;
      targets.emplace_back(enemy);
    } else if (d < tmpDist && targets.front().get() != enemy) {
      tmpDist = d;
      // The old front moves to the end, so only index 0 is ordered: distances 5, 3, 4 come out as
      // 3, 5, 4.
      Ref<CommonView> first = targets.front();
      targets.front() = enemy;
      targets.push_back(first);
    } else {
      targets.emplace_back(enemy);
    }
  }
  // Back to the idle mark, or the next rebuild would compare its first enemy with this one's best
  // distance.
  tmpDist = -1;
  if (targets.empty() || targets.front() == traced_ || self->isDead) return;
  traced_ = targets.front();
  Debug::Log(self->Describe() + " targets " + traced_->Describe());
}

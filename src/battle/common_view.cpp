#include "battle/common_view.h"

#include <algorithm>

#include "battle/input_handler.h"
#include "battle/player_view.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"

void CommonView::Awake() {
  if (!inputHandler) inputHandler = GetComponent<InputHandler>();
  if (!playerView) playerView = GetComponent<PlayerView>();
  if (InputHandler* ih = inputHandler.get()) ih->playerCommonView = this;
  if (PlayerView* pv = playerView.get()) pv->playerCommonView = this;
  if (!playerRb) playerRb = GetComponent<Rigidbody>();
  if (!playerCollider) playerCollider = GetComponent<CapsuleCollider>();
  if (!anim) anim = GetComponentInChildren<Animator>(true);
}

int CountLive(const UnitList& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Ref<CommonView>& r) { return r && !r->IsDestroying(); }));
}

bool RemoveFirst(UnitList& list, const CommonView* unit) {
  std::erase_if(list, [](const Ref<CommonView>& r) { return !r; });
  auto it = std::find_if(list.begin(), list.end(), [unit](const Ref<CommonView>& r) { return r.get() == unit; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// The receiver of a unit's animation events, on the object of its animation controller.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/animator.h"

class CommonView;

class AnimationTrigger : public Behaviour, public AnimationEventReceiver {
 public:
  static constexpr const char* SWORD_SLASH_EVENT = "PlaySwordSlash";
  Ref<CommonView> playerCommonView;

  void InitalizeAnimation(CommonView* cView) { playerCommonView = cView; }
  // Passes the slash of a sword clip to the unit's sword.
  void PlaySwordSlash(int animationNo);
  void OnAnimationEvent(const AnimationEvent& e) override;
  bool WantsUpdates() const override { return false; }
};

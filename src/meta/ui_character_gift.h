// The gift-box panel: it slides in when shown; its button opens the box once (the car slides off,
// the box grows and bursts open, a celebration plays) and its back button closes it, selecting the
// presented item when there is one. While the box is opening, neither button does anything.
#pragma once

#include "platform/core/scene_singleton.h"
#include "meta/item_info.h"
#include "platform/core/engine.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"

class UICharacterGift : public Behaviour {
 public:
  // The panel on screen (set while it is shown).
  static inline SceneSingleton<UICharacterGift> Instance;

  Ref<GameObject> UIBackButton, UIUseCoinButton, UICharacterShowCase, UICharacterMeshParent;
  Ref<GameObject> UICar;  // the sliding panel
  Ref<GameObject> UIGiftBox, UIGiftBoxHolder;
  Ref<Animator> UIGiftBoxAnimator;
  Ref<ParticleSystem> particle;
  bool isToClose = true;  // the box may be opened and the panel closed
  bool isFinished = false;

  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdates() const override { return false; }

  void OpenGiftBox();
  void Back();
  void ShowcaseCharacter() {}

 private:
  Routine Entrance();
  Routine Opening();
  Ref<ItemInfo> info;  // the presented item; nothing presents one yet
};

// The settings panel's sound and music icons. The icons are set in the scene; code does not switch them.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class UISound : public Behaviour {
 public:
  static inline Ref<UISound> Instance;

  Sprite soundOnSprite, soundOffSprite;
  Ref<Image> soundImage, soundImage2;
  Sprite musicOnSprite, musicOffSprite;
  Ref<Image> musicImage;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  bool WantsUpdates() const override { return false; }

  static void UpdateSoundIcon(bool isSound) {}
  static void UpdateMusicIcon(bool isMusic) {}
};

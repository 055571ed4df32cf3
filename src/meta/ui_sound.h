// The settings panel's sound switch: its icon and its caption show whether sound effects are on, when
// the panel is made and whenever the switch is flipped. (Music has icons too; no switch drives them.)
#pragma once

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class UISound : public Behaviour {
 public:
  static inline SceneSingleton<UISound> Instance;
  static constexpr const char* SOUND_ON_TEXT = "Sound: On";
  static constexpr const char* SOUND_OFF_TEXT = "Sound: Off";

  Sprite soundOnSprite, soundOffSprite;
  Ref<Image> soundImage, soundImage2;
  Ref<Text> soundText;  // the switch's caption
  Sprite musicOnSprite, musicOffSprite;
  Ref<Image> musicImage;

  void Awake() override;
  // Shows the state the sound manager has now.
  void Start() override;
  bool WantsUpdates() const override { return false; }

  // The registered panel shows the sound switch's state; with none, nothing happens.
  static void UpdateSoundIcon(bool isSound);
  static void UpdateMusicIcon(bool isMusic);
};

/*
 * Matches the settings panel's sprites and caption to the sound state. The update methods are
 * static and go through Instance, so callers need no panel at hand: until Awake has registered
 * one, the calls do nothing.
 */
#include "meta/ui_sound.h"

#include "meta/sound_manager.h"

void UISound::Awake() { Instance.Register(this); }

void UISound::Start() { UpdateSoundIcon(SoundManager::isSound); }

void UISound::UpdateSoundIcon(bool isSound) {
  UISound* ui = Instance.get();
  if (!ui) return;
  for (const Ref<Image>& image : {ui->soundImage, ui->soundImage2})
    if (Image* i = image.get()) i->sprite = isSound ? ui->soundOnSprite : ui->soundOffSprite;
  if (Text* t = ui->soundText.get()) t->text = isSound ? SOUND_ON_TEXT : SOUND_OFF_TEXT;
}

void UISound::UpdateMusicIcon(bool isMusic) {
  UISound* ui = Instance.get();
  if (Image* i = ui ? ui->musicImage.get() : nullptr) i->sprite = isMusic ? ui->musicOnSprite : ui->musicOffSprite;
}

/*
 * Starts the source on activation and deactivates the object once Update finds it silent.
 */
#include "meta/sound.h"

#include "meta/sound_manager.h"

void Sound::OnEnable() {
  if (SoundManager* sm = SoundManager::Instance.get()) sm->PlaySound(source, 0, 0, 1, 1);
}

void Sound::Update() {
  if (!source || !source->isPlaying()) gameObject()->SetActive(false);
}

// A pooled one-shot sound object: plays its clip through the sound manager's gate when activated
// and deactivates its object (returning it to the pool) once the clip is no longer playing.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

class Sound : public Behaviour {
 public:
  Ref<AudioSource> source;

  void OnEnable() override;
  void Update() override;
};

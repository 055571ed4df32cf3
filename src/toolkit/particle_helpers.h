// Tidying of particle effects: objects that switch themselves off once their effects have played,
// and the celebration that keeps firing effects at random spots until told to stop.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class ParticleSystem;

// Deactivates its object once the effect on it has stopped.
class ParticleEffect : public Behaviour {
 public:
  Ref<ParticleSystem> ps;
  void Start() override;
  void Update() override;
};

// Plays all its effects when enabled; deactivates its object once every one has stopped.
class ParticleEffects : public Behaviour {
 public:
  std::vector<Ref<ParticleSystem>> ps;
  bool isToDisable = false;
  void OnEnable() override;
  void Update() override;
};

class CelebrationParticleSystem : public Behaviour {
 public:
  std::vector<Ref<ParticleSystem>> particleSystems;
  float maxWaitForNextParticle = 1;
  float minRandomXRange = -1, maxRandomXRange = 1;
  float minRandomYRange = 0, maxRandomYRange = 2;
  float time = 0;
  bool isDisable = false;
  // No new effects from now on; the object goes away once the last one has stopped.
  void Disable() { isDisable = true; }
  void Update() override;
};

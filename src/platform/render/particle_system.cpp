#include "platform/render/particle_system.h"

void ParticleSystem::Play() {
  playing_ = true;
  ++playCount_;
}
void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::SetColorOverLifetime(const Gradient& g) {
  colorOverLifetimeEnabled = true;
  colorOverLifetimeStart = g.start;
  colorOverLifetimeEnd = g.end;
}

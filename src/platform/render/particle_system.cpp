/*
 * Keeps a play as a flag and a start time, so nothing needs a tick: whether it still runs is
 * worked out when asked.
 */
#include "platform/render/particle_system.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"

void ParticleSystem::Play() {
  playing_ = true;
  ++playCount_;
  playedAt_ = Time::timeAsDouble();
  playedFrom_ = transform().position();
}

// At exactly its duration a non-looping effect has ended, though playing_ stays set.
bool ParticleSystem::isPlaying() const { return playing_ && (loop || Time::timeAsDouble() - playedAt_ < duration); }

void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::SetColorOverLifetime(const Gradient& g) {
  colorOverLifetimeEnabled = true;
  colorOverLifetimeStart = g.start;
  colorOverLifetimeEnd = g.end;
}

/*
 * Watches particle systems each update and deactivates objects whose effects have stopped. The
 * celebration also reuses them: a stopped effect is switched off, which makes it free to be placed
 * and played again.
 */
#include "toolkit/particle_helpers.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"

void ParticleEffect::Start() { ps = GetComponent<ParticleSystem>(); }

void ParticleEffect::Update() {
  // A missing effect counts as stopped, so the object does not linger.
  if (ParticleSystem* p = ps.get(); !p || p->isStopped()) gameObject()->SetActive(false);
}

void ParticleEffects::OnEnable() {
  for (auto& p : ps)
    if (p) p->Play();
}

void ParticleEffects::Update() {
  // An empty list also counts as all stopped.
  const bool allStopped =
      std::all_of(ps.begin(), ps.end(), [](const Ref<ParticleSystem>& p) { return !p || p->isStopped(); });
  if (allStopped) gameObject()->SetActive(false);
}

void CelebrationParticleSystem::Update() {
  // Runs before the choice below, so an effect that has just stopped can fire again in the same
  // update.
  for (auto& p : particleSystems)
    if (p && p->gameObject()->activeSelf() && p->isStopped()) p->gameObject()->SetActive(false);
  if (isDisable) {
    const bool anyActive = std::any_of(particleSystems.begin(), particleSystems.end(),
                                       [](const Ref<ParticleSystem>& p) { return p && p->gameObject()->activeSelf(); });
    if (!anyActive) gameObject()->SetActive(false);
    return;
  }
  // time is a share of the wait, not seconds: with a wait of 2, a frame of 0.5 s adds 0.25. While
  // every effect is busy it stays above 1, and the next free one fires without another wait.
  if (time > 1) {
    for (auto& p : particleSystems) {
      if (!p || p->gameObject()->activeSelf()) continue;
      p->gameObject()->SetActive(true);
      p->transform().SetLocalPosition(
          {Random::Range(minRandomXRange, maxRandomXRange), Random::Range(minRandomYRange, maxRandomYRange), 0});
      p->Play();
      time = 0;
      break;
    }
  } else {
    // A wait of zero adds 1 per update, so from 0 the third update fires.
    time += maxWaitForNextParticle > 0 ? Time::deltaTime() / maxWaitForNextParticle : 1;
  }
}

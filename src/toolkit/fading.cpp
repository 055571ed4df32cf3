/*
 * Moves alpha by direction, speed and frame time within 0 and 1, so a speed of 0.8 crosses in 1.25
 * s. The scene subscription lasts only while the component is enabled.
 */
#include "toolkit/fading.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

void Fading::OnEnable() {
  Ref<Fading> self(this);
  sceneToken_ = SceneManager::sceneLoaded.Subscribe(
      [self](const Scene&) {
        if (Fading* f = self.get()) f->fadeDir = -1;
      },
      Id());
}

void Fading::OnDisable() { SceneManager::sceneLoaded.Unsubscribe(sceneToken_); }

void Fading::Update() {
  alpha = Mathf::Clamp01(alpha + static_cast<float>(fadeDir) * fadeSpeed * Time::deltaTime());
  Debug::Log(std::to_string(alpha));
}

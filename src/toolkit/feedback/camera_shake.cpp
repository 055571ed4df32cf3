/*
 * Runs the shake action on a pivot and, while shaking, copies the pivot's local offset to the
 * camera's view shift each frame. Play starts a run and Rest clears both offsets, whether the run
 * finished, was replaced or the component was disabled.
 */
#include "toolkit/feedback/camera_shake.h"

#include "toolkit/actions.h"

void CameraShake::Shake(float magnitude) {
  Camera* cam = Camera::main();
  if (CameraShake* s = cam ? cam->GetComponent<CameraShake>() : nullptr) s->Play(magnitude);
}

void CameraShake::Awake() {
  camera_ = GetComponent<Camera>();
  pivot_ = GameObject::Create("ShakePivot", &transform());
}

void CameraShake::Update() {
  if (!shaking_) return;
  Camera* cam = camera_.get();
  GameObject* pivot = pivot_.get();
  if (cam && pivot) cam->viewShift = {pivot->transform().localPosition().x, pivot->transform().localPosition().y};
}

void CameraShake::Rest() {
  shaking_ = false;
  if (GameObject* pivot = pivot_.get()) pivot->transform().SetLocalPosition(Vector3(0.0f));
  if (Camera* cam = camera_.get()) cam->viewShift = Vector2(0.0f);
}

void CameraShake::Play(float magnitude) {
  if (!isActiveAndEnabled() || !pivot_) return;
  // The old run has to stop before Rest, or it would go on moving the pivot against the new one.
  if (shaking_) StopCoroutine(running_);
  Rest();
  shaking_ = true;
  // A new stretch of the noise for each shake, the same in every run.
  running_ = StartCoroutine(Run(magnitude, 97.0f * static_cast<float>(++shakes_)));
}

Routine CameraShake::Run(float magnitude, float noiseStart) {
  co_await Actions::DoShake(pivot_.get(), DURATION, magnitude, SPEED, noiseStart);
  // The action can end with the pivot off its start, so the exact return to 0 happens here.
  Rest();
}

void CameraShake::OnDisable() { Rest(); }

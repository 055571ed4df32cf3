/*
 * Each component turns its transform by speed times frame time, so the rate doesn't depend on the
 * frame rate. The local turns share TurnLocal, while Billboard simply re-aims at the main camera
 * in every update.
 */
#include "toolkit/rotators.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/rendering.h"

namespace {
void TurnLocal(Transform& t, const Vector3& axis, float degrees) {
  t.SetLocalRotation(t.localRotation() * Quat::AngleAxis(degrees, axis));
}
}  // namespace

void SimpleRotation::Update() { TurnLocal(transform(), Vec3::forward, rotationSpeed * Time::deltaTime()); }
void XRotation::Update() { TurnLocal(transform(), Vec3::right, rotationSpeed * Time::deltaTime()); }
void YRotation::Update() { TurnLocal(transform(), Vec3::up, rotationSpeed * Time::deltaTime()); }

void ZRotation::Update() {
  const float d = rotationSpeed * Time::deltaTime();
  if (isSelf) {
    TurnLocal(transform(), Vec3::forward, d);
  } else {
    // Multiplying on the left turns about the world axis; TurnLocal multiplies on the right.
    transform().SetRotation(Quat::AngleAxis(d, Vec3::forward) * transform().rotation());
  }
}

void Billboard::Update() {
  if (const Camera* cam = Camera::main()) transform().LookAt(cam->transform().position(), Vec3::down);
}

#include "battle/camera_controller.h"

#include "platform/core/tween.h"

void CameraController::SetPlaytimeCameraPos() {
  Camera* cam = mainCam.get();
  const GameObject* target = playTimeCameraPos.get();
  if (!cam || !target) return;
  Transform& t = cam->transform();
  Tweens::DOMove(t, target->transform().position(), camSetTime);
  Tweens::DORotateQuaternion(t, target->transform().rotation(), camSetTime);
}

#include "battle/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/player_controller.h"
#include "battle/score_handler.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"
#include "platform/render/body_interpolation.h"

void CameraController::SetPlaytimeCameraPos() {
  Camera* cam = mainCam.get();
  const GameObject* target = playTimeCameraPos.get();
  if (!cam || !target) return;
  Transform& t = cam->transform();
  Tweens::DOMove(t, target->transform().position(), camSetTime);
  Tweens::DORotateQuaternion(t, target->transform().rotation(), camSetTime);
  if (playTimeFieldOfView > 0)
    DOTween::ToTarget(
        cam->gameObject()->Id(), [c = Ref<Camera>(cam)] { return c ? c->fieldOfView : 0.0f; },
        [c = Ref<Camera>(cam)](float v) {
          if (Camera* camera = c.get()) camera->fieldOfView = v;
        },
        playTimeFieldOfView, camSetTime);
  framingFrom_ = Time::time() + camSetTime;
  framed_.clear();
}

void CameraController::TakeUnits() {
  const PlayerController* pc = Controller::Player();
  if (!pc) return;
  const UnitList* sides[] = {&pc->mainPlayerCommonView, pc->opponentPlayerCommonView.get()};
  for (const UnitList* side : sides)
    for (const Ref<CommonView>& r : *side) {
      CommonView* u = r.get();
      if (!u) continue;
      const glm::mat4 toUnit = glm::inverse(WorldMatrix(u->transform()));
      Framed f{r, Vector3(1e9f), Vector3(-1e9f)};
      for (const Renderer* part : u->gameObject()->GetComponentsInChildren<Renderer>()) {
        const glm::mat4 m = toUnit * WorldMatrix(part->transform());
        for (int i = 0; i < 8; ++i) {
          const Vector3 c((i & 1 ? 0.5f : -0.5f) * part->localSize.x, (i & 2 ? 0.5f : -0.5f) * part->localSize.y,
                          (i & 4 ? 0.5f : -0.5f) * part->localSize.z);
          const Vector3 p(m * glm::vec4(c, 1));
          f.min = glm::min(f.min, p);
          f.max = glm::max(f.max, p);
        }
      }
      if (const ScoreHandler* sh = u->scoreHandler.get())
        if (const GameObject* bar = sh->playerCanvas.get()) f.max.y = std::max(f.max.y, bar->transform().localPosition().y + 0.25f);
      if (f.min.x > f.max.x) continue;  // nothing to show
      // Room for the body's lean and bob.
      f.min -= Vector3(0.5f, 0.1f, 0.5f);
      f.max += Vector3(0.5f, 0.3f, 0.5f);
      framed_.push_back(f);
    }
}

void CameraController::LateUpdate() {
  Camera* cam = mainCam.get();
  const GameObject* target = playTimeCameraPos.get();
  if (!cam || !target || framingFrom_ < 0 || Time::time() < framingFrom_) return;
  if (framed_.empty()) TakeUnits();
  const Quaternion q = target->transform().rotation();
  const Vector3 right = q * Vec3::right, up = q * Vec3::up, forward = q * Vec3::forward;
  const Vector3 homeWorld = target->transform().position();
  const Vector3 home(glm::dot(homeWorld, right), glm::dot(homeWorld, up), glm::dot(homeWorld, forward));

  points_.clear();
  for (const Framed& f : framed_) {
    const CommonView* u = f.unit.get();
    if (!u || u->isDead) continue;
    const glm::mat4 m = WorldMatrix(u->transform());
    for (int i = 0; i < 8; ++i) {
      const Vector3 w(m * glm::vec4(i & 1 ? f.max.x : f.min.x, i & 2 ? f.max.y : f.min.y, i & 4 ? f.max.z : f.min.z, 1));
      points_.emplace_back(glm::dot(w, right), glm::dot(w, up), glm::dot(w, forward));
    }
  }
  const Vector3 fit = Fit(*cam, home);
  const Vector3 nowWorld = cam->transform().position();
  const Vector3 now(glm::dot(nowWorld, right), glm::dot(nowWorld, up), glm::dot(nowWorld, forward));
  // The places that show every point make a convex set: from one of them the camera eases towards
  // the fit; from outside it (a unit got out) it goes to the fit at once.
  const float t = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad), aspect = cam->aspect();
  const float kx = t * aspect * (1 - sideMargin), kt = t * (1 - topMargin), kb = t * (1 - bottomMargin);
  bool shows = true;
  for (const Vector3& p : points_) {
    const float z = p.z - now.z;
    if (z <= 0 || std::fabs(p.x - now.x) > z * kx || p.y - now.y > z * kt || now.y - p.y > z * kb) {
      shows = false;
      break;
    }
  }
  const Vector3 next = shows ? now + (fit - now) * std::min(1.0f, returnRate * Time::deltaTime()) : fit;
  if (glm::length(next - now) > 1e-5f) cam->transform().SetPosition(right * next.x + up * next.y + forward * next.z);
}

Vector3 CameraController::Fit(const Camera& cam, const Vector3& home) const {
  if (points_.empty()) return home;
  // Each point bounds the camera by the planes of the picture's edges: for a distance along the
  // view, the camera's right and up coordinates lie within an interval, which narrows as it comes
  // closer. Take home's distance, or the nearest at which the intervals are not empty, and the
  // coordinates in them nearest to home's.
  const float t = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad), aspect = cam.aspect();
  const float kx = t * aspect * (1 - sideMargin), kt = t * (1 - topMargin), kb = t * (1 - bottomMargin);
  float ax = 1e9f, bx = -1e9f, ay = 1e9f, by = -1e9f;
  for (const Vector3& p : points_) {
    ax = std::min(ax, p.x + p.z * kx);
    bx = std::max(bx, p.x - p.z * kx);
    ay = std::min(ay, p.y + p.z * kb);
    by = std::max(by, p.y - p.z * kt);
  }
  const float z = std::min({home.z, (ax - bx) / (2 * kx), (ay - by) / (kb + kt)});
  return {std::clamp(home.x, bx + z * kx, ax - z * kx), std::clamp(home.y, by + z * kt, ay - z * kb), z};
}

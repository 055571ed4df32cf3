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
      const Matrix4x4 toUnit = Mat4::Inverse(WorldMatrix(u->transform()));
      Framed f{r, 1e9f, -1e9f, 0};
      for (const Renderer* part : u->gameObject()->GetComponentsInChildren<Renderer>()) {
        const Matrix4x4 m = toUnit * WorldMatrix(part->transform());
        for (int i = 0; i < 8; ++i) {
          const Vector3 c((i & 1 ? 0.5f : -0.5f) * part->localSize.x, (i & 2 ? 0.5f : -0.5f) * part->localSize.y,
                          (i & 4 ? 0.5f : -0.5f) * part->localSize.z);
          const Vector3 p = Mat4::MultiplyPoint(m, c);
          f.bottom = std::min(f.bottom, p.y);
          f.top = std::max(f.top, p.y);
          f.radius = std::max(f.radius, std::sqrt(p.x * p.x + p.z * p.z));
        }
      }
      if (const ScoreHandler* sh = u->scoreHandler.get())
        if (const GameObject* bar = sh->playerCanvas.get())
          f.top = std::max(f.top, bar->transform().localPosition().y + 0.25f);
      if (f.bottom > f.top) continue;  // nothing to show
      f.radius += 0.4f;                // room for the body's lean and bob
      framed_.push_back(f);
    }
}

void CameraController::LateUpdate() {
  Camera* cam = mainCam.get();
  const GameObject* target = playTimeCameraPos.get();
  if (!cam || !target || framingFrom_ < 0 || Time::time() < framingFrom_) return;
  if (framed_.empty()) TakeUnits();
  const Quaternion q = target->transform().rotation();
  right_ = q * Vec3::right, up_ = q * Vec3::up, forward_ = q * Vec3::forward;
  const auto axes = [&](const Vector3& w) {
    return Vector3(Vec3::Dot(w, right_), Vec3::Dot(w, up_), Vec3::Dot(w, forward_));
  };

  points_.clear();
  for (Framed& f : framed_) {
    const CommonView* u = f.unit.get();
    if (!u || u->isDead) continue;
    const Transform& t = u->transform();
    const float scale = t.lossyScale().y;
    if (scale != f.scaledFor) {
      // The column's ends, each with room enough for the column's girth and half its height.
      const float r = f.radius * scale;
      const float half = (f.top - f.bottom) * scale * 0.5f;
      f.lift = Vec3::up * ((f.bottom + f.top) * 0.5f * scale);
      f.reach = Vec3::up * half * 0.5f;
      f.room = std::hypot(r, half * 0.5f);
      f.scaledFor = scale;
    }
    const Vector3 mid = t.position() + f.lift;
    points_.push_back({axes(mid + f.reach), f.room});
    points_.push_back({axes(mid - f.reach), f.room});
  }
  const Vector3 fit = Fit(*cam, axes(target->transform().position()));
  const Vector3 now = axes(cam->transform().position());
  // The places that show every point make a convex set: from one of them the camera eases towards
  // the fit; from outside it (a unit got out) it goes to the fit at once.
  const Vector3 next = ShowsEveryUnit() ? now + (fit - now) * std::min(1.0f, returnRate * Time::deltaTime()) : fit;
  if (Vec3::Magnitude(next - now) > 1e-5f)
    cam->transform().SetPosition(right_ * next.x + up_ * next.y + forward_ * next.z);
}

CameraController::Edges CameraController::EdgesOf(const Camera& cam) const {
  const float t = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad), aspect = cam.aspect();
  Edges e{t * aspect * (1 - sideMargin), t * (1 - topMargin), t * (1 - bottomMargin), 0, 0, 0};
  // A sphere stays inside a side of the view when its centre is its radius inside that side's
  // plane; in the camera's axes the planes lean by their slope k, so the radius counts sqrt(1 + k²).
  e.sx = std::sqrt(1 + e.kx * e.kx), e.st = std::sqrt(1 + e.kt * e.kt), e.sb = std::sqrt(1 + e.kb * e.kb);
  return e;
}

bool CameraController::ShowsEveryUnit() const {
  const Camera* cam = mainCam.get();
  if (!cam) return true;
  const Edges e = EdgesOf(*cam);
  const Vector3& c = cam->transform().position();
  const Vector3 now(Vec3::Dot(c, right_), Vec3::Dot(c, up_), Vec3::Dot(c, forward_));
  for (const Kept& k : points_) {
    const Vector3 p = k.at - now;
    if (std::fabs(p.x) + k.radius * e.sx > p.z * e.kx || p.y + k.radius * e.st > p.z * e.kt ||
        -p.y + k.radius * e.sb > p.z * e.kb)
      return false;
  }
  return true;
}

Vector3 CameraController::Fit(const Camera& cam, const Vector3& home) const {
  if (points_.empty()) return home;
  // Each point bounds the camera by the planes of the picture's edges: for a distance along the
  // view, the camera's right and up coordinates lie within an interval, which narrows as it comes
  // closer. Take home's distance, or the nearest at which the intervals are not empty, and the
  // coordinates in them nearest to home's.
  const Edges e = EdgesOf(cam);
  float ax = 1e9f, bx = -1e9f, ay = 1e9f, by = -1e9f;
  for (const Kept& k : points_) {
    const Vector3& p = k.at;
    ax = std::min(ax, p.x - k.radius * e.sx + p.z * e.kx);
    bx = std::max(bx, p.x + k.radius * e.sx - p.z * e.kx);
    ay = std::min(ay, p.y - k.radius * e.sb + p.z * e.kb);
    by = std::max(by, p.y + k.radius * e.st - p.z * e.kt);
  }
  const float z = std::min({home.z, (ax - bx) / (2 * e.kx), (ay - by) / (e.kb + e.kt)});
  return {std::clamp(home.x, bx + z * e.kx, ax - z * e.kx), std::clamp(home.y, by + z * e.kt, ay - z * e.kb), z};
}

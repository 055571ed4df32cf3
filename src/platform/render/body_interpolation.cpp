/*
 * Past body poses are kept by object id, and the offset from stepped to drawn pose goes to
 * whatever is drawn on or below that body. Capture has to run before Correction in a frame, since
 * Correction only reads what it stored.
 */
#include "platform/render/body_interpolation.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

glm::mat4 WorldMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
         glm::scale(glm::mat4(1.0f), t.lossyScale());
}

void BodyInterpolator::Capture(const std::vector<GameObject*>& bodies, double fixedTime, double fraction) {
  ++frame_;
  const float f = static_cast<float>(fraction);
  for (GameObject* o : bodies) {
    const Transform& t = o->transform();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    auto [it, fresh] = poses_.try_emplace(o->Id().packed());
    Pose& p = it->second;
    // A body seen for the first time has two equal poses, so it is drawn where it stands.
    if (fresh) {
      p = {pos, pos, rot, rot, fixedTime};
    } else if (fixedTime != p.stepTime) {
      p.prevPos = p.pos, p.prevRot = p.rot;
      p.pos = pos, p.rot = rot;
      p.stepTime = fixedTime;
    } else if (pos != p.pos || rot != p.rot) {
      // Moved outside a step (put somewhere by the game): shown where it is, without a glide.
      p.prevPos = p.pos = pos;
      p.prevRot = p.rot = rot;
    }
    p.frame = frame_;
    const Vector3 drawnPos = p.prevPos + (p.pos - p.prevPos) * f;
    const Quaternion drawnRot = glm::slerp(p.prevRot, p.rot, f);
    const glm::mat4 drawn = glm::translate(glm::mat4(1.0f), drawnPos) * glm::mat4_cast(drawnRot);
    const glm::mat4 now = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(rot);
    // Multiplied on the left of a world matrix, this moves the body and its children alike. A step
    // from x = 0 to 1 at f = 0.25 draws at 0.25, a shift of -0.75.
    p.correction = drawn * glm::inverse(now);
  }
  // Bodies not captured this time are dropped, so one that returns starts afresh.
  std::erase_if(poses_, [this](const auto& kv) { return kv.second.frame != frame_; });
}

glm::mat4 BodyInterpolator::Correction(const Transform& t) const {
  if (poses_.empty()) return glm::mat4(1.0f);
  // The nearest captured ancestor wins.
  for (const Transform* p = &t; p; p = p->parent())
    if (auto it = poses_.find(p->gameObject()->Id().packed()); it != poses_.end()) return it->second.correction;
  return glm::mat4(1.0f);
}

// Where to draw bodies that physics moves at its fixed step: between their poses after the last two
// steps, by how far time has run into the next step, so that motion looks smooth at any frame rate.
// Keeps its own record of past poses; the scene is only read.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

class GameObject;
class Transform;

class BodyInterpolator {
 public:
  // Notes where each moving body stands now. fixedTime tells whether a step ran since the last call;
  // fraction is the share of a step that time has run past the last one.
  void Capture(const std::vector<GameObject*>& bodies, double fixedTime, double fraction);
  // The map from where a transform is to where it is drawn: the identity unless the transform is, or
  // hangs below, a captured body.
  glm::mat4 Correction(const Transform& t) const;
  size_t size() const { return poses_.size(); }

 private:
  struct Pose {
    Vector3 prevPos, pos;
    Quaternion prevRot, rot;
    double stepTime = 0;
    glm::mat4 correction{1.0f};
    uint64_t frame = 0;
  };
  std::unordered_map<uint64_t, Pose> poses_;
  uint64_t frame_ = 0;
};

// The model matrix of a transform: translation, rotation, scale.
glm::mat4 WorldMatrix(const Transform& t);

// When a transform's world pose was last looked at: while neither the transform nor any of its
// parents changed since (a change of parent counts too), the pose stands, so a resting object, or one
// resting under a resting parent, needs no pose worked out to tell.
#pragma once

#include <cstdint>

#include "platform/core/transform.h"

class PoseStamp {
 public:
  PoseStamp() = default;
  explicit PoseStamp(const Transform&) : at_(Transform::LatestStamp()) {}

  // True when nothing in the transform's chain changed since the stamp was taken of it.
  bool Matches(const Transform& t) const { return at_ != 0 && t.UnchangedSince(at_); }
  void Clear() { at_ = 0; }

 private:
  uint64_t at_ = 0;  // 0: never taken
};

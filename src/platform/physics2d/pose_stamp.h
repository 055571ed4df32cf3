// The change counts of a transform and of each of its parents. While they all stand, so does the
// transform's world pose, and so does its chain of parents (a change of parent counts too), so a
// resting object, or one resting under a resting parent, needs no pose worked out to tell.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/transform.h"

class PoseStamp {
 public:
  static constexpr int MAX_DEPTH = 4;  // a deeper chain is never taken as unchanged

  PoseStamp() = default;
  explicit PoseStamp(const Transform& t) {
    int depth = 0;
    for (const Transform* p = &t; p; p = p->parent()) {
      if (depth == MAX_DEPTH) return;  // depth_ stays 0: nothing recorded
      counts_[static_cast<size_t>(depth++)] = p->changes();
    }
    depth_ = static_cast<uint8_t>(depth);
  }

  // True when nothing in the chain changed since the stamp was taken of this transform.
  bool Matches(const Transform& t) const {
    if (depth_ == 0) return false;
    const Transform* p = &t;
    for (int i = 0; i < depth_; ++i, p = p->parent())
      if (!p || p->changes() != counts_[static_cast<size_t>(i)]) return false;
    return p == nullptr;
  }
  void Clear() { depth_ = 0; }

 private:
  std::array<uint32_t, MAX_DEPTH> counts_{};
  uint8_t depth_ = 0;
};

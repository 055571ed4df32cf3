// What the board's last look at its fruits rested on: which fruits, where the measured ones stood,
// and the physics world's velocity count. While none of it changed and no destruction was asked
// for, a new look would find the same fruits resting at the same heights, so a settled (sleeping)
// pile is not measured again every frame, even while the cloud carries the held fruit around.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"

class Fruit;

class PileSnapshot {
 public:
  // True when the fruits, the velocities, the heights and the places of the measured fruits are all
  // as they were at the last Take (or the last time it held).
  bool Holds(const std::vector<Ref<Fruit>>& fruits, float warningY, float failY);
  void Take(const std::vector<Ref<Fruit>>& fruits, float warningY, float failY);
  void Clear() { valid_ = false; }

 private:
  static bool Counters(uint64_t& destroys, uint64_t& velocities);

  std::vector<uint64_t> fruits_;  // their ids, in the list's order
  // The transforms of the fruits that were measured (dropped ones with a shape), in address order.
  // Valid while the engine's destruction count stands: nothing can have been freed.
  std::vector<const Transform*> measured_;
  uint64_t destroys_ = 0, velocities_ = 0;
  TransformStamp taken_;
  float warningY_ = 0, failY_ = 0;
  bool valid_ = false;
};

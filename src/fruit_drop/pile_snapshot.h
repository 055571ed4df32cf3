// What the board's last look at its fruits rested on: which fruits, their bodies and shapes, where
// each measured one stood, and the physics world's velocity count. While none of it changed and no destruction
// was asked for, a new look would find the same fruits resting at the same heights, so a settled
// (sleeping) pile is not measured again every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"

class Fruit;
class PolygonCollider2D;
class Rigidbody2D;

class PileSnapshot {
 public:
  // True when the fruits, their bodies and shapes, their places, the velocities and the heights
  // are all as they were at the last Take.
  bool Holds(const std::vector<Ref<Fruit>>& fruits, float warningY, float failY) const;
  void Take(const std::vector<Ref<Fruit>>& fruits, float warningY, float failY);
  void Clear() { valid_ = false; }

 private:
  // Ids and the offset are kept as their bits, so that each check is one comparison.
  struct Entry {
    uint64_t fruit = 0;
    // Valid while the engine's destruction count stands (nothing can have been freed): read only then.
    const Fruit* raw = nullptr;
    uint64_t body = 0, shape = 0;
    const PolygonCollider2D* shapeRaw = nullptr;
    // Measured (a dropped fruit with a shape): only then does its place count. Whether it is stays
    // put while the counts stand (a switch to or from kinematic counts as a velocity change).
    bool measured = false;
    TransformStamp pose;
    uint64_t offset = 0;
  };
  static bool Counters(uint64_t& destroys, uint64_t& velocities);

  std::vector<Entry> entries_;
  uint64_t destroys_ = 0, velocities_ = 0;
  TransformStamp taken_;
  float warningY_ = 0, failY_ = 0;
  bool valid_ = false;
};

#include "fruit_drop/pile_snapshot.h"

#include <algorithm>

#include "fruit_drop/fruit.h"
#include "platform/core/engine.h"
#include "platform/physics2d/physics2d_world.h"

// Which fruits count, and how high each reaches, rest on: a fruit's body and shape, found once
// when it wakes and lost only to a destruction; whether its body is kinematic (a switch counts as a
// velocity change); its speed; its place, turn and scale. A shape's offset moves it without making
// it taller, so it does not count.

bool PileSnapshot::Counters(uint64_t& destroys, uint64_t& velocities) {
  if (!Engine::Exists()) return false;
  Engine& e = Engine::Get();
  const Physics2DWorld* world = e.FindService<Physics2DWorld>();
  if (!world) return false;
  destroys = e.destroyRequests();
  velocities = world->velocityEpoch();
  return true;
}

bool PileSnapshot::Holds(const std::vector<Ref<Fruit>>& fruits, float warningY, float failY) {
  uint64_t destroys = 0, velocities = 0;
  if (!valid_ || !Counters(destroys, velocities)) return false;
  if (destroys != destroys_ || velocities != velocities_ || warningY != warningY_ || failY != failY_ ||
      fruits.size() != fruits_.size())
    return false;
  for (size_t i = 0; i < fruits.size(); ++i)
    if (fruits[i].id().packed() != fruits_[i]) return false;
  if (measured_.empty()) return true;
  // Only the transforms changed since, and those under them, can have carried a measured fruit away.
  bool moved = false;
  const bool looked = taken_.ForEachAffectedSince(fruits_.size() + 16, [&](const Transform& t) {
    moved = moved || std::binary_search(measured_.begin(), measured_.end(), &t);
  });
  if (!looked || moved) return false;
  taken_.Take();  // it holds now as well: the next look starts from here
  return true;
}

void PileSnapshot::Take(const std::vector<Ref<Fruit>>& fruits, float warningY, float failY) {
  valid_ = Counters(destroys_, velocities_);
  taken_.Take();
  warningY_ = warningY;
  failY_ = failY;
  fruits_.clear();
  measured_.clear();
  for (const Ref<Fruit>& r : fruits) {
    fruits_.push_back(r.id().packed());
    if (const Fruit* f = r.get(); f && f->coll && f->HasLiveBody()) measured_.push_back(&f->gameObject()->transform());
  }
  std::sort(measured_.begin(), measured_.end());
}

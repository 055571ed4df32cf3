#include "fruit_drop/pile_snapshot.h"

#include <bit>

#include "fruit_drop/fruit.h"
#include "platform/core/engine.h"
#include "platform/physics2d/physics2d_world.h"

namespace {
uint64_t Bits(const Vector2& v) { return uint64_t{std::bit_cast<uint32_t>(v.x)} << 32 | std::bit_cast<uint32_t>(v.y); }
}  // namespace

bool PileSnapshot::Counters(uint64_t& destroys, uint64_t& velocities) {
  if (!Engine::Exists()) return false;
  Engine& e = Engine::Get();
  const Physics2DWorld* world = e.FindService<Physics2DWorld>();
  if (!world) return false;
  destroys = e.destroyRequests();
  velocities = world->velocityEpoch();
  return true;
}

bool PileSnapshot::Holds(const std::vector<Ref<Fruit>>& fruits, float warningY, float failY) const {
  uint64_t destroys = 0, velocities = 0;
  if (!valid_ || !Counters(destroys, velocities)) return false;
  if (destroys != destroys_ || velocities != velocities_ || warningY != warningY_ || failY != failY_ ||
      fruits.size() != entries_.size())
    return false;
  // No transform anywhere changed since the Take: every place stands.
  const bool placesStand = taken_.HoldsEverywhere();
  // No destruction since the Take: every object it saw is still there, so its pointers are good.
  for (size_t i = 0; i < fruits.size(); ++i) {
    const Entry& e = entries_[i];
    if (fruits[i].id().packed() != e.fruit) return false;
    if (!e.raw) continue;  // an empty handle then is an empty handle now
    const Fruit& f = *e.raw;
    if (f.rb.id().packed() != e.body || f.coll.id().packed() != e.shape) return false;
    if (!e.measured) continue;
    if (!placesStand && !e.pose.Holds(f.gameObject()->transform())) return false;
    if (Bits(e.shapeRaw->offset) != e.offset) return false;
  }
  return true;
}

void PileSnapshot::Take(const std::vector<Ref<Fruit>>& fruits, float warningY, float failY) {
  valid_ = Counters(destroys_, velocities_);
  taken_.Take();
  warningY_ = warningY;
  failY_ = failY;
  entries_.clear();
  for (const Ref<Fruit>& r : fruits) {
    Entry e;
    e.fruit = r.id().packed();
    if (const Fruit* f = r.get()) {
      e.raw = f;
      e.body = f->rb.id().packed();
      e.shape = f->coll.id().packed();
      if (const PolygonCollider2D* c = f->coll.get(); c && f->HasLiveBody()) {
        e.shapeRaw = c;
        e.measured = true;
        e.pose.Take();
        e.offset = Bits(c->offset);
      }
    }
    entries_.push_back(e);
  }
}

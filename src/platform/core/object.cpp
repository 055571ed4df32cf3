#include "platform/core/object.h"

using object_detail::freeSlots;
using object_detail::generations;
using object_detail::objects;

namespace {
// Frees the slot if it still holds o: its generation moves on, so that every handle to o reads empty.
void Release(Object* o, ObjectId id) {
  if (id.index < objects.size() && objects[id.index] == o) {
    objects[id.index] = nullptr;
    ++generations[id.index];
    freeSlots.push_back(id.index);
  }
}
}  // namespace

Object::Object() {
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(objects.size());
    objects.push_back(nullptr);
    generations.push_back(1);
  }
  objects[index] = this;
  id_ = {index, generations[index]};
}

Object::~Object() { Release(this, id_); }

void object_detail::ReleaseSlot(Object* o) { Release(o, o->Id()); }

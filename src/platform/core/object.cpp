#include "platform/core/object.h"

using object_detail::Slot;
static std::vector<Slot>& Slots() { return object_detail::slots; }
static std::vector<uint32_t>& FreeSlots() { return object_detail::freeSlots; }

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].ptr = this;
  id_ = {index, slots[index].generation};
}

Object::~Object() {
  auto& slots = Slots();
  if (id_.index < slots.size() && slots[id_.index].ptr == this) {
    slots[id_.index].ptr = nullptr;
    ++slots[id_.index].generation;
    FreeSlots().push_back(id_.index);
  }
}

void object_detail::ReleaseSlot(Object* o) {
  auto& slots = Slots();
  const ObjectId id = o->Id();
  if (id.index < slots.size() && slots[id.index].ptr == o) {
    slots[id.index].ptr = nullptr;
    ++slots[id.index].generation;
    FreeSlots().push_back(id.index);
  }
}

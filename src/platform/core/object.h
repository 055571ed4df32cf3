// Base of everything that lives in a scene (objects and components), and the weak handle to it.
//
// Every live Object holds a slot in one registry; the slot's generation changes when the object is
// destroyed, so a Ref taken earlier reads as empty from then on instead of dangling.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/check.h"

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
  // Index and generation in one number, as a key (0 for no object).
  uint64_t packed() const { return uint64_t{index} << 32 | generation; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  // True once destruction was asked for; the object goes away at the end of the frame.
  bool IsDestroying() const { return destroying_; }

  static bool IsAlive(ObjectId id);
  static Object* Resolve(ObjectId id);

 protected:
  friend class Engine;
  friend class GameObject;
  bool destroying_ = false;

 private:
  ObjectId id_;
};

// Weak handle to an Object (a GameObject or a component). Reads as empty once its target is destroyed.
namespace object_detail {
// A slot's generation changes when its object goes, so a handle is live exactly while its generation
// is the slot's. Every handle check reads the generations, so they are kept apart from the objects'
// addresses, sixteen to a cache line, and are plain inline variables (no guarded static).
inline std::vector<uint32_t> generations(1, 1);  // index 0 is never used
inline std::vector<Object*> objects(1);          // nullptr for a free slot
inline std::vector<uint32_t> freeSlots;
// Frees an object's slot early, so that handles read empty before its memory goes.
void ReleaseSlot(Object* o);
}  // namespace object_detail

inline bool Object::IsAlive(ObjectId id) {
  const auto& g = object_detail::generations;
  return id.index != 0 && id.index < g.size() && g[id.index] == id.generation;
}

inline Object* Object::Resolve(ObjectId id) { return IsAlive(id) ? object_detail::objects[id.index] : nullptr; }

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), id_(p ? static_cast<const Object*>(p)->Id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return (ptr_ && Object::IsAlive(id_)) ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    MG_CHECK(p, "a Ref used while empty (never set, or its object was destroyed)");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { *this = Ref(); }
  ObjectId id() const { return id_; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

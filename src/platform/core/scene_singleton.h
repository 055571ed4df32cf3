// The one shape of a scene singleton: the component of a kind that others reach through its class
// (`Toaster::Instance`, `Controller::self`). The class holds a SceneSingleton<T> under the name its
// callers use; the component registers itself in Awake. The first live one wins; a second one is
// told so, logged and left unregistered. The slot is a weak handle, so it reads as empty once the
// registered component is destroyed and the next one to wake takes its place.
//
// Engine services (a physics world, the game-data manager) are not scene singletons: the boot
// starts them and Engine::Service<T>() reaches them.
#pragma once

#include <string>
#include <typeinfo>

#include "platform/core/check.h"
#include "platform/core/object.h"

namespace scene_singleton_detail {
// Logs that a second component of a kind woke while one is registered.
void LogSecond(const std::type_info& kind, Object* candidate);
}  // namespace scene_singleton_detail

template <class T>
class SceneSingleton {
 public:
  // Registers c unless another live one is registered (then logs a warning and returns false).
  // Registering the registered one again is a no-op that returns true.
  bool Register(T* c) {
    if (!Claim(c)) {
      scene_singleton_detail::LogSecond(typeid(T), c);
      return false;
    }
    return true;
  }
  // As Register, without the warning: for the kinds whose second copy is expected (the one a
  // reloaded scene brings of a component that outlives scene loads) and removes itself.
  bool Claim(T* c) {
    if (ref_ && ref_.get() != c) return false;
    ref_ = c;
    return true;
  }
  // For the few kinds whose newest one takes over (a page that becomes current when it is shown).
  void Replace(T* c) { ref_ = c; }
  // Lets go of c when it is the registered one (a component that steps down before it is destroyed).
  void Unregister(const T* c) {
    if (ref_.get() == c) ref_.reset();
  }

  T* get() const { return ref_.get(); }
  Ref<T> ref() const { return ref_; }
  operator Ref<T>() const { return ref_; }
  explicit operator bool() const { return static_cast<bool>(ref_); }
  bool operator==(const T* p) const { return ref_.get() == p; }
  // Reaching through an empty slot is the caller's fault: whoever may find none asks first.
  T* operator->() const {
    T* p = ref_.get();
    MG_CHECK(p, "a scene singleton reached while none is registered");
    return p;
  }
  T& operator*() const { return *operator->(); }

 private:
  Ref<T> ref_;
};

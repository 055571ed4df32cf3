// Base of components that must exist once and outlive scene loads. The first T to wake becomes the
// instance and moves to the persistent scene; a later T (the copy a reloaded scene brings) removes
// its whole object. Instance finds a T in the loaded scenes, or makes an object with a new T.
#pragma once

#include "ad_mediation/type_name.h"
#include "platform/core/engine.h"
#include "platform/core/scene_singleton.h"

namespace FennockStudio {

template <class T>
class PersistentSingleton : public Behaviour {
 public:
  static T* Instance() {
    if (!_instance) {
      if (T* found = Objects::FindObjectOfType<T>()) {
        _instance.Claim(found);
      } else {
        GameObject* go = GameObject::Create(QualifiedName<T>());
        T* made = go->AddComponent<T>();  // its Awake registers it when the object is live
        _instance.Claim(made);
      }
    }
    return _instance.get();
  }
  static bool HasInstance() { return static_cast<bool>(_instance); }

  void Awake() override {
    if (!_instance) {
      _instance.Claim(static_cast<T*>(this));
      Objects::DontDestroyOnLoad(gameObject());
    } else if (_instance.get() != this) {
      isDuplicate_ = true;
      Objects::Destroy(gameObject());
    }
  }

 protected:
  // True for the copy a reloaded scene brought: it is on its way out and must do nothing.
  bool isDuplicate() const { return isDuplicate_; }
  static inline SceneSingleton<T> _instance;

 private:
  bool isDuplicate_ = false;
};

}  // namespace FennockStudio

// Holders for components that exist once. PersistentSingleton: the first T to wake keeps its object
// across scene loads and later copies remove their objects; Instance finds or makes one on demand.
#pragma once

#include <string>
#include <typeinfo>

#include "platform/engine.h"
#include "platform/log.h"

namespace FennockStudio {

template <class T>
class PersistentSingleton : public Behaviour {
 public:
  static T* Instance() {
    if (!_instance) {
      if (T* found = Objects::FindObjectOfType<T>()) {
        _instance = found;
      } else {
        GameObject* go = GameObject::Create(std::string(typeid(T).name()));
        go->AddComponent<T>();  // its Awake registers it
        if (!_instance) _instance = go->GetComponent<T>();
      }
    }
    return _instance.get();
  }
  static bool HasInstance() { return static_cast<bool>(_instance); }

  void Awake() override {
    if (!_instance) {
      _instance = static_cast<T*>(this);
      Objects::DontDestroyOnLoad(gameObject());
    } else if (_instance.get() != this) {
      isDuplicate_ = true;
      Objects::Destroy(gameObject());
    }
  }

 protected:
  // True for the copy a reloaded scene brought: it is on its way out and must do nothing.
  bool isDuplicate() const { return isDuplicate_; }
  static inline Ref<T> _instance;

 private:
  bool isDuplicate_ = false;
};

template <class T>
class Singleton : public Behaviour {
 public:
  static T* Instance() {
    if (!instance) instance = Objects::FindObjectOfType<T>();
    if (!instance)
      Debug::Log("An instance of " + std::string(typeid(T).name()) + " is needed in the scene, but there is none.");
    return instance.get();
  }

 protected:
  static inline Ref<T> instance;
};

}  // namespace FennockStudio

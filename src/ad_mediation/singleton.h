// The lighter holder: Instance finds a T in the loaded scenes and says so in the log when there is
// none. It never creates one, never keeps one across scene loads and never removes copies.
#pragma once

#include "platform/core/scene_singleton.h"
#include "ad_mediation/type_name.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace FennockStudio {

template <class T>
class Singleton : public Behaviour {
 public:
  static T* Instance() {
    if (!instance) instance.Claim(Objects::FindObjectOfType<T>());
    if (!instance) Debug::Log("An instance of " + QualifiedName<T>() + " is needed in the scene, but there is none.");
    return instance.get();
  }

 protected:
  static inline SceneSingleton<T> instance;
};

}  // namespace FennockStudio

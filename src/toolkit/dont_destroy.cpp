#include "toolkit/dont_destroy.h"

void DontDestroy::Awake() {
  if (Instance && Instance.get() != this) {
    Objects::Destroy(gameObject());
    return;
  }
  Instance = this;
  Objects::DontDestroyOnLoad(gameObject());
}

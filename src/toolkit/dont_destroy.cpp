/*
 * Claims the single instance slot on waking; a copy that fails destroys its whole object.
 */
#include "toolkit/dont_destroy.h"

void DontDestroy::Awake() {
  if (!Instance.Claim(this)) {
    Objects::Destroy(gameObject());
    return;
  }
  Objects::DontDestroyOnLoad(gameObject());
}

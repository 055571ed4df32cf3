/*
 * Start hands the delay to the engine, so no countdown is kept.
 */
#include "toolkit/self_destruct.h"

void SelfDestruct::Start() {
  if (selfdestruct_in != 0) Objects::Destroy(gameObject(), selfdestruct_in);
}

/*
 * Start queues the delayed destruction itself, so no update is needed.
 */
#include "fruit_drop/destroy_par.h"

void DestroyPar::Start() { Objects::Destroy(gameObject(), 1.0f); }

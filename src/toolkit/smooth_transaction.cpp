/*
 * Records the engine's frame time once per update, for the static smoothing helper in the class to
 * use.
 */
#include "toolkit/smooth_transaction.h"

#include "platform/core/time.h"

void SmoothTransaction::Update() { deltaTime = Time::deltaTime(); }

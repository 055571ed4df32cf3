// The grow-in and shrink-away of a pop-up's box over its dimmed backdrop, shared by both pop-ups:
// the canvas comes on, the backdrop fades to 0.7 while the box grows from nothing to 1.1 over 0.2 s
// (then settles at its size over 0.2 s more); going away, the backdrop fades out while the box grows
// to 1.1 and shrinks to nothing, 0.2 s each, and the canvas goes off. Each routine ends where its
// caller's own step follows: the box at 1.1, or the canvas off.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

namespace PopUpAnimation {
inline constexpr float STEP = 0.2f;
inline constexpr float DIM = 0.7f;

// owner runs the fade, which the routine does not wait for.
Routine GrowIn(Behaviour& owner, Ref<GameObject> canvas, Ref<Image> backdrop, Ref<GameObject> box);
Routine ShrinkAway(Behaviour& owner, Ref<GameObject> canvas, Ref<Image> backdrop, Ref<GameObject> box);
}  // namespace PopUpAnimation

// What a merge sounds and looks like beyond the new piece's grow-in: the merge sound climbs a major
// scale with the size of what was made, the burst of particles grows with it and takes its colour,
// and the largest merges shake the camera. Ranks count from 1, the smallest piece of its line.
#pragma once

#include "platform/core/math.h"

class ParticleSystem;

class MergePop {
 public:
  static constexpr float SHAKE = 0.06f;  // of the view's height, for the largest merge

  // The pitch of the merge sound for a piece of this rank (1 for the rank that sounds as recorded).
  static float Pitch(int rank);
  // Whether a merge making this rank, of ranks 1 to largest, is large enough to shake the camera.
  static bool IsLarge(int rank, int largest);
  // Sets a burst's colour, count, size and speed for a piece of this size (world units across).
  static void Burst(ParticleSystem& burst, const Color& colour, float size);
  // Shakes the main camera for a large merge: by a share of viewHeight (world units at the piece).
  static void Shake(int rank, int largest, float viewHeight);
};

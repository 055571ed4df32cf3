#include "toolkit/feedback/merge_pop.h"

#include <algorithm>
#include <cmath>

#include "platform/render/particle_system.h"
#include "toolkit/feedback/camera_shake.h"

float MergePop::Pitch(int rank) {
  // Up a major scale from a fifth below the recorded pitch, an octave higher every seven ranks.
  static constexpr int STEPS[] = {0, 2, 4, 5, 7, 9, 11};
  const int r = std::max(rank, 1) - 1;
  const int semitones = STEPS[r % 7] + 12 * (r / 7) - 7;
  return std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

bool MergePop::IsLarge(int rank, int largest) { return largest > 0 && 3 * rank > 2 * largest; }

void MergePop::Burst(ParticleSystem& burst, const Color& colour, float size) {
  burst.startColor = colour;
  burst.burstCount = std::clamp(static_cast<int>(10 + size * 14), 10, 40);
  burst.startSize = std::clamp(size * 0.16f, 0.05f, 0.4f);
  burst.startSpeed = std::clamp(size * 2.2f, 1.2f, 8.0f);
}

void MergePop::Shake(int rank, int largest, float viewHeight) {
  if (!IsLarge(rank, largest)) return;
  // Stronger for the larger kinds: from half strength up to the full share.
  const float share = static_cast<float>(rank) / static_cast<float>(largest);
  CameraShake::Shake(SHAKE * viewHeight * share);
}

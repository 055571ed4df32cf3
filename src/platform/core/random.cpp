/*
 * Produces all random numbers from one shared four-word state. Every draw advances it, so the
 * results depend on the seed and on the order of all draws.
 */
#include "platform/core/random.h"

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
  // Successive SplitMix outputs differ, so even seed 0 cannot leave the state all zero, where the
  // generator would stick.
  uint64_t x = seed;
  for (auto& v : s_) v = SplitMix(x);
}

// xoshiro256**: fast, and identical on every compiler, unlike the standard library's distributions.
uint64_t Random::NextBits() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float Random::value() {
  constexpr uint64_t kMax = (1ull << 24) - 1;
  // Dividing 24 bits by 2^24 - 1 makes both 0 and 1 reachable.
  return static_cast<float>(static_cast<double>(NextBits() >> 40) / static_cast<double>(kMax));
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting, since the span can exceed an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = NextBits();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

// The one seedable random generator of the engine. The same seed gives the same sequence on every run.
#pragma once

#include <cstdint>

class Random {
 public:
  static void InitState(uint64_t seed);
  // Uniform float in the closed range [min, max].
  static float Range(float min, float max);
  // Uniform integer in the half-open range [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform float in [0, 1].
  static float value();
  static uint64_t NextBits();

 private:
  static inline uint64_t s_[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1ull};
};

// The battle arena's bounds on the ground plane: a unit outside them has left the arena and dies.
#pragma once

struct Arena {
  static constexpr float MIN_X = -14.0f, MAX_X = 7.7f, MIN_Z = -13.0f, MAX_Z = 26.0f;
  static bool ContainsX(float x) { return x >= MIN_X && x <= MAX_X; }
  static bool ContainsZ(float z) { return z >= MIN_Z && z <= MAX_Z; }
  static bool Contains(float x, float z) { return ContainsX(x) && ContainsZ(z); }
};

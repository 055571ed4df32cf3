// Vector, rotation and colour types of the engine, with the helpers game code uses on them.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
// Counters that come from saved data stop at the ends of their 32 bits instead of wrapping.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
  int32_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? INT32_MAX : INT32_MIN;
}
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Smooth 3D gradient noise in [0, 1], 0.5 at whole coordinates.
float PerlinNoise(const Vector3& p);
}  // namespace Mathf

namespace Vec2 {
inline float Magnitude(const Vector2& v) { return glm::length(v); }
inline float Dot(const Vector2& a, const Vector2& b) { return glm::dot(a, b); }
}  // namespace Vec2

namespace Vec3 {
inline const Vector3 zero{0, 0, 0};
inline const Vector3 one{1, 1, 1};
inline const Vector3 up{0, 1, 0};
inline const Vector3 down{0, -1, 0};
inline const Vector3 forward{0, 0, 1};
inline const Vector3 back{0, 0, -1};
inline const Vector3 right{1, 0, 0};
inline const Vector3 left{-1, 0, 0};

inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
// v scaled to length 1; v must not be zero (Normalized below checks that itself).
inline Vector3 Normalize(const Vector3& v) { return glm::normalize(v); }
inline Vector3 Normalized(const Vector3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3(0.0f);
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
  const Vector3 d = target - cur;
  const float len = glm::length(d);
  if (len <= maxDelta || len < 1e-6f) return target;
  return cur + d / len * maxDelta;
}
// Spherical interpolation of directions: rotates a towards b by the fraction t (clamped to [0, 1]) of
// the angle between them and interpolates the length. Opposite directions turn through the vertical
// plane that holds them, upwards; a zero vector interpolates linearly.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
}  // namespace Vec3

namespace Quat {
inline const Quaternion identity{1, 0, 0, 0};
// Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q);  // degrees, each in [0, 360)
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t limited to [0, 1]
}  // namespace Quat

namespace Mat4 {
inline Matrix4x4 Inverse(const Matrix4x4& m) { return glm::inverse(m); }
// The point p carried by the affine transform m.
inline Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); }
}  // namespace Mat4

// RGBA colour with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(const Color& a, const Color& b, float t);
};

// Axis-aligned box, as renderers and colliders report their bounds.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 size{0.0f};
  Vector3 extents() const { return size * 0.5f; }
  Vector3 min() const { return center - extents(); }
  Vector3 max() const { return center + extents(); }
  bool Contains(const Vector3& p) const;
};

std::string ToString(const Vector3& v);
// A number with a fixed count of decimals, as traces print it.
std::string ToString(float v, int decimals);

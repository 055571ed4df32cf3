#include "platform/core/math.h"

#include <glm/gtc/noise.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <cmath>
#include <cstdio>

namespace Mathf {
float PerlinNoise(const Vector3& p) { return Clamp01(glm::perlin(p) * 0.5f + 0.5f); }
}  // namespace Mathf

namespace Vec3 {
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Mathf::Clamp01(t);
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
  const Vector3 na = a / la, nb = b / lb;
  const float dot = Mathf::Clamp(glm::dot(na, nb), -1.0f, 1.0f);
  Vector3 rel = nb - na * dot;
  float relLen = glm::length(rel);
  // The angle from both its sine and cosine stays exact for nearly equal directions.
  const float theta = std::atan2(relLen, dot) * t;
  if (relLen < 1e-6f && dot < 0) {
    // Opposite directions span no plane: turn through the vertical one that holds them, upwards
    // (through the x axis when they are vertical themselves).
    rel = up - na * glm::dot(na, up);
    relLen = glm::length(rel);
    if (relLen < 1e-6f) rel = right - na * glm::dot(na, right), relLen = glm::length(rel);
  }
  const Vector3 dir = relLen < 1e-6f ? na : na * std::cos(theta) + rel / relLen * std::sin(theta);
  return dir * Mathf::LerpUnclamped(la, lb, t);
}
}  // namespace Vec3

namespace Quat {
namespace {
// A turn about a unit axis. A turn by +0 is the identity exactly as angleAxis makes it (a cosine of 1
// and sines of +0), without working out either: most Euler angles that are set have an axis at 0.
[[gnu::always_inline]] inline Quaternion AxisTurn(float radians, const Vector3& axis) {
  if (radians == 0 && !std::signbit(radians)) return Quaternion(1, 0, 0, 0);
  return glm::angleAxis(radians, axis);
}
}  // namespace

Quaternion Euler(const Vector3& d) {
  const Vector3 r = d * Mathf::Deg2Rad;
  const Quaternion qx = AxisTurn(r.x, Vector3(1, 0, 0));
  const Quaternion qy = AxisTurn(r.y, Vector3(0, 1, 0));
  const Quaternion qz = AxisTurn(r.z, Vector3(0, 0, 1));
  return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  auto wrap = [](float deg) {
    float v = std::fmod(deg, 360.0f);
    if (v < 0) v += 360.0f;
    if (v >= 360.0f - 1e-4f) v = 0.0f;
    return v;
  };
  return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return identity;
  const Vector3 f = forward / len;
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1) == f ? Vector3(1, 0, 0) : Vector3(0, 0, 1), f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: x, y, z axes
  return glm::normalize(glm::quat_cast(m));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  // The vertical, the usual axis, is its own normal exactly.
  return glm::angleAxis(degrees * Mathf::Deg2Rad, axis == Vec3::up ? axis : Vec3::Normalized(axis));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }
}  // namespace Quat

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool Bounds::Contains(const Vector3& p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

std::string ToString(const Vector3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

std::string ToString(float v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

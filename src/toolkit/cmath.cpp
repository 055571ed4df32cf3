/*
 * Computes signed angles and percentages and builds short number texts, without keeping state.
 */
#include "toolkit/cmath.h"

#include <cmath>
#include <cstdio>

float CMath::GetAngle(const Vector3& a, const Vector3& b) {
  const double denom = std::sqrt(static_cast<double>(Vec3::Dot(a, a)) * Vec3::Dot(b, b));
  if (denom < std::sqrt(1e-15)) return 0.0f;
  // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then give
  // NaN.
  const double cosine = std::clamp(static_cast<double>(Vec3::Dot(a, b)) / denom, -1.0, 1.0);
  const float angle = static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
  // The sign comes from the y part of the cross product: a = (0, 0, 1) with b = (1, 0, 0) gives
  // +90, and swapping them gives -90.
  return a.z * b.x - a.x * b.z < 0 ? -angle : angle;
}

float CMath::GetPercentage(float number) { return 100.0f / number; }

int CMath::GetPercentage(int value, int percentageValue) {
  // The product is taken in 64 bits, since 50,000,000 x 50 already exceeds an int.
  return static_cast<int>(static_cast<int64_t>(value) * percentageValue / 100);
}

namespace {
// "#,0": rounded to a whole number, thousands separated by commas.
std::string Grouped(double v) {
  const long long n = std::llround(v);
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out = n < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1500 gets it before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}
// "0.#": at most one decimal, none when it is zero.
std::string OneDecimal(double v) {
  const double r = std::round(v * 10.0) / 10.0;
  char buf[64];
  if (r == std::floor(r))
    std::snprintf(buf, sizeof buf, "%.0f", r);
  else
    std::snprintf(buf, sizeof buf, "%.1f", r);
  return buf;
}
}  // namespace

std::string CMath::FormatNumberWithK(double num) {
  // 1,500,000 becomes 1500, which the inner call groups as 1,500 before the K is added.
  if (num >= 100000) return FormatNumberWithK(num / 1000.0) + "K";
  if (num >= 10000) return OneDecimal(num / 1000.0) + "K";
  return Grouped(num);
}

std::string CMath::GetIndexPostFix(int index) {
  switch (index) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return std::to_string(index) + "th";
  }
}

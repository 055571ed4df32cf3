// Small maths and number formatting of the screens: angles, percentages, "12.3K" coin texts and
// "1st"/"2nd" ranks.
#pragma once

#include <string>

#include "platform/core/math.h"

class CMath {
 public:
  // The angle between a and b in degrees, negative when b lies clockwise of a seen from above.
  static float GetAngle(const Vector3& a, const Vector3& b);
  static float GetPercentage(float number);                  // 100 / number
  static int GetPercentage(int value, int percentageValue);  // value x percentage / 100, toward zero
  // 9,999 / 12.3K / 250K / 1,500K: thousands grouped below 10,000, then thousands with a "K".
  static std::string FormatNumberWithK(double num);
  // 1st, 2nd, 3rd, and "th" for every other number (11th, 21th: the screens never rank past 3).
  static std::string GetIndexPostFix(int index);
};

/*
 * Samples an arc by slerping the two offsets from the centre, then adding the centre back.
 */
#include "toolkit/slerp_test.h"

std::vector<Vector3> SlerpTest::Points() const {
  std::vector<Vector3> out;
  if (!_start || !_center || !_end || _count <= 0) return out;
  const Vector3 c = _center->transform().position();
  const Vector3 a = _start->transform().position() - c, b = _end->transform().position() - c;
  const float step = 1.0f / static_cast<float>(_count);
  // Running past 1 by a step brings in the end.
  for (float t = 0; t < 1 + step; t += step) out.push_back(c + Vec3::Slerp(a, b, t));
  return out;
}

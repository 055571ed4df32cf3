/*
 * Each frame either stores the distance or moves C, and does neither while A or B is missing.
 */
#include "toolkit/distance_checker.h"

void DistanceChecker::Update() {
  if (!objA || !objB) return;
  const Vector3 a = objA->transform().position(), b = objB->transform().position();
  if (isCheckDistance)
    distance = Vec3::Distance(a, b);
  else if (objC)
    objC->transform().SetPosition((a - b) * multiplier);
}

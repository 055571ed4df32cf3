/*
 * Refreshes both vectors from local positions, leaving the last values while A or B is unset.
 */
#include "toolkit/test.h"

void Test::Update() {
  if (!A || !B) return;
  const Vector3 a = A->transform().localPosition(), b = B->transform().localPosition();
  center = (a + b) * 0.5f;
  centerInvert = (a - b) * 0.5f;
}

// Shared constant vectors and waits of the screens' effects (the score celebration waits on one).
// The names are the tables' own; wait_3s is two seconds, as the effects were tuned with it.
#pragma once

#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace PV {
inline const Vector3 v_0_0_0{0, 0, 0};
inline const Vector3 v_90_0_0{90, 0, 0};
inline const Vector3 v_1_1_1{1, 1, 1};
inline const Vector3 v_1p2{1.2f, 1.2f, 1.2f};
inline const Vector3 v_2p2{2.2f, 2.2f, 2.2f};
inline const Vector3 v_0_m1_0{0, -1, 0};
inline const Vector3 v_0_m5_0{0, -5, 0};
inline const Vector3 v_m10_0_0{-10, 0, 0};
inline const Vector3 v_3p91_0_0{3.91f, 0, 0};
inline const Vector3 v_0_m30_0{0, -30, 0};
inline const Vector3 v_0_m450_0{0, -450, 0};
inline const Vector3 v_0_360_0{0, 360, 0};
inline const Vector3 v_0_20_0{0, 20, 0};
inline const WaitForSeconds wait_1s{1.0f};
inline const WaitForSeconds wait_3s{2.0f};
inline const WaitForSeconds wait_4s{4.0f};
inline const WaitForSeconds wait_p25s{0.25f};
inline const WaitForSeconds wait_p15s{0.15f};
inline const WaitForSeconds wait_p5s{0.5f};
}  // namespace PV

namespace Vect {
inline const Vector3 oneP2{1.2f, 1.2f, 1.2f};
inline const Vector3 oneP5{1.5f, 1.5f, 1.5f};
inline const Vector3 up{0, 1, 0};
inline const Vector3 one{1, 1, 1};
inline const Vector3 zero{0, 0, 0};
inline const Vector3 forward{0, 0, 1};
inline const Vector3 right{1, 0, 0};
inline const Vector3 blockSize{12.81708f, 12.81708f, 12.81708f};
inline const Vector3 blockZoomSize{13.81708f, 13.81708f, 13.81708f};
}  // namespace Vect

namespace Wait {
inline const WaitForSeconds pointTwo{0.2f};
inline const WaitForSeconds pointOne{0.1f};
inline const WaitForSeconds point5{0.5f};
inline const WaitForSeconds one{1.0f};
inline const WaitForSeconds two{2.0f};
inline const WaitForSeconds three{3.0f};
}  // namespace Wait

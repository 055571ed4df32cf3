/*
 * Sequences the shared pop-up animations: the fade is started on the owner and runs beside the
 * zoom, which is awaited and so sets the timing.
 */
#include "meta/pop_up_animation.h"

#include "toolkit/actions.h"
#include "toolkit/screen_helpers.h"

namespace PopUpAnimation {

Routine GrowIn(Behaviour& owner, Ref<GameObject> canvas, Ref<Image> backdrop, Ref<GameObject> box) {
  ShowObject(canvas, true);
  owner.StartCoroutine(Actions::FadeTo(backdrop.get(), DIM, STEP));
  // An earlier showing may have left the box at full size.
  if (box) box->transform().SetLocalScale(Vec3::zero);
  co_await Actions::ZoomTo(box.get(), {1.1f, 1.1f, 0}, STEP);
}

Routine ShrinkAway(Behaviour& owner, Ref<GameObject> canvas, Ref<Image> backdrop, Ref<GameObject> box) {
  owner.StartCoroutine(Actions::FadeTo(backdrop.get(), 0, STEP));
  co_await Actions::ZoomTo(box.get(), {1.1f, 1.1f, 0}, STEP);
  co_await Actions::ZoomTo(box.get(), Vec3::zero, STEP);
  // Must follow both zooms, or the shrinking would not be seen.
  ShowObject(canvas, false);
}

}  // namespace PopUpAnimation

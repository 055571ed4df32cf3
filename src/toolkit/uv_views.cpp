/*
 * Drives the paint object: it can be restarted, rescaled or stamped as a copy. Unset references
 * are skipped.
 */
#include "toolkit/uv_views.h"

void UVViews::StartNailCutMechanics() {
  if (waxRollerLine) waxRollerLine->SetActive(false);
  if (paintObj) {
    // Switching off first forces a fresh activation even when the object is already active.
    paintObj->SetActive(false);
    paintObj->SetActive(true);
  }
  isStartNailCut = true;
}

void UVViews::SetPaintObjScale(const Vector3& scale) {
  if (paintObj) paintObj->transform().SetLocalScale(scale);
}

void UVViews::PaintNow() {
  GameObject* source = paintObj.get();
  if (!source) return;
  // Raised before the copy reads it: the first copy gets order 0, the second 1, and the source
  // shares the latest copy's order.
  if (auto* sprite = source->GetComponent<SpriteRenderer>()) sprite->sortingOrder = sortNum++;
  // The engine copies templates, not live objects: the copy takes the paint object's sprite and place.
  GameObject* copy = GameObject::Create(source->name() + "(Clone)", parent ? &parent->transform() : nullptr);
  // The copy already has its parent, so these world values place it exactly over the source.
  copy->transform().SetPosition(source->transform().position());
  copy->transform().SetRotation(source->transform().rotation());
  copy->transform().SetLocalScale(source->transform().localScale());
  if (const auto* sprite = source->GetComponent<SpriteRenderer>()) {
    auto* s = copy->AddComponent<SpriteRenderer>();
    s->sprite = sprite->sprite;
    s->color = sprite->color;
    s->sortingOrder = sprite->sortingOrder;
  }
}

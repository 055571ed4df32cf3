/*
 * Casts a ray from the pointer every frame to see whether it meets this button's box, and turns
 * mouse button 0 into a hover state and clicks. Update settles that state first, then eases the
 * sprite's colour toward it.
 */
#include "toolkit/button_sprite.h"

#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics.h"

void ButtonSprite::Start() { cam = Camera::main(); }

bool ButtonSprite::PointerHits() const {
  const Camera* c = cam.get();
  const BoxCollider* box = boxCollider.get();
  if (!c || !box) return false;
  const Vector3 m = Input::mousePosition();
  const Vector3 from = c->ScreenToWorldPoint({m.x, m.y, c->nearClipPlane});
  RaycastHit hit;
  return Physics::Raycast(from, transform().forward(), &hit, 100.0f) && hit.collider == box;
}

void ButtonSprite::Update() {
  const bool hits = PointerHits();
  if (Input::GetMouseButtonDown(0) && hits) isHovered = true;
  if (Input::GetMouseButtonUp(0) && hits) {
    isHovered = false;
    onClick.Invoke();
  }
  if (isHovered && !hits) isHovered = false;
  if (SpriteRenderer* sprite = targetGraphic.get()) {
    const Color target = isHovered ? hoverColor : normalColor;
    // A share of the remaining gap: 0.02 s with a fadeDuration of 0.1 closes a fifth of it per
    // frame.
    const float k = fadeDuration > 0 ? Mathf::Clamp01(Time::deltaTime() / fadeDuration) : 1.0f;
    sprite->color = Color::Lerp(sprite->color, target, k);
  }
}

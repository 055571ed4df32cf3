/*
 * Converts between screen and canvas pixels, tracks the enabled canvases, and answers what the
 * groups above an object decide. The scaler on the canvas's own object gives one factor, and
 * size() and both point conversions use that same number, so they agree with each other. The group
 * queries walk from the object to the root on each call and store nothing.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/rect_transform.h"

float CanvasScaler::ScaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  // A 2160x1920 screen against 1080x1920 gives w = 1 and h = 0; a match of 0.5 then yields 2^0.5,
  // about 1.41.
  return std::exp2(w + (h - w) * Mathf::Clamp01(matchWidthOrHeight));
}

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  // Asked for every touch and every drawn frame: found by its tag rather than by type.
  const CanvasScaler* scaler = nullptr;
  for (const auto& c : gameObject()->components())
    if ((c->facilityTags() & ui_tags::CANVAS_SCALER) && !c->IsDestroying()) {
      scaler = static_cast<const CanvasScaler*>(c.get());
      break;
    }
  const float f = scaler ? scaler->ScaleFactor() : 1.0f;
  // A zero-sized screen makes the factor 0 or not a number; both fail this test, so callers can
  // divide by the result.
  return f > 1e-6f ? f : 1.0f;
}

Vector2 Canvas::size() const {
  if (renderMode == RenderMode::WorldSpace) {
    const auto* r = GetComponent<RectTransform>();
    return r ? r->sizeDelta() : Vector2(0.0f);
  }
  return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
  const Transform* p = transform().parent();
  // Starting at the parent keeps this canvas out of its own search.
  return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Vector2 Canvas::ScreenToCanvas(const Vector2& screen) const { return screen / scaleFactor(); }
Vector2 Canvas::CanvasToScreen(const Vector2& p) const { return p * scaleFactor(); }

void Canvas::OnEnable() { shown_.push_back(this); }
void Canvas::OnDisable() { std::erase(shown_, this); }

float CanvasGroup::AlphaAt(const GameObject& obj) {
  float a = 1.0f;
  // Disabled groups count as absent; two enabled ones at 0.5 give 0.25.
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    for (auto* g : t->gameObject()->GetComponents<CanvasGroup>())
      if (g->enabled()) a *= g->alpha;
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject& obj) {
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    for (auto* g : t->gameObject()->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& obj) {
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    for (auto* g : t->gameObject()->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts()) return false;
  return true;
}

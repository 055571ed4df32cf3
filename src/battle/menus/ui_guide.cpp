/*
 * Works out where the hand stands from the time since its motion started, so no animation state is
 * carried between frames. Point and ShowDrag each record one subject, a widget or a unit with its
 * cell, restart that clock and call Follow so the hand is placed at once; Update then keeps
 * calling Follow. Positions are brought to canvas pixels first, and PlaceHand turns those into the
 * space of the hand's parent. A subject that is missing, inactive or behind the camera hides the
 * hand.
 */
#include "battle/menus/ui_guide.h"

#include <algorithm>
#include <cmath>

#include "battle/common_view.h"
#include "battle/grid_view.h"
#include "meta/ui_message.h"
#include "platform/core/time.h"
#include "platform/render/rendering.h"
#include "toolkit/screen_helpers.h"

namespace {
// Above a unit's feet, where the finger presses it.
constexpr float UNIT_PRESS_HEIGHT = 1.1f;
float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
}  // namespace

void UIGuide::ShowHint(const std::string& hint) {
  if (hintText) hintText->text = hint;
  ShowObject(hintPanel, true);
}

void UIGuide::SetTarget(GridView* cell) {
  // The same cell given again skips the switch-off and stays lit; a null cell just ends the glow.
  if (GridView* old = target_.get(); old && old != cell) old->SetGuided(false);
  target_ = cell;
  if (cell) cell->SetGuided(true);
}

void UIGuide::Point(const std::string& hint, GameObject* widget) {
  ShowHint(hint);
  SetTarget(nullptr);
  unit_.reset();
  widget_ = widget;
  since_ = Time::time();
  Follow();
}

void UIGuide::ShowDrag(const std::string& hint, CommonView* unit, GridView* target) {
  ShowHint(hint);
  widget_.reset();
  unit_ = unit;
  SetTarget(target);
  since_ = Time::time();
  Follow();
}

void UIGuide::Clear() {
  ShowObject(hintPanel, false);
  SetTarget(nullptr);
  unit_.reset();
  widget_.reset();
  if (hand) hand->gameObject()->SetActive(false);
}

void UIGuide::Toast(const std::string& text) {
  if (toastText) toastText->text = text;
  if (UIMessage* m = message.get())
    m->Show(toast.get());
  else
    ShowObject(toast, true);
}

const char* UIGuide::RefusalText(DragRefusal why) {
  switch (why) {
    case DragRefusal::Locked: return "Not this one yet: follow the hand";
    case DragRefusal::NotEqual: return "Only two equal units merge";
    case DragRefusal::Strongest: return "These units are at their strongest";
    case DragRefusal::OffTarget: return "Drop it on the glowing cell";
  }
  return "";
}

std::optional<Vector2> UIGuide::CanvasPointOf(const Vector3& world) const {
  const Camera* cam = Camera::main();
  const Canvas* canvas = hand ? hand->canvas() : nullptr;
  if (!cam || !canvas) return std::nullopt;
  const Vector3 s = cam->WorldToScreenPoint(world);
  if (s.z <= 0) return std::nullopt;  // behind the camera
  return canvas->ScreenToCanvas({s.x, s.y});
}

void UIGuide::PlaceHand(const Vector2& tip, float scale) {
  RectTransform* h = hand.get();
  const RectTransform* parent = h ? h->parentRect() : nullptr;
  Affine2 toParent;
  if (!parent || !parent->LocalToCanvas().Inverse(toParent)) return;
  // With both anchors at the parent's minimum corner the anchored position is measured from there,
  // hence the subtraction: a local tip of (50, 20) in a parent whose rect starts at (-200, -100)
  // becomes (250, 120).
  h->SetAnchorMin({0, 0});
  h->SetAnchorMax({0, 0});
  h->SetAnchoredPosition(toParent.Apply(tip) - parent->rect().min());
  h->transform().SetLocalScale(Vector3(scale, scale, 1));
  h->gameObject()->SetActive(true);
}

std::optional<Vector2> UIGuide::HandTip() const {
  const RectTransform* h = hand.get();
  if (!h || !h->gameObject()->activeInHierarchy()) return std::nullopt;
  return h->CanvasPivot();
}

void UIGuide::Follow() {
  RectTransform* h = hand.get();
  if (!h) return;
  const float t = Time::time() - since_;
  if (const RectTransform* w = widget_ ? widget_->GetComponent<RectTransform>() : nullptr;
      w && widget_->activeInHierarchy()) {
    // Tapping the top of the widget.
    const Rect2 r = w->CanvasBounds();
    // The bob runs from 0 to 24 pixels and repeats about every 0.9 s; a widget 100 high at y 200
    // gets the tip between 275 and 299.
    const float bob = 24.0f * std::fabs(std::sin(t * 3.5f));
    PlaceHand({r.center().x, r.y + r.height * 0.75f + bob}, 1.0f);
    return;
  }
  CommonView* unit = unit_.get();
  GridView* cell = target_.get();
  const InputHandler* input = unit ? unit->inputHandler.get() : nullptr;
  // While the player drags, the hand keeps out of the way.
  if (unit && cell && !(input && input->isUp)) {
    const auto from = CanvasPointOf(unit->transform().position() + Vector3(0, UNIT_PRESS_HEIGHT, 0));
    const auto to = CanvasPointOf(cell->transform().position());
    if (from && to) {
      // Within the 1.8 s cycle the hand shrinks to 0.88 by 0.2 s, travels from 0.35 s to 1.25 s,
      // and returns to full size after 1.45 s. At phase 0.8 it is halfway: (0.8 - 0.35) / 0.9 =
      // 0.5, which SmoothStep leaves at 0.5.
      const float phase = std::fmod(t, DRAG_CYCLE);
      const float move = SmoothStep((phase - 0.35f) / 0.9f);
      const float press = phase < 0.35f ? 1.0f - 0.12f * SmoothStep(phase / 0.2f) : 0.88f;
      PlaceHand(*from + (*to - *from) * move, phase > 1.45f ? 1.0f : press);
      return;
    }
  }
  h->gameObject()->SetActive(false);
}

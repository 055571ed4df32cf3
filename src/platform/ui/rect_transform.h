// Where a widget sits on its canvas: anchors in the parent's rectangle, a pivot and a size, with the
// transform's local position as the pivot's offset from its anchor point (the anchored position).
// The transform's scale and rotation act around the pivot, so a tween that moves or scales a panel
// moves what the pointer hits with the picture.
#pragma once

#include <array>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect2 {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// A 2D affine map: p' = (a c; b d) p + t.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(const Vector2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The inverse map; false when the map is singular (a widget scaled to nothing).
  bool Inverse(Affine2& out) const;
  static Affine2 Translation(const Vector2& t) { return {1, 0, 0, 1, t.x, t.y}; }
  // Scale, then rotation about z, then translation.
  static Affine2 Trs(const Vector2& t, float radians, const Vector2& s);
};

class Canvas;

// The interface's component types, tagged for its raycast (Behaviour::facilityTags).
namespace ui_tags {
inline constexpr uint8_t RECT_TRANSFORM = 1, GRAPHIC = 2, CANVAS_GROUP = 4, RECT_MASK = 8, CANVAS_SCALER = 16;
}

class RectTransform : public Behaviour {
 public:
  RectTransform() { SetFacilityTags(ui_tags::RECT_TRANSFORM); }
  // Where it hangs in its parent and how large it is. A change reports to the pointer's hit test.
  const Vector2& anchorMin() const { return anchorMin_; }
  const Vector2& anchorMax() const { return anchorMax_; }
  const Vector2& pivot() const { return pivot_; }
  const Vector2& sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(const Vector2& v) { Set(anchorMin_, v); }
  void SetAnchorMax(const Vector2& v) { Set(anchorMax_, v); }
  void SetPivot(const Vector2& v) { Set(pivot_, v); }
  void SetSizeDelta(const Vector2& v) { Set(sizeDelta_, v); }

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& p);
  // Stretches over the whole parent rectangle with zero offsets.
  void Stretch();

  // Where a widget lies: its rectangle in its own space and the map from that space to canvas pixels.
  struct Placement {
    Rect2 rect;
    Affine2 toCanvas;
  };
  // Walks up once; a walk down the tree passes each parent's placement to PlaceIn instead.
  Placement placement() const;
  // This widget's placement given its nearest rectangle's (nullptr when it has none).
  Placement PlaceIn(const Placement* parent) const;
  // The rectangle in the widget's own space, whose origin is the pivot.
  Rect2 rect() const { return placement().rect; }
  // Maps the widget's own space to its canvas's pixels (origin at the canvas's bottom left).
  Affine2 LocalToCanvas() const { return placement().toCanvas; }
  // The pivot in canvas pixels: where the widget is, for comparing widgets of one canvas.
  Vector2 CanvasPivot() const { return LocalToCanvas().Apply({0.0f, 0.0f}); }
  // The corners in canvas pixels: bottom left, top left, top right, bottom right.
  std::array<Vector2, 4> CanvasCorners() const;
  // The axis-aligned box around the corners, in canvas pixels.
  Rect2 CanvasBounds() const;
  bool ContainsCanvasPoint(const Vector2& canvasPoint) const { return Contains(placement(), canvasPoint); }
  static bool Contains(const Placement& at, const Vector2& canvasPoint);

  // The nearest rectangle above this one, and the canvas this widget is drawn on (nullptr when none).
  RectTransform* parentRect() const;
  Canvas* canvas() const;

  // Scales how the widget and everything below it are drawn, about the widget's centre, and nothing
  // else: what the pointer hits stays where the transform puts it. For the feedback of a press (a
  // button that shrinks under the finger must still take the release at its edge); panels that
  // move or zoom use the transform.
  float drawScale = 1.0f;

  // When the widget last came on screen (unscaled seconds): a widget that has just appeared takes no
  // tap meant for what was there before it (see EventSystem::newWidgetGuard).
  double shownAt() const { return shownAt_; }
  void OnEnable() override;

  bool WantsUpdates() const override { return false; }

 private:
  static void Set(Vector2& field, const Vector2& v) {
    if (field == v) return;
    field = v;
    Transform::NoteInterfaceChange();
  }
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  double shownAt_ = -1e9;
};

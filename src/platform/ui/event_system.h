// Routes the pointer to the interface: the topmost raycast target under the pointer gets press,
// release, click (press and release on the same widget), potential drag at the press, drag begin /
// drag / drag end once the pointer has moved past a small threshold, and enter / exit. A widget
// takes an event when one of its components implements the handler, or else the nearest parent that
// does (a label inside a button clicks the button).
//
// What is drawn on top is hit first: canvases by sorting order, widgets within a canvas in hierarchy
// order (later siblings over earlier ones). A graphic with raycastTarget blocks what lies under it,
// whether or not anything handles its events; a canvas group with blocksRaycasts off lets the pointer
// through its whole subtree; while a service covers the screen (a full-screen ad) nothing is hit.
//
// A widget that has just come on screen takes no press for its first moments, and a press that began
// before it came never clicks it: a tap aimed at what was there before (the board under a panel that
// opened at that moment) must not land on a button of the panel. The script's press is exempt: it
// names the button it means.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

class Canvas;
class GameObject;

struct PointerEventData {
  Vector2 position{0.0f};  // screen pixels, origin bottom left
  Vector2 delta{0.0f};     // since the last event
  Vector2 pressPosition{0.0f};
  Ref<GameObject> pointerEnter;     // what the pointer is over
  Ref<GameObject> rawPointerPress;  // what the pointer hit when it went down
  Ref<GameObject> pointerPress;     // what took the press (its down or click handler)
  Ref<GameObject> pointerDrag;      // what takes the drag of this press
  bool eligibleForClick = false;
  bool dragging = false;
  double pressTime = 0;  // unscaled seconds
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
// Told at the press of the widget that would take a drag, before any drag begins (a scroll view stops
// its inertia there).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

class EventSystem : public EngineService {
 public:
  // Screen pixels the pointer must travel from its press before a drag begins.
  float pixelDragThreshold = 10.0f;
  // Unscaled seconds after a widget comes on screen during which a press on it takes nothing.
  float newWidgetGuard = 0.4f;

  // The running engine's event system (nullptr when none runs).
  static EventSystem* current();
  // True when the pointer is over a raycast target, or an overlay takes the pointer.
  static bool IsPointerOverGameObject();
  static bool IsPointOverUI(const Vector2& screen);
  // True from a press that began over a raycast target or an overlay until the end of the frame of
  // its release, wherever the pointer has gone since: that press and its release belong to the
  // interface, even when the widget it began on has gone (a Close button hides its panel).
  static bool IsPressOverGameObject();

  // The topmost raycast target under a screen point, or nullptr.
  GameObject* RaycastTop(const Vector2& screen) const;
  // The topmost raycast target of one canvas under a screen point, whatever covers that canvas.
  static GameObject* RaycastCanvas(const Canvas& canvas, const Vector2& screen);
  // What a press at a screen point would reach now: the widget that takes it, or nullptr when an
  // overlay covers the point, nothing there takes a press, or the widget came on screen within the
  // guard.
  GameObject* PressTargetAt(const Vector2& screen) const;
  // Delivers a click to one object as the pointer would (down, up, click), wherever it is drawn.
  void Click(GameObject& target);

  void ProcessPointer() override;
  bool BlocksPointer(const Vector2& screen) override { return RaycastTop(screen) != nullptr; }
  void SceneUnloading() override {
    // The press loses its widget but stays the interface's: its release reaches no board of the next scene.
    data_ = {};
    hitList_ = {};
  }

 private:
  // The canvases RaycastTop tests, in order, with the point in each one's space.
  struct CanvasAt {
    const Canvas* canvas;
    int sortingOrder;
    float scale;
    Vector2 point;
  };
  // What the walk over every shown widget would test, in the order it tests it, kept while the
  // interface, the destructions, the screen size and the canvases (their order and scales) stand: a
  // pointer moving over an unchanged screen costs a look at these instead of the walk. An area is a
  // rectangle with the map from its canvas's pixels into it, on one of the canvases, under the masks
  // chained from `mask` (an index into masks, -1 for none).
  struct HitArea {
    Rect2 rect;
    Affine2 fromCanvas;
    bool invertible = false;
    int canvas = 0;
    int mask = -1;
  };
  struct HitTarget {
    HitArea area;
    Ref<GameObject> object;
  };
  struct HitList {
    bool valid = false;
    Vector2 screenSize{0.0f};
    uint64_t interfaceChanges = 0, destroys = 0;
    std::vector<CanvasAt> canvases;  // their points aside
    std::vector<HitTarget> targets;  // raycast targets, the first hit wins
    std::vector<HitArea> masks;      // each one's mask is the next mask up
  };
  class HitCollector;
  bool HitListHolds(const std::vector<CanvasAt>& canvases) const;
  void BuildHitList(const std::vector<CanvasAt>& canvases) const;
  // The first target of the list whose area and masks hold the point of its canvas.
  static GameObject* FirstHit(const std::vector<HitTarget>& targets, const std::vector<HitArea>& masks,
                              const std::vector<CanvasAt>& canvases, std::vector<int8_t>& maskHolds);

  void Press(GameObject* hit, bool overInterface);
  // True when the widget came on screen after `since` (unscaled seconds).
  static bool ShownAfter(const GameObject& widget, double since);
  void Move(GameObject* hit);
  void Release(GameObject* hit);
  void EnterExit(GameObject* hit);

  PointerEventData data_;
  bool pressOverInterface_ = false;
  Vector2 last_{0.0f};
  mutable HitList hitList_;
  mutable std::vector<CanvasAt> canvasesNow_;
  mutable std::vector<int8_t> maskHolds_;  // per mask, for one point: 0 not yet known, 1 inside, -1 outside
};

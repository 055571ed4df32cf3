// The root of a widget tree: a screen canvas drawn over the scene at the reference resolution, or a
// world-space canvas placed by its transform (the battle's health bars). Canvases are drawn and hit
// in their sorting order, widgets within one in hierarchy order.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  // Canvas pixels per screen pixel's worth of layout: the scaler's factor for a screen canvas, 1 for
  // a world-space one.
  float scaleFactor() const;
  // The canvas's size in its own pixels: the screen divided by the scale factor for a screen canvas,
  // its rectangle's size for a world-space one.
  Vector2 size() const;
  // False for a canvas nested in another: it is drawn and hit with its root.
  bool isRootCanvas() const;
  // A screen point (pixels, origin bottom left) in this canvas's pixels; screen canvases only.
  Vector2 ScreenToCanvas(const Vector2& screen) const;
  Vector2 CanvasToScreen(const Vector2& canvasPoint) const;

  // The canvases shown now, in the order they were shown; the event system and the renderer sort them.
  static const std::vector<Canvas*>& Shown() { return shown_; }
  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdates() const override { return false; }

 private:
  static inline std::vector<Canvas*> shown_;
};

// Scales a screen canvas so that its reference resolution fills the screen, matching width, height
// or a blend of both (in log space, so that halving one and doubling the other cancel out).
class CanvasScaler : public Behaviour {
 public:
  CanvasScaler() { SetFacilityTags(ui_tags::CANVAS_SCALER); }
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  float ScaleFactor() const;
  bool WantsUpdates() const override { return false; }
};

// Alpha and input switches for a panel and everything under it.
class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() { SetFacilityTags(ui_tags::CANVAS_GROUP); }
  float alpha = 1.0f;
  bool interactable = true;
  // Off: the pointer goes through the widgets below it. A change reports to the pointer's hit test.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) {
    if (blocksRaycasts_ == on) return;
    blocksRaycasts_ = on;
    Transform::NoteInterfaceChange();
  }
  bool WantsUpdates() const override { return false; }

  // The product of the alphas of the enabled groups at and above an object.
  static float AlphaAt(const GameObject& obj);
  // False when an enabled group at or above the object turns off interaction or raycasts.
  static bool InteractableAt(const GameObject& obj);
  static bool BlocksRaycastsAt(const GameObject& obj);

 private:
  bool blocksRaycasts_ = true;
};

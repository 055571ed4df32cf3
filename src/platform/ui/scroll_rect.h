// A scroll view: a viewport whose content child moves under pointer drags along the axes that are
// switched on, and glides on after the release while inertia is on. The viewport is the component's
// own widget; give it a RectMask2D so that the content is clipped to it, for drawing and the pointer.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  // Unrestricted lets the content go anywhere; Clamped keeps the viewport inside the content (or the
  // content inside the viewport when it is the smaller one).
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  // The share of the glide speed that is left after one second.
  float decelerationRate = 0.135f;
  // Of the content, in its parent's units per second.
  Vector2 velocity{0.0f};

  bool isDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  // The glide after a release, and the speed measured while dragging.
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // A screen point in the space of the content's parent, where the content's anchored position lives.
  bool PointerInContentSpace(const Vector2& screen, Vector2& out) const;
  void SetContentPosition(Vector2 p);
  Vector2 Clamp(const Vector2& p) const;

  Vector2 pointerStart_{0.0f};
  Vector2 contentStart_{0.0f};
  Vector2 lastPosition_{0.0f};
  bool dragging_ = false;
};

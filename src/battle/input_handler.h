// The touch handling of a unit: lifting it, dragging it over the grid (highlighting the cell under it)
// and dropping it, which moves it to a free cell or merges it with an equal unit. Only the player's
// units react, and only before the fight. At its first frame every unit settles on the cell under it.
//
// The engine's pointer events drive it through the unit's touch collider: OnMouseDrag every frame
// while the finger that pressed the unit is held, OnMouseUp on release. A press alone does nothing:
// the first drag frame lifts the unit, as the design has it (Lift is offered for callers that want a
// lift on the press).
//
// A release that ends a refused drag (a unit the tutorial holds still, a drop on a cell that does not
// take the unit) tells the main menu why, and the unit goes back as always.
#pragma once

#include <optional>

#include "platform/core/engine.h"
#include "platform/core/math.h"

class BoxCollider;
class Camera;
class CommonView;
class GridView;

// Why a drop did not go where the player let go of the unit (the menu tells the player).
enum class DragRefusal {
  Locked,     // the tutorial lets another unit move now
  NotEqual,   // the cell holds a unit of another kind or generation
  Strongest,  // an equal unit, but the kind's last generation merges no further
  OffTarget,  // the tutorial takes drops on one cell only
};

class InputHandler : public Behaviour {
 public:
  // The drag keeps the unit inside the arena, at this height.
  static constexpr float MIN_X = -13.5f, MAX_X = 7.5f, MIN_Z = -12.5f, MAX_Z = 25.5f, DRAG_HEIGHT = 2.7f;
  static constexpr float PROBE_LENGTH = 10.0f;

  Ref<CommonView> playerCommonView;
  Vector3 positionInGrid{0.0f};     // where a release takes the unit: its target cell at height 0
  bool isInGenUpdateMode = true;    // dragging allowed
  Ref<GameObject> raycastPosition;  // origin of the downward probe for the cell under the unit
  int layerMask = 0;                // what the probe sees; must see the cells
  bool isUp = false;                // lifted
  Vector3 posCalculate{0.0f};       // the last drag position
  Ref<GridView> currentGridView;    // target cell
  Ref<GridView> lastGridView;       // previous target, released when the target changes
  Ref<BoxCollider> inputCollider;   // the touch collider

  // Settles the unit on the cell under it.
  void Start() override;
  void OnMouseDrag() override { Drag(); }
  void OnMouseUp() override { Release(); }
  bool WantsUpdates() const override { return false; }

  void Lift();
  void Drag();
  void Release();

  // The finger position (screen pixels) at which a dragged unit is held straight above groundPoint:
  // the inverse of where Drag puts the unit, for scripts and tools that plan drags.
  static Vector2 HoldPointAbove(const Camera& cam, const Vector3& groundPoint);

 private:
  bool CanDrag() const;
  // What refuses the drop now ending, if anything.
  std::optional<DragRefusal> Refusal() const;
  GridView* ProbeCell() const;
  // Makes sel the target, releasing the previous one.
  void Target(GridView* sel);
  Vector3 FingerPoint();
  Ref<Camera> camera_;  // the main camera, looked up again once it is gone or switched off
};

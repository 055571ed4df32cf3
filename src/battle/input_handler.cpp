/*
 * Moves a unit between grid cells under the player's finger. Start settles the unit on the cell
 * below it; after that the drag frames probe for a cell, and Target records an accepted one in
 * currentGridView and positionInGrid. Release glides the unit to positionInGrid, and when it
 * arrives the unit settles on that cell or merges there. The cells decide what they accept:
 * UpdateGridSelection answers null for a refusal, and the last accepted target then stays in
 * force.
 */
#include "battle/input_handler.h"

#include <cmath>

#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/grid_view.h"
#include "battle/level_controller.h"
#include "battle/level_view.h"
#include "battle/menus/ui_menu.h"
#include "platform/core/log.h"
#include "platform/core/input.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics.h"
#include "platform/render/rendering.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"

namespace {
// Drag calls this every frame, so the animator is written just when the value changes. A missing
// unit or animator is ignored.
void SetFloating(CommonView* cv, bool on) {
  if (Animator* a = cv ? cv->anim.get() : nullptr)
    if (a->GetBool(CommonView::floatingHash) != on) a->SetBool(CommonView::floatingHash, on);
}
}  // namespace

// Looks straight down from raycastPosition, or from the unit itself when that is not set. The
// answer is null when nothing is hit within PROBE_LENGTH or the object hit is not a cell.
GridView* InputHandler::ProbeCell() const {
  const GameObject* from = raycastPosition.get();
  const Vector3 origin = from ? from->transform().position() : transform().position();
  RaycastHit hit;
  if (!Physics::Raycast(origin, Vec3::down, &hit, PROBE_LENGTH, layerMask)) return nullptr;
  return hit.gameObject()->GetComponent<GridView>();
}

// sel must not be null. The old target is released only when it differs from sel; otherwise each
// drag frame over one cell would release the cell just highlighted.
void InputHandler::Target(GridView* sel) {
  CommonView* unit = playerCommonView.get();
  currentGridView = sel;
  if (GridView* last = lastGridView.get(); last && last != sel) last->UpdateGridSelection(false, unit);
  lastGridView = sel;
  const Vector3 c = sel->transform().position();
  positionInGrid = {c.x, 0, c.z};
}

void InputHandler::Start() {
  inputCollider = GetComponent<BoxCollider>();
  CommonView* unit = playerCommonView.get();
  if (GridView* cell = ProbeCell()) {
    // The cell also answers when the unit could merge with its owner, so an answer alone does not
    // mean that the cell is free.
    if (GridView* sel = cell->UpdateGridSelection(true, unit)) {
      // A cell is never shared: a unit made on a cell that another unit owns claims nothing.
      if (sel->IsOwnedByAnother(unit)) {
        sel->UpdateGridSelection(false, unit);
        Debug::LogWarning("Cell " + sel->gameObject()->name() + " is taken; the new unit claims no cell");
      } else {
        Target(sel);
        isUp = false;
        sel->SetAsSetteled(unit);
        transform().SetPosition(positionInGrid);
      }
    }
  }
  // A settled unit was just moved to this point. For a unit without a cell it becomes the place a
  // release returns it to.
  positionInGrid = transform().position();
  if (!unit) return;
  // The player's units listen through the touch collider and keep the body collider off until
  // Lift; for opponents the touch collider is off, so it brings them no pointer events.
  if (unit->isThisMainPlayer) {
    if (Collider* body = unit->playerCollider.get()) body->SetEnabled(false);
    if (BoxCollider* touch = inputCollider.get()) touch->SetEnabled(true);
  } else if (BoxCollider* touch = inputCollider.get()) {
    touch->SetEnabled(false);
  }
}

bool InputHandler::CanDrag() const {
  const LevelController* lc = Controller::Level();
  const CommonView* unit = playerCommonView.get();
  return isInGenUpdateMode && unit && unit->isThisMainPlayer && !(lc && lc->startFight);
}

// The finger is projected at the unit's own distance from the camera. Without a camera the answer
// is the unit's position, so a drag does not carry it away.
Vector3 InputHandler::FingerPoint() {
  Camera* cam = camera_.get();
  if (!cam || !cam->isActiveAndEnabled()) camera_ = cam = Camera::main();
  if (!cam) return transform().position();
  const Vector3 finger = Input::mousePosition();
  const float depth = Vec3::Distance(transform().position(), cam->transform().position());
  return cam->ScreenToWorldPoint({finger.x, finger.y, depth});
}

void InputHandler::Lift() {
  if (!CanDrag()) return;
  CommonView* unit = playerCommonView.get();
  // CanDrag has already ruled out a null unit.
  if (Collider* body = unit->playerCollider.get()) body->SetEnabled(true);
  SetFloating(unit, true);
  if (!isUp)
    Tweens::DOLocalMoveY(transform(), 1.5f, 0.1f).SetEase(Ease::Linear).OnComplete([self = Ref<InputHandler>(this)] {
      if (self) self->isUp = true;
    });
  const Vector3 p = FingerPoint();
  const Vector3 here = transform().position();
  transform().SetPosition(Vec3::Lerp(here, {p.x, DRAG_HEIGHT, p.z}, Time::deltaTime() * 200.0f));
}

void InputHandler::Drag() {
  if (!CanDrag()) return;
  CommonView* unit = playerCommonView.get();
  SetFloating(unit, true);
  // The first drag frame only starts the tween and returns. isUp is set at once, so the next frame
  // goes on to probing and moving.
  if (!isUp) {
    isUp = true;
    Tweens::DOLocalMoveY(transform(), 0.0f, 0.05f).SetEase(Ease::Linear).OnComplete([self = Ref<InputHandler>(this)] {
      if (self) self->isUp = true;
    });
    return;
  }
  // The probe runs before this frame's move, so the target belongs to the position of the frame
  // before.
  if (GridView* cell = ProbeCell())
    if (GridView* sel = cell->UpdateGridSelection(true, unit)) Target(sel);
  const Vector3 p = FingerPoint();
  // A finger point at x 9, z 30 is held at x 7.5, z 25.5.
  posCalculate = {Mathf::Clamp(p.x, MIN_X, MAX_X), DRAG_HEIGHT, Mathf::Clamp(p.z, MIN_Z, MAX_Z)};
  transform().SetPosition(posCalculate);
}

// Must run while the unit is still where it was let go. The lock is tested first, since it holds
// whatever cell lies below.
std::optional<DragRefusal> InputHandler::Refusal() const {
  if (!isInGenUpdateMode) return DragRefusal::Locked;
  const LevelController* lc = Controller::Level();
  const LevelView* lv = lc ? lc->currentLevelView.get() : nullptr;
  GridView* under = lv ? lv->CellUnder(transform().position()) : nullptr;
  CommonView* unit = playerCommonView.get();
  if (!under || under == currentGridView.get()) return std::nullopt;
  if (const auto* touch = under->GetComponent<BoxCollider>(); touch && !touch->enabled()) return DragRefusal::OffTarget;
  if (under->IsOwnedByAnother(unit) && !under->CheckForMarge(unit)) {
    const auto& a = under->currentStandingPlayer->GetThisUnitData();
    const auto& b = unit->GetThisUnitData();
    // Kind and generation match and the merge was still refused, which leaves the last generation
    // as the reason.
    return a.unitID == b.unitID && a.unitCurrentGeneration == b.unitCurrentGeneration ? DragRefusal::Strongest
                                                                                      : DragRefusal::NotEqual;
  }
  return std::nullopt;  // a cell the probe has not reached yet, one frame behind: the unit lands on its target
}

// Does not ask CanDrag: a locked unit has to get as far as Refusal, so that the menu can report
// the lock.
void InputHandler::Release() {
  const LevelController* lc = Controller::Level();
  CommonView* unit = playerCommonView.get();
  if ((lc && lc->startFight) || !unit || !unit->isThisMainPlayer) return;
  if (const auto why = Refusal())
    if (UIMenu* menu = UIMenu::Instance.get()) menu->RefuseDrag(*why);
  SetFloating(unit, false);
  Tweens::DOMove(transform(), positionInGrid, 0.1f).SetEase(Ease::Linear).OnComplete([self = Ref<InputHandler>(this)] {
    InputHandler* h = self.get();
    if (!h) return;
    h->isUp = false;
    GridView* cell = h->currentGridView.get();
    CommonView* me = h->playerCommonView.get();
    if (!cell || !me) return;  // a unit that claimed no cell only goes back to where it stood
    // The merge is checked again on arrival, because the cell's unit may have changed during the
    // glide. If it no longer fits, nothing is settled or merged.
    if (!cell->isCanBeMarged)
      cell->SetAsSetteled(me);
    else if (cell->CheckForMarge(me))
      cell->DoMarge(me);
  });
}

// Drag's clamp is not considered, so the ground point should lie within MIN_X to MAX_X and MIN_Z
// to MAX_Z.
Vector2 InputHandler::HoldPointAbove(const Camera& cam, const Vector3& ground) {
  // Drag puts the unit at the finger's screen point at a view depth equal to its distance from the
  // camera, then keeps its x and z. Held above the ground point that distance is known, so the
  // finger's point in the camera's frame has two unknowns (along right and up) and two conditions (x, z).
  const Transform& t = cam.transform();
  const Vector3 c = t.position();
  const float depth = Vec3::Distance({ground.x, DRAG_HEIGHT, ground.z}, c);
  const Vector3 r = t.right(), u = t.up(), f = t.forward();
  const float bx = ground.x - c.x - depth * f.x;
  const float bz = ground.z - c.z - depth * f.z;
  // Cramer's rule for the two unknowns. For a camera looking straight down with right = +x and up
  // = +z, det is 1 and the shares are simply bx and bz.
  const float det = r.x * u.z - u.x * r.z;
  Vector3 finger = ground;  // a camera looking along the ground plane: no better answer than the point
  if (std::fabs(det) > 1e-6f)
    finger = c + r * ((bx * u.z - u.x * bz) / det) + u * ((r.x * bz - bx * r.z) / det) + f * depth;
  const Vector3 s = cam.WorldToScreenPoint(finger);
  return {s.x, s.y};
}

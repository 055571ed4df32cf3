// The main menu's guidance for a new player: a one-line hint of what to do, a hand that points at the
// button to press or shows the drag to make (its target cell glows meanwhile), and a short notice when
// a drag is refused. The tutorial of UIMenu says what to show at each step.
#pragma once

#include <optional>
#include <string>

#include "battle/input_handler.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class CommonView;
class GridView;
class UIMessage;

class UIGuide : public Behaviour {
 public:
  // The hints, one per kind of step.
  static constexpr const char* TAP_PLAY = "Tap Play to fight";
  static constexpr const char* BUY_ARCHER = "Buy an archer";
  static constexpr const char* DRAG_ONTO_CELL = "Drag it onto the glowing cell";
  static constexpr const char* BUY_SWORD = "Buy a swordsman";
  static constexpr const char* MERGE = "Merge two equal units";
  // One cycle of the hand's drag: it presses, moves, and rests on the target.
  static constexpr float DRAG_CYCLE = 1.8f;

  Ref<GameObject> hintPanel;
  Ref<Text> hintText;
  Ref<RectTransform> hand;  // its pivot is the tip of the finger
  Ref<GameObject> toast;
  Ref<Text> toastText;
  Ref<UIMessage> message;  // shows the toast for a few seconds

  // The hint, and the hand pointing at a widget (a card, the play button).
  void Point(const std::string& hint, GameObject* widget);
  // The hint, and the hand dragging from a unit to a cell, which glows until the guide moves on.
  void ShowDrag(const std::string& hint, CommonView* unit, GridView* target);
  // No hint, no hand, no glowing cell.
  void Clear();
  void Toast(const std::string& text);
  // The notice for a refused drag.
  static const char* RefusalText(DragRefusal why);

  // Where the tip of the hand is now, in canvas pixels (the hand hidden: nothing).
  std::optional<Vector2> HandTip() const;
  GridView* target() const { return target_.get(); }

  void Update() override { Follow(); }
  void OnDestroy() override { Clear(); }

 private:
  void ShowHint(const std::string& hint);
  void SetTarget(GridView* cell);
  // A world point in the canvas pixels of the hand's canvas.
  std::optional<Vector2> CanvasPointOf(const Vector3& world) const;
  void PlaceHand(const Vector2& tip, float scale);
  // Puts the hand where its motion is now, on its target as the target moves.
  void Follow();

  Ref<GameObject> widget_;
  Ref<CommonView> unit_;
  Ref<GridView> target_;
  float since_ = 0;  // game time the hand's motion started
};

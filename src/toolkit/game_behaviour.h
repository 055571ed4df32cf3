// Small scene searches and helpers the screens share: tagged children, unique draws, a yaw towards a
// point, a material's switch to transparency, a pointer test on one canvas, a child by name.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/rendering.h"
#include "platform/ui/canvas.h"

class GameBehaviour {
 public:
  // The direct children of parent with the tag, in child order.
  static std::vector<GameObject*> FindGameObjectsWithTagInChild(const Transform& parent, const std::string& tag);
  // A uniform draw in [0, maxNum) not yet in list, appended to it; -1 when every value is taken.
  static int UniqueRandomNumber(int maxNum, std::vector<int>& list);
  // The same over the even numbers below 2 x maxNum (offset is not used).
  static int UniqueRandomNumber(int maxNum, int offset, std::vector<int>& list);
  // The rotation about the world up axis that faces from current towards target.
  static Quaternion LookAt(const Vector3& current, const Vector3& target);
  // Switches a standard material to alpha-blended transparency.
  static void SetAlphaRendererMode(Material& material);
  // True when the canvas has a raycast target under the screen point.
  static bool IsPointerOverUIObject(const Canvas& canvas, const Vector2& screenPosition);
  // A child by name: a childless non-match is skipped, but a non-matching child with children ends
  // the search with what is found inside it (its later siblings are not visited).
  static Transform* GetChildTransform(const Transform& parent, const std::string& name);
};

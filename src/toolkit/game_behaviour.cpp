/*
 * Static helpers that keep no state of their own; what must last between calls, such as the values
 * already drawn, lives in the caller's list. The searches return pointers to objects that stay in
 * the scene, and null or an empty vector means nothing was found.
 */
#include "toolkit/game_behaviour.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/event_system.h"

std::vector<GameObject*> GameBehaviour::FindGameObjectsWithTagInChild(const Transform& parent, const std::string& tag) {
  std::vector<GameObject*> out;
  for (Transform* c : parent.children())
    if (c->gameObject()->CompareTag(tag)) out.push_back(c->gameObject());
  return out;
}

namespace {
// Draws until a value not in list comes up. The free values are counted first: with none left the
// draw would never end.
int DrawUnique(int maxNum, int scale, std::vector<int>& list) {
  int freeCount = 0;
  // Only values this draw can produce are counted, so foreign or repeated entries in list do not
  // distort the result.
  for (int k = 0; k < maxNum; ++k)
    if (std::find(list.begin(), list.end(), k * scale) == list.end()) ++freeCount;
  if (freeCount == 0) return -1;
  for (;;) {
    // With maxNum 3 and scale 2 the candidates are 0, 2 and 4.
    const int v = Random::Range(0, maxNum) * scale;
    if (std::find(list.begin(), list.end(), v) != list.end()) continue;
    // Recording the value is what keeps the next call from repeating it; the caller empties the
    // list to start over.
    list.push_back(v);
    return v;
  }
}
}  // namespace

int GameBehaviour::UniqueRandomNumber(int maxNum, std::vector<int>& list) { return DrawUnique(maxNum, 1, list); }

int GameBehaviour::UniqueRandomNumber(int maxNum, int, std::vector<int>& list) { return DrawUnique(maxNum, 2, list); }

Quaternion GameBehaviour::LookAt(const Vector3& current, const Vector3& target) {
  // With x before z, a target straight along +z gives 0 degrees and one along +x gives 90. Height
  // is left out, so the result never tilts.
  const float yaw = std::atan2(target.x - current.x, target.z - current.z) * Mathf::Rad2Deg;
  return Quat::Euler({0, yaw, 0});
}

void GameBehaviour::SetAlphaRendererMode(Material& m) {
  m.SetFloat("_Mode", 2);
  m.SetInt("_SrcBlend", 5);   // source alpha
  m.SetInt("_DstBlend", 10);  // one minus source alpha
  // Without depth writes, a see-through surface does not hide what is drawn after it behind it.
  m.SetInt("_ZWrite", 0);
  // The three keywords are alternatives, so the other two are turned off in case the material came
  // from another mode.
  m.DisableKeyword("_ALPHATEST_ON");
  m.EnableKeyword("_ALPHABLEND_ON");
  m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
  m.renderQueue = 3000;
}

bool GameBehaviour::IsPointerOverUIObject(const Canvas& canvas, const Vector2& screenPosition) {
  return EventSystem::RaycastCanvas(canvas, screenPosition) != nullptr;
}

Transform* GameBehaviour::GetChildTransform(const Transform& parent, const std::string& name) {
  for (Transform* c : parent.children()) {
    Debug::Log(c->gameObject()->name());
    // The child's own name is tested before its children, so the outer of two nested matches wins.
    if (c->gameObject()->name() == name) return c;
    if (c->childCount() > 0) return GetChildTransform(*c, name);
  }
  return nullptr;
}

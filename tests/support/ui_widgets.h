// Canvases and bare widgets for interface tests, placed in canvas pixels.
#pragma once

#include <string>

#include "platform/ui/interface_layer.h"

namespace test_ui {

inline GameObject* MakeCanvas(const std::string& name, int order = 0) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  go->AddComponent<Canvas>()->sortingOrder = order;
  go->AddComponent<CanvasScaler>();
  return go;
}

// A widget centred at (x, y) of its parent's bottom left, w by h canvas pixels, with an image that
// takes the pointer unless `raycast` is false.
inline GameObject* Widget(const std::string& name, GameObject* parent, float x, float y, float w, float h,
                          bool raycast = true) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  auto* r = go->AddComponent<RectTransform>();
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({0, 0});
  r->SetSizeDelta({w, h});
  r->SetAnchoredPosition({x, y});
  go->AddComponent<Image>()->SetRaycastTarget(raycast);
  return go;
}

}  // namespace test_ui

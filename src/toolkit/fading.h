// A screen fade's alpha, moving in its direction at its speed; a loaded scene starts fading in.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

class Fading : public Behaviour {
 public:
  Ref<Image> fadeOutTexture;  // not drawn by this component
  float fadeSpeed = 0.8f;
  int drawDepth = -1000;  // kept for the scene
  float alpha = 1;
  int fadeDir = -1;
  float BeginFade(int direction) {
    fadeDir = direction;
    return fadeSpeed;
  }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  int sceneToken_ = 0;
};

// A sprite in the world that behaves as a button: pressed and released over its box, it clicks.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/rendering.h"
#include "platform/ui/widgets.h"

class BoxCollider;

class ButtonSprite : public Behaviour {
 public:
  Ref<SpriteRenderer> targetGraphic;
  Ref<BoxCollider> boxCollider;
  Color normalColor = Color::White();
  Color hoverColor{0.8f, 0.8f, 0.8f, 1.0f};
  float fadeDuration = 0.1f;
  UIEvent onClick;
  Ref<Camera> cam;
  bool isHovered = false;
  void Start() override;
  void Update() override;

 private:
  bool PointerHits() const;
};

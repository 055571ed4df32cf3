// The numbers that rise from a unit where its hits land: the health each hit took, rising and
// fading within a second, on a canvas of the unit's that is kept facing the camera (the unit's coin
// pop-ups fly on it too). Read from the unit's health every frame; the fight knows nothing of them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/interface_layer.h"

class CommonView;

class DamageNumberView : public Behaviour {
 public:
  static constexpr float RISE = 1.4f;       // world units over a number's life
  static constexpr float LIFETIME = 0.9f;   // seconds
  static constexpr float POP_TIME = 0.12f;  // it starts large and settles
  // Longer than a number or a coin pop-up flies after the hit that brought it.
  static constexpr float QUIET_AFTER = 2.0f;

  Ref<CommonView> unit;
  Ref<GameObject> canvas;         // faces the camera
  std::vector<Ref<Text>> labels;  // the numbers' pool, inactive while free
  Color color = Color::White();

  void Update() override;
  // "-33": the health a hit took, rounded, at least 1.
  static std::string NumberText(float lost);

 private:
  struct Flying {
    Vector3 from{0.0f};
    float age = -1;  // negative while the label is free
  };
  void Show(float lost);
  // Whether a number or a coin pop-up is on the canvas now.
  bool AnyShown() const;
  void FaceCamera();

  std::vector<Flying> flying_;
  float lastHealth_ = -1;
  float lastDropAt_ = -1e9f;  // game time
  int shown_ = 0;             // spreads the numbers of quick hits apart
};

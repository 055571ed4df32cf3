// A unit's own world-space canvas with its health bar, shown while the fight goes on and turned so
// that it keeps facing the camera, and the floating score pop-ups that fly from the unit's attack
// point and back. The bar's frame wears the side's colour; its fill goes from green to red as the
// health falls.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/tween.h"
#include "platform/ui/interface_layer.h"

class CommonView;

class ScoreHandler : public Behaviour {
 public:
  static constexpr float POP_SCALE = 0.2f, POP_OUT_TIME = 0.6f, POP_BACK_TIME = 0.3f;
  static constexpr float FILL_TIME = 0.1f;

  Ref<CommonView> playerCommonView;
  Ref<GameObject> playerCanvas;  // holds the health bar; hidden until the fight starts
  Ref<Image> healthBar;          // its fill shows the health
  Ref<Image> healthFrame;        // around the bar, in the side's colour
  Color mainPlayerHealthbarColor = Color::Green();
  Color opponentPlayerHealthbarColor = Color::Red();
  // The fill's colour at full, half and no health (it blends between them).
  Color fullHealthColor = Color::Green(), halfHealthColor{1.0f, 0.85f, 0.2f, 1.0f}, emptyHealthColor = Color::Red();
  std::vector<Ref<Text>> scoreTextList;       // the pop-up labels, inactive while free
  std::vector<Ref<GameObject>> scorePosList;  // where pop-ups fly to

  // Colours the bar's frame for the side and hides the canvas.
  void Start() override;
  // Shows the canvas once the fight has started, hides it for good at death, keeps its yaw at 0 and
  // the fill's colour at the health it shows.
  void Update() override;
  // A pop-up with the amount, from the first free label; none when every label is flying.
  void ShowScore(int scoreN);
  void TogglePlayerCanvas(bool isOn);
  // Tweens the bar's fill to currentHp / totalHp (to 0 while the full health is not known).
  void UpdateHealthBar(float totalHp, float currentHp);
  const Color& SideColor() const;
  // The fill's colour at a share of the full health.
  Color HealthColor(float share) const;
  // "$999", and from 1000 on the whole thousands: "$2K".
  static std::string ScoreText(int scoreN);

 private:
  Tween fill_;
  float paintedFill_ = -1;            // the fill amount the bar's colour was last set for
  bool fillMoves_ = true;             // until the first paint, and while the fill's tween runs
  Quaternion turnedFor_{0, 0, 0, 0};  // the canvas's rotation when its yaw was last put right
  TransformStamp turnedAt_;           // and when
  // The canvas's rotation without its yaw (its tilt to the camera): under a unit that turns about
  // the vertical only, it stays the same whichever way the unit faces.
  Quaternion tilted_{1, 0, 0, 0};
  bool hasTilt_ = false;
};

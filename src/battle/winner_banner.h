// The word on the screen between the end of a fight and the game-over page: who won, popping in
// over the arena while the decided fight waits out its seconds. It watches the fight's state and
// goes when the game-over page takes over (or the scene is left).
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/ui/interface_layer.h"

class WinnerBanner : public Behaviour {
 public:
  static constexpr float POP_TIME = 0.35f;

  Ref<GameObject> panel;  // hidden until the fight is decided
  Ref<Text> title, line;
  std::string winTitle = "Victory!", loseTitle = "Defeat";
  std::string winLine = "Your army wins the battle", loseLine = "The enemy holds the field";
  Color winColor{1.0f, 0.85f, 0.25f}, loseColor{0.95f, 0.35f, 0.3f};

  void Start() override;
  void Update() override;
  // Whether it shows, and for whom: the player's army (true) or the opponents.
  bool isShown() const { return shown_; }
  bool playerWon() const { return playerWon_; }

 private:
  void Show(bool playerWon);
  bool shown_ = false, playerWon_ = false;
  Tween pop_;
};

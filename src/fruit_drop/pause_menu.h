// The fruit-drop screen's pause: the board's pause button and the back key stop the game under the
// pause panel (Resume, Menu and the sound switch), so that a player can leave without losing. The back
// key first closes what lies on top (the toaster's dialog, then a page or panel, as its Close button
// does), resumes a paused game, and leaves a lost game's panel to its own buttons.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class PauseMenu : public Behaviour {
 public:
  // The game's one sound switch, shared with the battle's sound manager: 1 = off.
  static constexpr const char* SOUND_KEY = "isSound";
  static constexpr const char* SOUND_ON_TEXT = "Sound: On";
  static constexpr const char* SOUND_OFF_TEXT = "Sound: Off";

  // Scene settings.
  Ref<GameObject> pausePanel;
  Ref<Text> soundLabel;
  // The pages and panels the back key closes, the topmost first.
  std::vector<Ref<GameObject>> closablePanels;

  // Applies the stored sound switch to the scene's sound players.
  void Start() override;
  // The back key.
  void Update() override;

  // Stops the game (time stands still) under the pause panel; not while the game is lost.
  void Pause();
  void Resume();
  // Leaves for the menu as the lost game's Menu does, saving first.
  void Menu();
  void ToggleSound();
  void Back();
  bool isPaused() const { return pausePanel && pausePanel->activeSelf(); }
  static bool IsSoundOn();

 private:
  void ApplySound();
};

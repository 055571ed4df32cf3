// The mode-selection screen and the menu screen: buttons that load a mode's scene behind a loading
// overlay with a percentage bar, and the remove-ads, more-games and rate-us links.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

// The loading overlay both screens share: the panel, its bar and its percentage label.
struct LoadingOverlay {
  Ref<GameObject> loadingScreen;
  Ref<Image> loadingBarFg;
  Ref<Text> loadingPercentageText;

  // Shows the overlay and the menu MREC and starts the 5 s bar; the caller waits and loads.
  void Begin();
};

class ModeSelection : public Behaviour {
 public:
  static constexpr const char* FRUIT_DROP_SCENE = "MergeGameplay";
  static constexpr const char* BATTLE_SCENE = "GamePlay";

  LoadingOverlay overlay;

  void Awake() override;
  bool WantsUpdates() const override { return false; }
  void Play2DMergeGame();
  void Play3DMergeGame();

 private:
  Routine LoadMode(std::string sceneName);
};

class MainMenu : public Behaviour {
 public:
  static constexpr const char* RATE_US_LINK =
      "https://play.google.com/store/apps/details?id=com.fennockstudio.mergegame&reviewId=0";

  std::string nextSceneName;
  std::string moreGamesLink;
  LoadingOverlay overlay;
  Ref<Button> removeAdBtn;

  void Awake() override;
  bool WantsUpdates() const override { return false; }
  void Play();
  void RemoveAd();
  void MoreGames();
  void Rateus();

 private:
  Routine LoadMenu();
};

// The mode-selection screen and the menu screen: buttons that load a mode's scene behind a loading
// overlay with a percentage bar, and the remove-ads, more-games and rate-us links.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

// The loading overlay both screens share: the panel, its bar and its percentage label.
struct LoadingOverlay {
  Ref<GameObject> loadingScreen;
  Ref<Image> loadingBarFg;
  Ref<Text> loadingPercentageText;

  // Shows the overlay and the menu MREC and starts the 5 s bar; the caller waits and loads.
  void Begin();
};

// The back key asks, through the toaster's dialog, whether to leave the game; a second press (or No)
// closes the question.
class ModeSelection : public Behaviour {
 public:
  static constexpr const char* FRUIT_DROP_SCENE = "MergeGameplay";
  static constexpr const char* BATTLE_SCENE = "GamePlay";
  static constexpr const char* LEAVE_TITLE = "Leave the game?";
  static constexpr const char* LEAVE_TEXT = "Your coins and progress are kept.";
  static constexpr const char* LEAVE_YES = "Leave";
  static constexpr const char* LEAVE_NO = "Stay";

  LoadingOverlay overlay;

  void Awake() override;
  // The back key.
  void Update() override;
  void Play2DMergeGame();
  void Play3DMergeGame();
  void Back();

 private:
  Routine LoadMode(std::string sceneName);
};

class MainMenu : public Behaviour {
 public:
  static constexpr const char* RATE_US_LINK =
      "https://play.google.com/store/apps/details?id=com.fennockstudio.mergegame&reviewId=0";
  static constexpr const char* NO_BROWSER_TEXT = "There is no web browser here to open the link.";

  std::string nextSceneName;
  std::string moreGamesLink;
  LoadingOverlay overlay;
  Ref<Button> removeAdBtn;

  void Awake() override;
  bool WantsUpdates() const override { return false; }
  void Play();
  void RemoveAd();
  // Open their link in the system's browser; a toast says so where there is none.
  void MoreGames();
  void Rateus();

 private:
  Routine LoadMenu();
  static void OpenLink(const std::string& url);
};

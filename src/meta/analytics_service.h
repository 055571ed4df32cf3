// The analytics hooks the game calls. There is no analytics back end: reports go nowhere, and the
// record of revealed cards is kept only for it.
#pragma once

#include <string>

class AnalyticsService {
 public:
  // The screen shown ("game_over_scene", "purchase_scene").
  static void Report(const std::string& sceneName) {}
  // The cards revealed during the current level, each as "_" + its name; cleared by the main menu.
  static inline std::string currentLevelUnlockedCardName;
};

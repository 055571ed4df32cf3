/*
 * Ties scene names to their builders and holds the table of buttons that scripts press.
 * DescribeScriptButtons reads the table through MainScriptButtons, so a path added there reaches
 * the help text too. Table order is print order.
 */
#include "content/scenes.h"

namespace content {

void RegisterScenes(SceneRegistry& r) {
  // Emptied first, so a second call does not add to earlier entries. The order below matches the
  // build numbers in scenes.h, so a new scene belongs at the end.
  r.Clear();
  r.Add("GamePlay", BuildGamePlayScene);
  r.Add("MainMenu", BuildMainMenuScene);
  r.Add("Boot", BuildBootScene);
  r.Add("MergeGameplay", BuildMergeGameplayScene);
}

const std::vector<ScriptButtons>& MainScriptButtons() {
  static const std::vector<ScriptButtons> groups = {
      {"MainMenu",
       "",
       {"Canvas/ModeSelection/Play2D", "Canvas/ModeSelection/Play3D", "Canvas/ModeSelection/RemoveAds",
        "Canvas/ModeSelection/MoreGames", "Canvas/ModeSelection/RateUs", "Canvas/ModeSelection/Play"}},
      {"MergeGameplay",
       "",
       {"Canvas/GamePlayPanel/RemoveFruit", "Canvas/GamePlayPanel/RemoveSmallerFruit",
        "Canvas/GamePlayPanel/UpdateFruit", "Canvas/GamePlayPanel/Skins", "Canvas/GamePlayPanel/Store",
        "Canvas/Pause"}},
      {"MergeGameplay",
       "paused (Canvas/Pause or the back key)",
       {"Canvas/PausePanel/Resume", "Canvas/PausePanel/Sound", "Canvas/PausePanel/Menu"}},
      {"MainMenu or MergeGameplay",
       "while an offer asks to confirm its purchase",
       {"ToasterCanvas/Dialog/PositiveButton", "ToasterCanvas/Dialog/NegativeButton"}},
      {"MergeGameplay",
       "once the box has overflowed",
       {"Canvas/FailPanel/ReviveCoins", "Canvas/FailPanel/ReviveVideo", "Canvas/FailPanel/PlayAgain",
        "Canvas/FailPanel/Menu"}},
      {"MergeGameplay",
       "at its start after a lost game",
       {"Canvas/SpawnInGroupPanel/Watch", "Canvas/SpawnInGroupPanel/Close"}},
      {"GamePlay",
       "",
       {"Canvas/Pages/MenuPage/CardPanel/UnitCards/archar", "Canvas/Pages/MenuPage/CardPanel/UnitCards/sword",
        "Canvas/Pages/MenuPage/Play", "Canvas/Pages/MenuPage/Home"}},
      {"GamePlay",
       "once the fight is over",
       {"Canvas/Pages/GameOverPage/Next", "Canvas/Pages/GameOverPage/Retry", "Canvas/Pages/GameOverPage/Home"}},
  };
  return groups;
}

std::string DescribeScriptButtons() {
  // Keeps the trailing slash: "Canvas/Pause" gives "Canvas/". Without a slash, npos + 1 wraps to 0
  // and the parent is empty.
  auto parent = [](const std::string& path) { return path.substr(0, path.rfind('/') + 1); };
  std::string s;
  for (const ScriptButtons& g : MainScriptButtons()) {
    // shownWhen is dereferenced, so a group without a condition needs "" and not null.
    s += std::string("  ") + g.scene + (*g.shownWhen ? std::string(", ") + g.shownWhen : "") + ":\n    ";
    for (size_t i = 0; i < g.paths.size(); ++i) {
      // Compares with the path just before only: Play3D after Play2D prints as ", Play3D", while
      // Canvas/Pause after Canvas/GamePlayPanel/Store starts a new line in full.
      const bool sameFolder = i > 0 && parent(g.paths[i]) == parent(g.paths[i - 1]);
      s += i == 0 ? g.paths[i]
                  : (sameFolder ? ", " + g.paths[i].substr(parent(g.paths[i]).size()) : ",\n    " + g.paths[i]);
    }
    s += "\n";
  }
  return s;
}

}  // namespace content

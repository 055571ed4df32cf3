// The scenes of the game by name and build number, and the builders that make their objects.
#pragma once

#include <string>
#include <vector>

#include "platform/core/scene.h"

class Engine;
class Toaster;

namespace content {

// The game's engine services, after the engine's own (StartEngineServices): the game-data manager.
// Every engine that plays the game's scenes is started so.
void StartGameServices(Engine& engine);

// Build numbers: 0 "GamePlay" (the battle's replay target), 1 "MainMenu" (home: the mode-selection
// screen), 2 "Boot", 3 "MergeGameplay".
void RegisterScenes(SceneRegistry& registry);
inline constexpr const char* FIRST_SCENE = "Boot";

// The buttons a script presses most, by the scene that holds them and the moment it shows them:
// `merge-game --help-script` prints them (DescribeScriptButtons), and a test presses each one there.
struct ScriptButtons {
  const char* scene;
  const char* shownWhen;  // "" = from the scene's start
  std::vector<std::string> paths;
};
const std::vector<ScriptButtons>& MainScriptButtons();
// The list as the help prints it: a heading per group, then its paths, each after the first that
// shares the previous one's parent given by its last part only.
std::string DescribeScriptButtons();

void BuildBootScene();
void BuildMainMenuScene();
void BuildGamePlayScene();
void BuildMergeGameplayScene();

// The ad service with the integrator's configuration, for the scenes that carry it.
void AddAdService();
// The games service's and sharing's components and the permission bridge, for the scenes that carry them.
void AddSocialService();
// The toaster with its toast and dialog, for the scenes that carry it.
Toaster* AddToaster();

}  // namespace content

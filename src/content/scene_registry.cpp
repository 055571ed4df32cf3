#include "content/scenes.h"

namespace content {

void RegisterScenes(SceneRegistry& r) {
  r.Clear();
  r.Add("GamePlay", BuildGamePlayScene);
  r.Add("MainMenu", BuildMainMenuScene);
  r.Add("Boot", BuildBootScene);
  r.Add("Splash", BuildSplashScene);
  r.Add("MergeGameplay", BuildMergeGameplayScene);
}

}  // namespace content

// The ad service as the integrator configured it for this game.
#include "ad_mediation/fennock_ads.h"
#include "content/scenes.h"

namespace content {

void AddAdService() {
  using namespace FennockStudio;
  GameObject* go = GameObject::Create("FennockAds");
  auto* ads = go->AddComponent<FennockAds>();
  ads->appName = "Merge Game";
  ads->bundleIdentifier = "com.fennockstudio.mergegame";
  ads->platform = Platform::Google;
  for (PlacementName n : {PlacementName::Splash, PlacementName::MainMenu, PlacementName::LevelSelection,
                          PlacementName::Gameplay}) {
    Placement p;
    p.name = n;
    ads->placements.push_back(p);
  }
}

}  // namespace content

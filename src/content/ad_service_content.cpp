// The ad service as the integrator configured it for this game: data/ad_config.json (or the file the
// setting AD_CONFIG names), in the same shape the service pushes to its back end.
#include "ad_mediation/config_document.h"
#include "ad_mediation/fennock_ads.h"
#include "content/scenes.h"
#include "platform/storage/files.h"
#include "platform/core/log.h"
#include "platform/storage/settings.h"
#include "meta/social_service.h"
#include "meta/native_activity.h"
#include "meta/analytics_service.h"

namespace content {

void AddAdService() {
  using namespace FennockStudio;
  GameObject* go = GameObject::Create("FennockAds");
  auto* ads = go->AddComponent<FennockAds>();
  const std::string path = AppSettings::Get("AD_CONFIG", Assets::Path("ad_config.json"));
  try {
    ads->config() = ConfigDocument::FromPushDocument(Files::ReadAllText(path));
  } catch (const std::exception& e) {
    // The service still runs, with nothing configured: every placement request is a miss.
    Debug::LogError("The ad configuration " + path + " can't be used: " + e.what());
  }
}

void AddSocialService() {
  // The permission bridge lives for the whole run under the name its plug-in answers to; a later copy
  // removes itself.
  GameObject::Create("NativeActivity")->AddComponent<NativeActivity>();
  GameObject::Create("SocialService")->AddComponent<SocialService>()->isEnabled = true;
  GameObject::Create("AnalyticsService")->AddComponent<AnalyticsService>();
  GameObject::Create("PushNotification")->AddComponent<PushNotification>();
}

}  // namespace content

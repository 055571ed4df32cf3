/*
 * Fills a tile's name, icon and button from one entry of ads, once or again after each interval,
 * and has a purchase button hold back the app-open ad at the next focus gain. The tile's button
 * finds its entry through adIndexToShow at click time.
 */
#include "ad_mediation/cross_promotion.h"

#include "ad_mediation/fennock_ads.h"
#include "platform/core/application.h"
#include "platform/core/random.h"

void CrossPrromotionAdHandler::Start() {
  if (shuffleAds)
    StartCoroutine(Rotate());
  else
    Display();
}

Routine CrossPrromotionAdHandler::Rotate() {
  for (;;) {
    Display();
    co_await WaitForSeconds(shuffleIntervalInSec);
  }
}

void CrossPrromotionAdHandler::Display() {
  // With an empty list the index stays as it was, and the range test below clears the tile.
  if (randomShow && !ads.empty()) adIndexToShow = Random::Range(0, static_cast<int>(ads.size()));
  const bool has = adIndexToShow >= 0 && adIndexToShow < static_cast<int>(ads.size());
  const CrossPromotionAd* ad = has ? &ads[static_cast<size_t>(adIndexToShow)] : nullptr;
  if (Text* t = appNameText.get()) t->text = ad ? ad->appName : "";
  if (Image* i = iconHolder.get()) i->sprite = ad ? ad->icon : Sprite{};
  if (Button* b = urlOpenerBtn.get()) {
    // Display runs again on each rotation; without this, one click would open the URL once per
    // earlier Display.
    b->onClick.RemoveAllListeners();
    Ref<CrossPrromotionAdHandler> self(this);
    b->onClick.AddListener([self] {
      CrossPrromotionAdHandler* h = self.get();
      if (!h || h->adIndexToShow < 0 || h->adIndexToShow >= static_cast<int>(h->ads.size())) return;
      Application::OpenURL(h->ads[static_cast<size_t>(h->adIndexToShow)].url);
    });
  }
}

namespace FennockStudio {
void InAppPurchaseButton::Awake() {
  thisButton = GetComponent<Button>();
  if (Button* b = thisButton.get())
    b->onClick.AddListener([] {
      FennockAds* ads = FennockAds::Instance();
      if (ads && !ads->stopShowingAds) ads->SkipNextAppOpenAdShowCall();
    });
}
}  // namespace FennockStudio

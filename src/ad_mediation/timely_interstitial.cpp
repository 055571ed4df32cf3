/*
 * Runs a chain of coroutines: wait a random span, check that an interstitial is loaded, count down
 * on the panel, show the ad and start the next cycle. When none is loaded, the cycle starts over
 * with a new wait. When one is loaded but stopShowingAds is set, the panel and this object are
 * destroyed and the chain ends.
 */
#include "ad_mediation/timely_interstitial.h"

#include <string>

#include "ad_mediation/fennock_ads.h"
#include "platform/core/random.h"
#include "platform/ui/widgets.h"

using FennockStudio::FennockAds;
using FennockStudio::PlacementName;

void TimelyInterstitial::Start() { StartCoroutine(Cycle()); }

Routine TimelyInterstitial::Cycle() {
  co_await WaitForSecondsRealtime(Random::Range(minRangeInSeconds, maxRangeInSeconds));
  FennockAds* ads = FennockAds::Instance();
  if (!ads || !ads->IsInterstitialLoaded(PlacementName::Gameplay)) {
    StartCoroutine(Cycle());
    co_return;
  }
  if (ads->stopShowingAds) {
    if (GameObject* panel = interstitialPanel.get()) {
      panel->SetActive(false);
      Objects::Destroy(panel);
    }
    Objects::Destroy(gameObject());
    co_return;
  }
  auto show = [this](int counter) {
    if (Text* t = timerText.get()) t->text = "0:0" + std::to_string(counter);
  };
  show(3);
  if (Image* fill = radialFill.get()) {
    fill->fillAmount = 0;
    // Four seconds match the countdown, whose texts 0:03, 0:02, 0:01 and 0:00 each stand for one
    // second.
    Tweens::DOFillAmount(*fill, 1.0f, 4.0f).SetUpdate(true);  // runs while the game is paused
  }
  if (GameObject* panel = interstitialPanel.get()) panel->SetActive(true);
  for (int counter = 2; counter >= 0; --counter) {
    co_await WaitForSecondsRealtime(1.0f);
    show(counter);
  }
  co_await WaitForSecondsRealtime(1.0f);
  // Asked for again, since the instance found before the countdown may be gone by now.
  if (FennockAds* now = FennockAds::Instance()) now->ShowInterstitial(PlacementName::Gameplay);
  if (GameObject* panel = interstitialPanel.get()) panel->SetActive(false);
  StartCoroutine(Cycle());
}

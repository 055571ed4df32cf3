/*
 * Runs the offer's countdown and reports the outcome through events. OnEnable starts it afresh; a
 * click, a close or running out of time clears isRunning, which stops it.
 */
#include "meta/ui_video_offer.h"

#include "ad_mediation/fennock_ads.h"
#include "meta/sound_manager.h"
#include "platform/core/time.h"
#include "toolkit/screen_helpers.h"

void UIVideoOffer::OnEnable() {
  isRunning = true;
  deltaTime = 1;
  ShowObject(skipButton, false);
}

void UIVideoOffer::Update() {
  if (!isRunning) return;
  if (deltaTime > 0) {
    deltaTime -= Time::deltaTime() / COUNTDOWN_SECONDS;
    if (deltaTime < SKIP_FROM_SHARE) ShowObject(skipButton, true);
    if (fillImage) fillImage->fillAmount = Mathf::Clamp01(deltaTime);
  }
  if (deltaTime <= 0) {
    isRunning = false;
    onClosed.Invoke();
  }
}

void UIVideoOffer::Click() {
  isRunning = false;
  onVideoStarted.Invoke();
  SoundManager::Play("button");
  // The reward may come after the offer is destroyed, so the callback holds a Ref and not this.
  Ref<UIVideoOffer> self(this);
  FennockStudio::FennockAds::Instance()->ShowRewardedVideo(0, [self] {
    if (UIVideoOffer* o = self.get()) o->onVideoFinished.Invoke();
  });
}

void UIVideoOffer::Close() {
  isRunning = false;
  onClosed.Invoke();
}

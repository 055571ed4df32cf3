/*
 * Plays the gift panel's entrance and the opening of its box as chains of timed moves, and hides
 * the ruby display from OnEnable until Back. The flag isToClose gates both buttons: OpenGiftBox
 * clears it before it starts Opening, which sets it again once the box has burst open.
 */
#include "meta/ui_character_gift.h"

#include "meta/purchase_manager.h"
#include "meta/score_manager.h"
#include "meta/sound_manager.h"
#include "toolkit/actions.h"
#include "toolkit/screen_helpers.h"

namespace {
void ShowRubies(bool on) {
  if (ScoreManager* sm = ScoreManager::Instance.get()) ShowObject(sm->rubyParent, on);
}
}  // namespace

void UICharacterGift::OnEnable() {
  Instance.Replace(this);
  ShowRubies(false);
  StartCoroutine(Entrance());
}

void UICharacterGift::OnDisable() { Instance.Unregister(this); }

Routine UICharacterGift::Entrance() {
  ShowObject(UIGiftBox, true);
  StartCoroutine(Actions::Move(UICar.get(), Vec3::zero, 0.2f));
  co_await WaitForSeconds(0.17f);
  // The squeeze begins 0.03 s before the 0.2 s slide ends, so the landing reads as a bounce.
  co_await Actions::ZoomTo(UICar.get(), {0.9f, 1, 0}, 0.1f);
  co_await Actions::ZoomTo(UICar.get(), {1, 1, 0}, 0.1f);
}

void UICharacterGift::OpenGiftBox() {
  if (!isToClose) return;
  isToClose = false;
  StartCoroutine(Opening());
}

Routine UICharacterGift::Opening() {
  ShowObject(UIBackButton, false);
  ShowObject(UIUseCoinButton, false);
  // Moved under the panel itself, keeping its place on screen, so that the box does not follow the
  // car out to -850.
  if (UIGiftBox) UIGiftBox->transform().SetParent(&transform(), true);
  // A small step the other way winds up the slide that follows.
  co_await Actions::Move(UICar.get(), {20, 0, 0}, 0.2f);
  StartCoroutine(Actions::Move(UIGiftBox.get(), Vec3::zero, 0.2f));
  StartCoroutine(Actions::ZoomTo(UIGiftBoxHolder.get(), {1.5f, 1.5f, 0}, 0.2f));
  co_await Actions::Move(UICar.get(), {-850, 0, 0}, 0.2f);
  if (UIGiftBoxAnimator) UIGiftBoxAnimator->SetTrigger("triggerToOpen");
  co_await WaitForSeconds(1.0f);
  SoundManager::Play("celebrate");
  if (particle) particle->Play();
  ShowObject(UIGiftBox, false);
  ShowObject(UIBackButton, true);
  isToClose = true;
  isFinished = true;
}

void UICharacterGift::Back() {
  if (!isToClose) return;
  SoundManager::Play("button");
  if (PurchaseManager* pm = PurchaseManager::Instance.get())
    if (ItemInfo* held = info.get()) pm->Select(held, true);
  ShowRubies(true);
}

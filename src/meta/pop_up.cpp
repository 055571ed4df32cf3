/*
 * Runs one canvas that holds two boxes, the ordinary pop-up and the revive box, of which an
 * opening shows one and hides the other. Opening stores the two actions; a button later passes one
 * of them to Close, which runs it once the box is gone. Close picks the immediate or the animated
 * way by whether the revive box is active.
 */
#include "meta/pop_up.h"

#include "meta/pop_up_animation.h"
#include "meta/sound_manager.h"
#include "platform/core/log.h"
#include "toolkit/screen_helpers.h"
#include "toolkit/actions.h"

namespace {
void SetAlpha(Image* i, float a) {
  if (i) i->color.a = a;
}
}  // namespace

void PopUp::Awake() {
  if (!Instance.Claim(this)) return;
  ShowObject(canvas, false);
}

void PopUp::Open(const std::string&, const std::string& text, const std::string& submitText,
                 const std::string& cancelText, bool instant, Action onSubmit, Action onCancel) {
  // Close tests whether this box is active, so leaving it on would make the ordinary pop-up close
  // by the revive path.
  ShowObject(revivePopUp, false);
  ShowObject(popUpBox, true);
  SoundManager::Play("popUp");
  isSubmitClicked = std::move(onSubmit);
  isCancelClicked = std::move(onCancel);
  if (details) details->text = text;
  Debug::Log("Pop-up: " + text);
  cancelAnimation = instant;
  // Both buttons go off first because an earlier Open may have left one on that this call leaves
  // out.
  ShowObject(submit, false);
  ShowObject(cancel, false);
  if (!submitText.empty()) {
    ShowObject(submit, true);
    if (submitTextValue) submitTextValue->text = submitText;
  }
  if (!cancelText.empty()) {
    ShowObject(cancel, true);
    if (cancelTextValue) cancelTextValue->text = cancelText;
  }
  if (!instant) {
    StartCoroutine(Opening());
    return;
  }
  // The instant path sets by hand what the animation would reach: canvas on, full dimming, scale
  // 1. The scale matters because an animated close leaves the box at zero.
  ShowObject(canvas, true);
  SetAlpha(panel.get(), PopUpAnimation::DIM);
  if (popUpBox) popUpBox->transform().SetLocalScale({1, 1, 0});
  isOpen = true;
}

void PopUp::OpenNotice(const std::string& text, const std::string& buttonText) {
  Open("", text, "", buttonText, false, {}, {});
}

Routine PopUp::Opening() {
  co_await PopUpAnimation::GrowIn(*this, canvas, panel, popUpBox);
  // GrowIn ends with the box at 1.1; the settling to 1 is started but not awaited, so isOpen turns
  // true before it finishes.
  StartCoroutine(Actions::ZoomTo(popUpBox.get(), {1, 1, 0}, PopUpAnimation::STEP));
  isOpen = true;
}

Routine PopUp::Closing(Action isClicked) {
  co_await PopUpAnimation::ShrinkAway(*this, canvas, panel, popUpBox);
  isOpen = false;
  // Runs last, with the canvas already off, so an action that opens the pop-up again is not undone
  // by this closing.
  if (isClicked) isClicked(true);
}

void PopUp::OpenRevivePopUp(Action onSubmit, Action onCancel) {
  ShowObject(popUpBox, false);
  ShowObject(canvas, true);
  ShowObject(revivePopUp, true);
  isSubmitClicked = std::move(onSubmit);
  isCancelClicked = std::move(onCancel);
  isOpen = true;
}

void PopUp::Submit() {
  SoundManager::Play("button");
  if (cancelAnimation) {
    // Called through a copy, since the action may open the pop-up again and so replace
    // isSubmitClicked while it is still running.
    if (Action a = isSubmitClicked) a(true);
    Close({});
    return;
  }
  Close(isSubmitClicked);
}

void PopUp::Cancel() {
  SoundManager::Play("button");
  Close(isCancelClicked);
}

void PopUp::Close(Action isClicked) {
  if (revivePopUp && revivePopUp->activeSelf()) {
    ShowObject(revivePopUp, false);
    ShowObject(canvas, false);
    isOpen = false;
    if (isClicked) isClicked(true);
    return;
  }
  StartCoroutine(Closing(std::move(isClicked)));
}

void PopUp::FadePanel(float alpha) {
  // A fade to full opacity starts from transparent; for other targets the present alpha is left
  // alone.
  if (alpha == 1.0f) SetAlpha(panel.get(), 0);
  StartCoroutine(Actions::FadeTo(panel.get(), alpha, PopUpAnimation::STEP));
}

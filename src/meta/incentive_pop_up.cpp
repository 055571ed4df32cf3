/*
 * Shows a reward notice or a coin box on a shared canvas, one box at a time. Open fills in the
 * notice and stores its action, and Opening grows the box in; the buttons lead to Closing, which
 * shrinks the box away and then runs the action it was given.
 */
#include "meta/incentive_pop_up.h"

#include "meta/pop_up_animation.h"
#include "meta/sound_manager.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "toolkit/screen_helpers.h"
#include "toolkit/actions.h"

void IncentivePopUp::Awake() {
  // When the claim fails, this object leaves the canvas alone.
  if (!Instance.Claim(this)) return;
  ShowObject(canvas, false);
}

void IncentivePopUp::Update() {
  if (Input::GetKeyDown(KeyCode::C)) OpenCoinPopUp();
}

void IncentivePopUp::Open(const std::string& text, const std::string& buttonText, bool isToActiveCharacterHolder,
                          Action isButtonClicked) {
  if (characterImage) characterImage->gameObject()->SetActive(false);
  SoundManager::Play("popUp");
  isSubmitClicked = std::move(isButtonClicked);
  if (details) details->text = text;
  Debug::Log("Reward notice: " + text);
  ShowObject(characterHolder, false);
  if (details) details->gameObject()->SetActive(true);
  if (isToActiveCharacterHolder) ActiveCharacterHolder();
  // An empty buttonText leaves the caption as it was.
  if (!buttonText.empty() && buttonTextValue) buttonTextValue->text = buttonText;
  StartCoroutine(Opening(popUpBox));
}

void IncentivePopUp::OpenCoinPopUp() { StartCoroutine(Opening(coinPopUpBox)); }

void IncentivePopUp::ActiveCharacterHolder() {
  ShowObject(characterHolder, true);
  if (details) details->gameObject()->SetActive(false);
}

Routine IncentivePopUp::Opening(Ref<GameObject> box) {
  // Both boxes shrink to nothing first, so the chosen one has its full growth ahead.
  for (const Ref<GameObject>& b : {popUpBox, coinPopUpBox})
    if (b) b->transform().SetLocalScale(Vec3::zero);
  ShowObject(popUpBox, box == popUpBox);
  ShowObject(coinPopUpBox, box == coinPopUpBox);
  co_await PopUpAnimation::GrowIn(*this, canvas, panel, box);
  StartCoroutine(Actions::ZoomTo(box.get(), Vec3::one, PopUpAnimation::STEP));
  // The zoom is started, not awaited, so isOpen is set while the box is still growing.
  isOpen = true;
}

Routine IncentivePopUp::Closing(Ref<GameObject> box, Action isClicked) {
  co_await PopUpAnimation::ShrinkAway(*this, canvas, panel, box);
  // Cleared before the action runs, so an action that checks it finds the notice closed.
  isOpen = false;
  if (isClicked) isClicked(true);
  if (GameObject* c = showedCharacter.get()) Objects::Destroy(c);
}

void IncentivePopUp::ButtonAction() {
  if (cancelAnimation) {
    // The local copy keeps the action alive if it calls Open, which replaces isSubmitClicked.
    // Close then gets an empty action, so it does not run twice.
    if (Action a = isSubmitClicked) a(true);
    Close({});
    return;
  }
  Close(isSubmitClicked);
}

void IncentivePopUp::Close(Action isClicked) { StartCoroutine(Closing(popUpBox, std::move(isClicked))); }

void IncentivePopUp::Cancel(bool isCoinPopUp) {
  StartCoroutine(Closing(isCoinPopUp ? coinPopUpBox : popUpBox, isSubmitClicked));
}

void IncentivePopUp::FadePanel(float alpha) {
  // A fade to full starts from clear; other fades start from the present alpha.
  if (alpha == 1.0f && panel) panel->color.a = 0;
  StartCoroutine(Actions::FadeTo(panel.get(), alpha, PopUpAnimation::STEP));
}

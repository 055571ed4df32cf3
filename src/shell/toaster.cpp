/*
 * Shows short toasts and a two-button dialog through one shared Toaster. Awake claims the instance
 * and Start fetches the show/hide animations. Where an animation exists it plays forwards to show
 * and backwards to hide; otherwise the object is just switched on and off. The dialog is reused
 * for every question, so ShowDialog replaces its texts and listeners each time.
 */
#include "shell/toaster.h"

#include "platform/core/log.h"

void Toaster::Awake() {
  // A second toaster destroys its own object and returns before it subscribes to scene loads.
  if (!Instance.Claim(this)) {
    Objects::Destroy(gameObject());
    return;
  }
  if (isPersistant) Objects::DontDestroyOnLoad(gameObject());
  Ref<Toaster> self(this);
  sceneToken_ = SceneManager::sceneLoaded.Subscribe(
      [self](const Scene&) {
        // A question belongs to the scene that asked it, so a newly loaded scene hides it at once,
        // without the closing animation.
        if (Toaster* t = self.get(); t && t->dialog) t->dialog->SetActive(false);
      },
      Id());
}

void Toaster::OnDestroy() { SceneManager::sceneLoaded.Unsubscribe(sceneToken_); }

void Toaster::Start() {
  if (toastObj) toastTweenAnim = toastObj->GetComponent<ShowHideAnimation>();
  if (dialog) dialogTweenAnim = dialog->GetComponent<ShowHideAnimation>();
}

void Toaster::Show(ToastType type, const std::string& text, float stayDuration) {
  if (Toaster* t = Instance.get()) {
    t->ShowToast(type, text, stayDuration);
    return;
  }
  Debug::LogWarning("No toaster to show: " + text);
}

void Toaster::ShowToast(ToastType type, const std::string& text, float stayDuration) {
  if (toastIcon) {
    switch (type) {
      case ToastType::INFO: toastIcon->sprite = infoIcon; break;
      case ToastType::SUCCESS: toastIcon->sprite = successIcon; break;
      case ToastType::WARNING: toastIcon->sprite = warningIcon; break;
      case ToastType::ERROR: toastIcon->sprite = errorIcon; break;
      case ToastType::QUESTION: toastIcon->sprite = questionIcon; break;
      default: break;  // another value keeps the current icon
    }
  }
  if (toastText) toastText->text = text;
  StartCoroutine(ToastRoutine(stayDuration));
}

Routine Toaster::ToastRoutine(float stayDuration) {
  if (toastObj) {
    toastObj->SetActive(true);
    if (toastTweenAnim) toastTweenAnim->Restart();
  }
  // The stay time runs from the moment the toast is shown, so the opening animation is part of it.
  co_await WaitForSeconds(stayDuration);
  if (toastTweenAnim)
    toastTweenAnim->PlayBackwards();
  else if (toastObj)
    toastObj->SetActive(false);
}

Text* Toaster::LabelOf(Button* b) { return b ? b->GetComponentInChildren<Text>(true) : nullptr; }

void Toaster::ShowDialog(const std::string& title, const std::string& description, const std::string& positiveBtnText,
                         bool showNegativeBtn, const std::string& negativeBtnText, bool disableDialogOnPositiveBtn,
                         bool disableDialogOnNegativeBtn, std::function<void()> onPositiveBtnClick,
                         std::function<void()> onNegativeBtnClick) {
  if (dialogTitle) dialogTitle->text = title;
  if (dialogDescription) dialogDescription->text = description;
  if (Text* l = LabelOf(positiveButton.get())) l->text = positiveBtnText;
  if (Text* l = LabelOf(negativeButton.get())) l->text = negativeBtnText;
  // Without this, the callbacks of an earlier question would run again on the next click, for
  // example a purchase that had been cancelled.
  if (positiveButton) positiveButton->onClick.RemoveAllListeners();
  if (negativeButton) negativeButton->onClick.RemoveAllListeners();
  Ref<Toaster> self(this);
  if (positiveButton)
    positiveButton->onClick.AddListener([self, fn = std::move(onPositiveBtnClick), disableDialogOnPositiveBtn] {
      // The callback runs before the dialog closes, and self is tested after it because the
      // callback may have destroyed the toaster.
      if (fn) fn();
      if (disableDialogOnPositiveBtn && self) self->CloseDialog();
    });
  if (negativeButton) {
    if (showNegativeBtn) {
      negativeButton->gameObject()->SetActive(true);
      negativeButton->onClick.AddListener([self, fn = std::move(onNegativeBtnClick), disableDialogOnNegativeBtn] {
        if (fn) fn();
        if (disableDialogOnNegativeBtn && self) self->CloseDialog();
      });
    } else {
      negativeButton->gameObject()->SetActive(false);
    }
  }
  if (dialog) {
    dialog->SetActive(true);
    if (dialogTweenAnim) dialogTweenAnim->Restart();
  }
}

void Toaster::CloseDialog() {
  if (dialogTweenAnim)
    dialogTweenAnim->PlayBackwards();
  else if (dialog)
    dialog->SetActive(false);
}

bool Toaster::IsDialogShown() const {
  // Both conditions are needed: the scene-load listener switches the dialog off without telling
  // the animation, so the animation's own state is not enough.
  if (const ShowHideAnimation* anim = dialogTweenAnim.get())
    return anim->isShowing() && anim->gameObject()->activeSelf();
  return dialog && dialog->activeSelf();
}

// On-screen messages: a toast (icon and one line that goes away after a while) and a two-button
// dialog. One toaster serves the process; later copies remove themselves. A dialog asks about the
// scene it was opened in: a scene change takes it away, answering nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

enum class ToastType { INFO = 0, SUCCESS = 1, WARNING = 2, ERROR = 3, QUESTION = 4 };

class Toaster : public Behaviour {
 public:
  // The registered toaster; empty when none was made or it was destroyed with its scene.
  static inline SceneSingleton<Toaster> Instance;

  bool isPersistant = true;
  Ref<GameObject> toastObj;
  Ref<Image> toastIcon;
  Ref<Text> toastText;
  Sprite infoIcon, warningIcon, successIcon, errorIcon, questionIcon;
  Ref<GameObject> dialog;
  Ref<Text> dialogTitle, dialogDescription;
  Ref<Button> positiveButton, negativeButton;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdates() const override { return false; }

  void ShowToast(ToastType toastType, const std::string& text, float stayDuration);
  void ShowDialog(const std::string& title, const std::string& description, const std::string& positiveBtnText,
                  bool showNegativeBtn, const std::string& negativeBtnText, bool disableDialogOnPositiveBtn,
                  bool disableDialogOnNegativeBtn, std::function<void()> onPositiveBtnClick = {},
                  std::function<void()> onNegativeBtnClick = {});
  void CloseDialog();
  // True from ShowDialog until the dialog is closed (once its closing animation starts, it counts as closed).
  bool IsDialogShown() const;

  // Shows a toast through the registered toaster; with none, logs and skips it.
  static void Show(ToastType toastType, const std::string& text, float stayDuration);

 private:
  Routine ToastRoutine(float stayDuration);
  static Text* LabelOf(Button* b);
  Ref<ShowHideAnimation> toastTweenAnim, dialogTweenAnim;
  int sceneToken_ = 0;
};

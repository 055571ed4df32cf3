/*
 * Replaces the OK button's action; without a button, nothing happens.
 */
#include "fruit_drop/tutorial_panel.h"

void TutorialPanel::ObButtonFun(std::function<void()> fun) {
  Button* ok = OKBtn.get();
  if (!ok) return;
  ok->onClick.RemoveAllListeners();
  ok->onClick.AddListener(std::move(fun));
}

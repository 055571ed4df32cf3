// What the battle asks of the screens of its scene: the main menu (card prices, the first-play
// tutorial), the battle display and the game-over page, the merge reveal, the coin labels, the generic
// pop-up and the scene navigator.
//
// The battle's components call these through BattlePages::Instance and do nothing when no pages
// component is in the scene. This base class serves a scene whose menus are not there yet: it
// re-prices the unit cards itself, writes the balance into coinLabel, starts the fight as the battle
// display would, and only logs the reveal, the game-over page and the pop-up. The menus replace it
// with a subclass that forwards to them.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class UnitInfo;

class BattlePages : public Behaviour {
 public:
  // The first one created; a later one does not replace it while it lives.
  static inline Ref<BattlePages> Instance;

  Ref<Text> coinLabel;
  Ref<Text> levelLabel;

  void Awake() override;
  // Shows the level number on levelLabel.
  void Start() override;
  bool WantsUpdates() const override { return false; }

  // Main menu: recompute the price of every unit card (after a purchase).
  virtual void UpdateAllUnityPrice();
  // Main menu: the tutorial's next step, after the step's action was done (info: the card, or none).
  virtual void DoNextStep(UnitInfo* info);
  // The merge reveal of a new generation of the archer or the sword line.
  virtual void ShowMergeUI(const std::string& unitId, int generation);
  // The coin labels of the battle and of the purchase page.
  virtual void UpdateCurrency(int balance);
  // Shows the battle display, whose start begins the fight.
  virtual void ShowGamePlay();
  // Shows the game-over page (and the native-ad canvas when the page manager has one).
  virtual void ShowGameOver();
  // The generic pop-up with one button.
  virtual void OpenPopUp(const std::string& text, const std::string& button);
  // The navigator's scene load.
  virtual void LoadScene(int buildIndex, bool isToAnimate);
  // Tells the analytics service which screen is on.
  virtual void ReportScreen(const std::string& screenName);
};

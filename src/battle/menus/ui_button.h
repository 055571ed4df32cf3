// The operations the battle scene's buttons are bound to (one handler per page; every page binds the
// operations it offers).
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class UnitInfo;

class UIButton : public Behaviour {
 public:
  // The coins of the free gift; its notice says the same amount.
  static constexpr int FREE_GIFT_COINS = 50;
  static constexpr int REWARD_COINS = 50;
  // The setting with the address of the game's social-network page.
  static constexpr const char* SOCIAL_PAGE_SETTING = "SOCIAL_PAGE_URL";

  bool WantsUpdates() const override { return false; }

  void AddUnit(UnitInfo* unitInfo);
  void Achievements();
  void Back();
  void CloseSettingsButton();
  void DeactiveButton(GameObject* g);
  void DisableButton(Button* b);
  void Home();
  void Leaderboard();
  void Like();
  void More();
  void Rank();
  void Rate();
  void OpenFreeGiftPanel();
  void OpenCharacterGiftPanel();
  void PlayButtonSound();
  void NextLevel();
  // Starts the fight from the menu only: not during a fight, after it, or over the purchase page.
  void Play();
  // 1000, 5000 or 10000: the coin pack of that size (which the store does not sell); others nothing.
  void PurchaseCoin(int coins);
  void Purchase();
  void PurchasePopUp();
  void Share();
  void RemoveAd();
  void RestorePurchase();
  void Revive();
  void Replay();
  void Skip();
  void Settings();
  void ShowHome();
  void ToggleSound();
  // A rewarded video for 50 coins (the game-over page's video offer).
  void WatchAd();
  void GiveCoin();
  void FreeGift();
  void UnlockItem(bool isBall) {}
  void CardCollectionButton();
  void OpenCardBox(bool isThisArchar);
  void MergePannelGetItButton();

  static std::string CoinsNotice(int coins) { return std::to_string(coins) + " COINS!"; }
};

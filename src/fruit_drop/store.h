// The fruit-drop coin store page: coin bundles, power-up bundles and the 24-hour ad removal. There
// is no payment service here: each button's purchase succeeds and grants through the game data.
#pragma once

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class Store : public Behaviour {
 public:
  Ref<Text> coinsUi;  // may be absent

  void OnEnable() override { UpdateCoinsUi(); }
  bool WantsUpdates() const override { return false; }

  // Grants saturate at the ends of the 32-bit counters.
  void GiveCoins(int32_t coins);
  // The same grant as GiveCoins: the removal of ads is the menus' business.
  void GiveCoinsAndRemoveAds(int32_t coins) { GiveCoins(coins); }
  // Nothing: the store has no rewarded video of its own, nor an ad removal for good.
  void GiveCoinsRewardedVideo(int32_t) {}
  void RemoveAds() {}
  // Records the start of a 24-hour removal; the second splash ends it a day later.
  void RemoveAdsFor24Hrs();
  void BuySuperBundle();   // 10 of each power-up, 5000 coins
  void BuyValueBundle();   // 5 of each power-up, 500 coins
  void BuyDeluxeBundle();  // 10 of each power-up, 2000 coins
  void UpdateCoinsUi();

 private:
  void GrantBundle(const char* name, int32_t charges, int32_t coins);
};

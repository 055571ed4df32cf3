// The skin-pack page: each pack is locked (its button shows the price in coins) or unlocked (its
// button selects it). The selected pack's index picks the board's fruit templates, so the packs
// are listed in the order of the board's skins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

struct SkinPack {
  std::string name;
  Ref<GameObject> btn;  // first child: the unlocked face; second child: the locked face with the price
  int32_t skinPackId = 0;
  bool isLocked = false;
  int32_t coinPrice = 0;
};

class SkinsShop : public Behaviour {
 public:
  static constexpr const char* NO_COINS_TEXT = "You don't have enough coins yet!";
  // The unlocked face's caption: the pack the board uses, or one to select.
  static constexpr const char* IN_USE_TEXT = "In use";
  static constexpr const char* USE_TEXT = "Use";

  Ref<GameObject> store;  // the coin store page, opened when coins are short
  std::vector<SkinPack> skinPacks;
  // The unlocked face's colour: the pack in use stands out from those the player may pick.
  Color useFace = Color::White(), inUseFace = Color::White();

  void Start() override;
  bool WantsUpdates() const override { return false; }

  // Saved pack data of the same length as skinPacks wins over the scene's locks and ids; any other
  // saved data is replaced by the scene's.
  void SetSkinGameData();
  void LoadSkinPacksData();
  void SaveSkinPacksData();
  // Each pack's face: the price of a locked one; "In use" on the selected one, "Use" on the others.
  void UpdateUi();
  // Stores the index as the selected skin and shows it in use; the lock is the unlocked face's business.
  void SelectSkinPack(int32_t i);
  // Pays the pack's price and unlocks it; without the coins, a toast and the coin store.
  void UnlockSkin(int32_t index);
  // The page's purchases (there is no payment service: each succeeds), on disk before they return.
  // Every pack unlocked; none selected.
  void UnlockAllSkins();
  // Grants saturate at the end of the 32-bit counter.
  void GiveCoins(int32_t coins);
  // The same grant as GiveCoins: the removal of ads is the menus' business.
  void GiveCoinsAndRemoveAds(int32_t coins) { GiveCoins(coins); }
  // Nothing: the page has no ad removal of its own.
  void RemoveAds() {}
};

// A unit card of the main menu: one per owned unit kind. It shows the current price; pressing it buys
// a unit of generation 0 (PlayerController::PurchaseThisUnit). From level 3 on, a card whose price the
// coins do not cover offers the unit for a rewarded video instead.
//
// Price: m × step, with m the kind's purchase counter minus 1 (at least 1) and step the price step of
// the level number. Faces: levels 1 and 2 only switch the button off while the coins do not suffice;
// from level 3 the card shows the coin face and the price, or the video face and "FREE".
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class GridView;

class UnitInfo : public Behaviour {
 public:
  std::string unitID;
  int32_t price = 0;
  Ref<Text> priceText;
  Ref<Image> buttonBg;
  Ref<Image> typeLogo;
  Ref<Button> itemButton;
  Sprite buySprite, adsSprite;
  Sprite adIcon, coinIcon;

  static constexpr int FREE_FROM_LEVEL = 3;
  static constexpr int REWARDED_PLACEMENT_INDEX = 0;

  void Start() override { InitializeUnit(); }
  bool WantsUpdates() const override { return false; }

  // Shows the card and prices it when the kind is owned, hides it otherwise.
  void InitializeUnit();
  void UpdatePrice();
  // Entry min(level number, 20) of the base price chart; -1 when there is none.
  int32_t GetBasePrice() const;
  // Shows a rewarded video; once it is earned, one unit of the kind is granted on gridV.
  void GetUnitFree(GridView* gridV);
  void CheckForTutorial();

  // A price as the card shows it: above 10000 the whole thousands and "K".
  static std::string ShortPrice(int32_t price);

 private:
  static void GrantRewardedUnit(const std::string& unitId, const Ref<GridView>& cell);
};

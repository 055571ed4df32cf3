// The fruit-drop screen's manager: the play controls and panels, the labels of coins and power-up
// charges, and the power-up buttons paid with a charge or a rewarded video (the coin buttons belong
// to the board, which arms every power-up). It shows and hides its panels as the board tells it of
// each power-up's stages. Other components of the screen reach the panels through it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/scene_singleton.h"
#include "fruit_drop/merge_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class TutorialPanel;

class UIMangerFM : public Behaviour {
 public:
  static inline SceneSingleton<UIMangerFM> instance;
  static constexpr const char* DESTROY_INSTRUCTION = "Select item to destroy";
  static constexpr const char* GROUP_INSTRUCTION = "Remove smaller item group";
  static constexpr const char* UPGRADE_INSTRUCTION = "Select item to Upgrade";

  // Scene settings.
  Ref<GameObject> gamePlayPanel;                                // power-up buttons and the other play controls
  Ref<GameObject> spawnInGroupPanel;                            // the bulk-spawn offer
  Ref<GameObject> removePanel, removeSmallPanel, upgradePanel;  // refill panels: coins, video, close
  Ref<GameObject> miniShopPanel;
  Ref<GameObject> cloudObject;
  Ref<TutorialPanel> tutorialPanel;
  Ref<GameObject> instructionImg;  // its child label shows the instruction
  Sprite removeSprite, groupSprite, upgradeSprite;
  Ref<Text> removeCountTxt, removeSmallItemCountTxt, upgradeCountTxt;
  std::vector<Ref<Text>> coinsTxt;

  // Power-up buttons: a charge when there is one, the first time after a tutorial; the refill panel
  // when there is none.
  void RemoveFruit();
  void RemoveSmallerFruit();
  void UpdateFruit();
  // Video buttons of the refill panels: the power-up is armed when the video's reward is earned.
  void RemoveFruitAdBtn();
  void RemoveSmallerAdBtn();
  void UpdateFruitAdBtn();
  void CloseRemoveFruitPanel();
  void CloseRemoveSmallFruitPanel();
  void CloseUpgradeFruitPanel();
  void ShowHideMiniShop(bool show);
  void UpdateAvailableCoins();

  // What the board shows and hides around a power-up.
  static const char* Instruction(Operation op);
  void ShowInstruction(Operation op);
  void HideInstruction();
  void SetCloudShown(bool shown);
  void SetGamePlayPanelShown(bool shown);
  void SetRefillPanelShown(Operation op, bool shown);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void UseCharge(Operation op);
  void UseVideo(Operation op);
  void OnPowerUp(const PowerUpEvent& e);
  static void Show(const Ref<GameObject>& panel, bool shown);

  // A count as its label shows it, written out again only when the count changes (the labels are
  // set every frame).
  struct CountLabel {
    bool valid = false;
    int32_t value = 0;
    std::string text;
    template <class Format>
    const std::string& Of(int32_t v, Format format) {
      if (!valid || v != value) {
        text = format(v);
        value = v;
        valid = true;
      }
      return text;
    }
  };
  CountLabel coinsLabel_, removeLabel_, removeSmallLabel_, upgradeLabel_;
};

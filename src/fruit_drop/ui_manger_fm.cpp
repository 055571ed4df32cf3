/*
 * Connects the power-up buttons, the board and the panels of the play screen. A button goes
 * through UseCharge or UseVideo, which at most ask the board to arm the power-up; the board then
 * reports each stage to OnPowerUp, where the cloud, panels and instruction are switched. Counts
 * take another path: Update reads them from the game data every frame and passes them through
 * small caches to the labels.
 */
#include "fruit_drop/ui_manger_fm.h"

#include "fruit_drop/power_up.h"
#include "fruit_drop/tutorial_panel.h"
#include "shell/game_data_manager.h"
#include "toolkit/feedback/coin_counter.h"
#include "toolkit/feedback/panel_transition.h"

namespace {
GameData& Data() { return GameDataManager::Instance().gameData; }
// Zero or less shows as "+", so 0 gives "+" and 3 gives "3".
std::string CountText(int32_t n) { return n <= 0 ? "+" : std::to_string(n); }
void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}
}  // namespace

void UIMangerFM::Awake() { instance.Register(this); }

// The board must be registered by the time this runs: without it nothing is subscribed, and the
// panels follow no power-up stages.
void UIMangerFM::Start() {
  if (MergeManager* board = MergeManager::Instance.get())
    board->powerUpEvents.Subscribe([this](const PowerUpEvent& e) { OnPowerUp(e); }, Id());
}

void UIMangerFM::Update() {
  const GameData& gd = Data();
  UpdateAvailableCoins();
  SetText(removeCountTxt, removeLabel_.Of(gd.destroyFruit, CountText));
  SetText(removeSmallItemCountTxt, removeSmallLabel_.Of(gd.destroySmallFruit, CountText));
  SetText(upgradeCountTxt, upgradeLabel_.Of(gd.upgradeFruit, CountText));
}

void UIMangerFM::UpdateAvailableCoins() {
  const int32_t coins = Data().coins;
  // Runs every frame, so an unchanged balance stops here and the counters are not started again.
  // The valid flag lets the first call through even when the balance is 0, the cache's initial
  // value.
  if (coinsLabel_.valid && coinsLabel_.value == coins) return;
  // Called to record the balance for the test above; the text it returns is not needed, as
  // CoinCounter takes the number.
  coinsLabel_.Of(coins, [](int32_t n) { return std::to_string(n); });
  // A counter on the label counts earnings up as they fly in.
  for (const Ref<Text>& label : coinsTxt) CoinCounter::Show(label.get(), coins);
}

void UIMangerFM::RemoveFruit() { UseCharge(Operation::Destroy); }
void UIMangerFM::RemoveSmallerFruit() { UseCharge(Operation::DestroyGroup); }
void UIMangerFM::UpdateFruit() { UseCharge(Operation::Upgrade); }
void UIMangerFM::RemoveFruitAdBtn() { UseVideo(Operation::Destroy); }
void UIMangerFM::RemoveSmallerAdBtn() { UseVideo(Operation::DestroyGroup); }
void UIMangerFM::UpdateFruitAdBtn() { UseVideo(Operation::Upgrade); }
void UIMangerFM::CloseRemoveFruitPanel() { SetRefillPanelShown(Operation::Destroy, false); }
void UIMangerFM::CloseRemoveSmallFruitPanel() { SetRefillPanelShown(Operation::DestroyGroup, false); }
void UIMangerFM::CloseUpgradeFruitPanel() { SetRefillPanelShown(Operation::Upgrade, false); }
void UIMangerFM::ShowHideMiniShop(bool show) { Show(miniShopPanel, show); }

void UIMangerFM::UseCharge(Operation op) {
  MergeManager* board = MergeManager::Instance.get();
  if (!board) return;
  GameData& gd = Data();
  const std::string noTarget = board->WhyNoTarget(op);
  // Remove-one alone keeps its charge quietly until a fruit besides the held one is in play.
  if (PowerUp::Charges(gd, op) <= 0 || (!noTarget.empty() && op != Operation::Destroy)) {
    // Opens without charges, and also with charges when the group removal or the upgrade has no
    // target: 2 upgrade charges with nothing to upgrade still lead here.
    SetRefillPanelShown(op, true);
    return;
  }
  if (!noTarget.empty()) return;
  TutorialPanel* tutorial = tutorialPanel.get();
  // Without a tutorial panel the power-up is armed directly, so a missing panel does not block the
  // charge. The flag is only read here, so opening the tutorial does not count as having done it.
  if (PowerUp::TutorialDone(gd, op) || !tutorial) {
    board->Arm(op, PowerUpPayment::Charge());
    return;
  }
  SetText(tutorial->tutorialPanelInstruction, Instruction(op));
  if (Image* picture = tutorial->tutorialPanelImage.get())
    picture->sprite = op == Operation::Destroy ? removeSprite : op == Operation::Upgrade ? upgradeSprite : groupSprite;
  // OK may be pressed long after this call, so the action holds a Ref and looks the board up again
  // instead of keeping a raw pointer. Until then nothing is armed.
  tutorial->ObButtonFun([board = Ref<MergeManager>(board), op] {
    if (MergeManager* b = board.get()) b->Arm(op, PowerUpPayment::Charge());
  });
  tutorial->gameObject()->SetActive(true);
}

void UIMangerFM::UseVideo(Operation op) {
  if (MergeManager* board = MergeManager::Instance.get()) board->Arm(op, PowerUpPayment::Video());
}

void UIMangerFM::OnPowerUp(const PowerUpEvent& e) {
  using Stage = PowerUpEvent::Stage;
  using Kind = PowerUpPayment::Kind;
  switch (e.stage) {
    case Stage::Refused: ShowHideMiniShop(true); break;
    case Stage::Armed:
      // The coin path keeps the cloud; a charge comes through the tutorial panel, the other two
      // through the refill panel; a video shows no instruction.
      if (e.payment.kind != Kind::Coins) SetCloudShown(false);
      // Destroy paid with a charge hides the cloud, closes the tutorial and shows the banner;
      // DestroyGroup paid with a video hides the cloud, closes its refill panel and shows no
      // banner.
      if (e.payment.kind == Kind::Charge) {
        if (TutorialPanel* tutorial = tutorialPanel.get()) tutorial->gameObject()->SetActive(false);
      } else {
        SetRefillPanelShown(e.op, false);
      }
      if (e.payment.kind != Kind::Video && e.op != Operation::DestroyGroup) ShowInstruction(e.op);
      break;
    case Stage::Aiming: SetGamePlayPanelShown(false); break;
    case Stage::Acted: HideInstruction(); break;
    case Stage::Ended:
      // Both are shown again whichever of them was hidden; for one still showing, Show does
      // nothing.
      SetGamePlayPanelShown(true);
      SetCloudShown(true);
      break;
  }
}

const char* UIMangerFM::Instruction(Operation op) {
  switch (op) {
    case Operation::Destroy: return DESTROY_INSTRUCTION;
    case Operation::Upgrade: return UPGRADE_INSTRUCTION;
    case Operation::DestroyGroup: return GROUP_INSTRUCTION;
    case Operation::Cenceled: break;
  }
  return "";
}

void UIMangerFM::ShowInstruction(Operation op) {
  GameObject* banner = instructionImg.get();
  if (!banner) return;
  // The text is set before the banner appears, so the previous power-up's instruction is not seen.
  if (Text* label = banner->GetComponentInChildren<Text>(true)) label->text = Instruction(op);
  banner->SetActive(true);
}

void UIMangerFM::HideInstruction() { Show(instructionImg, false); }
void UIMangerFM::SetCloudShown(bool shown) { Show(cloudObject, shown); }
void UIMangerFM::SetGamePlayPanelShown(bool shown) { Show(gamePlayPanel, shown); }

void UIMangerFM::SetRefillPanelShown(Operation op, bool shown) {
  switch (op) {
    case Operation::Destroy: Show(removePanel, shown); break;
    case Operation::DestroyGroup: Show(removeSmallPanel, shown); break;
    case Operation::Upgrade: Show(upgradePanel, shown); break;
    case Operation::Cenceled: break;
  }
}

void UIMangerFM::Show(const Ref<GameObject>& panel, bool shown) {
  // Acts only when the state differs, so a repeated request does not start the transition again. A
  // panel that is absent is ignored.
  if (GameObject* p = panel.get(); p && PanelTransition::IsShown(*p) != shown) PanelTransition::SetShown(p, shown);
}

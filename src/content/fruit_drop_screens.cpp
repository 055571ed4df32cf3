// Layout (canvas pixels of the 1080 x 1920 portrait screen, origin bottom left): the power-up row
// lies below the box's floor (py 20 to 140), the coin label beside the score; every panel and page
// covers the whole screen and blocks what lies under it.
#include "content/fruit_drop_screens.h"

#include "ad_mediation/fennock_ads.h"
#include "content/ui_factory.h"
#include "fruit_drop/merge_manager.h"
#include "fruit_drop/skins_shop.h"
#include "fruit_drop/store.h"
#include "fruit_drop/tutorial_panel.h"
#include "fruit_drop/ui_manger_fm.h"
#include "platform/render/rendering.h"

namespace content {
namespace {
constexpr Rect kFull{0, 0, 1080, 1920};
// The rows of a panel's buttons, from the top.
constexpr float kRowTop = 1300, kRowStep = 190;
Rect Row(int i) { return {190, kRowTop - kRowStep * static_cast<float>(i), 700, 160}; }

// A hidden full-screen panel with its picture and title.
GameObject* MakePanel(const std::string& name, Transform* parent, const std::string& title) {
  GameObject* panel = MakeWidget(name, parent, kFull, true);
  // A dark ground, so that the white labels and titles read on it.
  MakeImage("Background", &panel->transform(), kFull, "panel_background")->color = Color(0.2f, 0.24f, 0.42f, 1);
  MakeLabel("Title", &panel->transform(), {140, 1560, 800, 140}, title)->fontSize = 72;
  return panel;
}

Text* PowerUpButton(const std::string& name, Transform* parent, float x, const std::string& label,
                    std::function<void()> onClick) {
  // The row sits between the box's floor and the banner along the bottom of the screen.
  const Rect r{x, 160, 190, 110};
  Button* b = MakeButton(name, parent, r, label, std::move(onClick));
  // The charges left, in a badge on the button's top right corner, clear of its label.
  const Rect badge{x + 160, 250, 52, 52};
  MakeImage("Badge", &b->transform(), badge, "bar_badge")->color = Color(0.86f, 0.2f, 0.18f, 1);
  Text* count = MakeLabel("Count", &b->transform(), badge, "1");
  count->fontSize = 34;
  count->color = Color::White();
  return count;
}

GameObject* BuildRefillPanel(const std::string& name, Transform* canvas, const std::string& title, int price,
                             std::function<void()> coins, std::function<void()> video, std::function<void()> close) {
  GameObject* panel = MakePanel(name, canvas, title);
  MakeButton("Coins", &panel->transform(), Row(0), "Use for " + std::to_string(price) + " coins", std::move(coins));
  MakeButton("Video", &panel->transform(), Row(1), "Watch a video", std::move(video));
  MakeButton("Close", &panel->transform(), Row(2), "Close", std::move(close));
  panel->SetActive(false);
  return panel;
}

void CoinBundleButtons(Transform* panel, Store& store, const FruitShopData& shop, int firstRow) {
  int row = firstRow;
  for (int coins : shop.coinBundles)
    MakeButton("Coins" + std::to_string(coins), panel, Row(row++), "+" + std::to_string(coins) + " coins",
               Call(&store, &Store::GiveCoins, coins));
}

void BuildTutorialPanel(Transform* canvas, UIMangerFM& ui) {
  GameObject* panel = MakePanel("TutorialPanel", canvas, "How to use it");
  auto* tutorial = panel->AddComponent<TutorialPanel>();
  tutorial->tutorialPanelInstruction = MakeLabel("Instruction", &panel->transform(), {140, 1340, 800, 140}, "");
  tutorial->tutorialPanelImage = MakeImage("Picture", &panel->transform(), {340, 860, 400, 400}, "");
  tutorial->OKBtn = MakeButton("OK", &panel->transform(), {290, 560, 500, 160}, "OK", {});
  panel->SetActive(false);
  ui.tutorialPanel = tutorial;
}

SkinsShop* BuildSkinsShop(Transform* canvas, const std::vector<FruitSkinData>& skins, const FruitShopData& offers) {
  GameObject* page = MakePanel("SkinsShop", canvas, "Skins");
  auto* shop = page->AddComponent<SkinsShop>();
  for (size_t i = 0; i < skins.size(); ++i) {
    const float y = 1350 - 230 * static_cast<float>(i);
    const int index = static_cast<int>(i);
    GameObject* btn = MakeWidget("Pack" + std::to_string(i), &page->transform(), {140, y, 800, 200});
    MakeButton("Unlocked", &btn->transform(), {560, y + 20, 360, 160}, "Use", Call(shop, &SkinsShop::SelectSkinPack, index));
    MakeButton("Locked", &btn->transform(), {560, y + 20, 360, 160}, std::to_string(skins[i].coinPrice),
               Call(shop, &SkinsShop::UnlockSkin, index));
    MakeLabel("Name", &btn->transform(), {160, y + 110, 380, 80}, skins[i].name);
    // A glimpse of the pack: four of its fruits, small to large.
    float x = 170;
    for (size_t k : {0u, 3u, 6u, 9u}) {
      if (k >= skins[i].fruits.size()) break;
      const FruitKindData& kind = skins[i].fruits[k];
      const float side = 48.0f + 7.0f * static_cast<float>(k);
      MakeImage("Fruit" + std::to_string(k + 1), &btn->transform(), {x, y + 20, side, side}, "")->sprite =
          Sprite{kind.sprite, {side, side}, kind.color};
      x += side + 12;
    }
    shop->skinPacks.push_back({skins[i].name, btn, skins[i].skinPackId, skins[i].isLocked, skins[i].coinPrice});
  }
  // The page's own purchases, below the packs: every pack at once, and coins for a pack too dear.
  MakeButton("UnlockAll", &page->transform(), {140, 430, 390, 140}, "Unlock all",
             Call(shop, &SkinsShop::UnlockAllSkins));
  if (!offers.coinBundles.empty()) {
    const int coins = offers.coinBundles.front();
    MakeButton("Coins" + std::to_string(coins), &page->transform(), {550, 430, 390, 140}, "+" + std::to_string(coins) + " coins",
               Call(shop, &SkinsShop::GiveCoins, coins));
  }
  MakeButton("Close", &page->transform(), {190, 200, 700, 140}, "Close", SetShown(page, false));
  page->SetActive(false);
  return shop;
}

Store* BuildStore(Transform* canvas, const FruitShopData& shop) {
  GameObject* page = MakePanel("Store", canvas, "Store");
  auto* store = page->AddComponent<Store>();
  MakeImage("CoinIcon", &page->transform(), {390, 1455, 70, 70}, "icon_coin");
  store->coinsUi = MakeLabel("Coins", &page->transform(), {460, 1450, 240, 80}, "0");
  store->coinsUi->fontSize = 48;
  CoinBundleButtons(&page->transform(), *store, shop, 0);
  const int next = static_cast<int>(shop.coinBundles.size());
  MakeButton("ValueBundle", &page->transform(), Row(next), "5 of each power-up, 500 coins",
             Call(store, &Store::BuyValueBundle));
  MakeButton("DeluxeBundle", &page->transform(), Row(next + 1), "10 of each power-up, 2000 coins",
             Call(store, &Store::BuyDeluxeBundle));
  MakeButton("SuperBundle", &page->transform(), Row(next + 2), "10 of each power-up, 5000 coins",
             Call(store, &Store::BuySuperBundle));
  // The offer records the day in the game data and switches the ads off until the splash ends it.
  MakeButton("RemoveAds24Hrs", &page->transform(), Row(next + 3), "No ads for 24 hours",
             [record = Call(store, &Store::RemoveAdsFor24Hrs)] {
               record();
               if (FennockStudio::FennockAds* ads = FennockStudio::FennockAds::Instance())
                 ads->HideAllAds(FennockStudio::FennockAds::AdRemoval::For24Hrs);
             });
  // Its rows reach down to the power-up row, so the page closes from its top corner.
  MakeButton("Close", &page->transform(), {860, 1700, 200, 110}, "Close", SetShown(page, false));
  page->SetActive(false);
  return store;
}

void FillMiniShop(GameObject* mini, UIMangerFM& ui, Store& store, const FruitShopData& shop) {
  CoinBundleButtons(&mini->transform(), store, shop, 0);
  const int next = static_cast<int>(shop.coinBundles.size());
  MakeButton("Store", &mini->transform(), Row(next), "More in the store", SetShown(store.gameObject(), true));
  MakeButton("Close", &mini->transform(), Row(next + 1), "Close", Call(&ui, &UIMangerFM::ShowHideMiniShop, false));
  mini->SetActive(false);
  ui.miniShopPanel = mini;
}
}  // namespace

void BuildPlayControls(Transform* canvas, UIMangerFM& ui) {
  GameObject* panel = MakeWidget("GamePlayPanel", canvas, kFull);
  // Dark on the board's light ground, as the score above them.
  Text* caption = MakeLabel("CoinsCaption", &panel->transform(), {40, 1730, 160, 70}, "Coins");
  Text* coins = MakeLabel("Coins", &panel->transform(), {200, 1730, 200, 70}, "0");
  for (Text* label : {caption, coins}) {
    label->color = Palette::INK;
    label->fontSize = 44;
  }
  ui.coinsTxt.push_back(coins);
  ui.removeCountTxt = PowerUpButton("RemoveFruit", &panel->transform(), 30, "Bomb", Call(&ui, &UIMangerFM::RemoveFruit));
  ui.removeSmallItemCountTxt = PowerUpButton("RemoveSmallerFruit", &panel->transform(), 235, "Small ones",
                                             Call(&ui, &UIMangerFM::RemoveSmallerFruit));
  ui.upgradeCountTxt = PowerUpButton("UpdateFruit", &panel->transform(), 440, "Upgrade", Call(&ui, &UIMangerFM::UpdateFruit));
  ui.gamePlayPanel = panel;
  GameObject* banner = MakeImage("InstructionImg", canvas, {140, 1480, 800, 110}, "instruction_banner")->gameObject();
  MakeLabel("Text", &banner->transform(), {140, 1480, 800, 110}, "");
  banner->SetActive(false);
  ui.instructionImg = banner;
  ui.removeSprite = Sprite{"tutorial_remove", {400, 400}};
  ui.groupSprite = Sprite{"tutorial_group", {400, 400}};
  ui.upgradeSprite = Sprite{"tutorial_upgrade", {400, 400}};
}

void BuildFruitDropPages(Transform* canvas, UIMangerFM& ui, MergeManager& board, const FruitShopData& shop,
                         const std::vector<FruitSkinData>& skins) {
  ui.removePanel = BuildRefillPanel("RemovePanel", canvas, "Bomb a fruit", shop.destroyPrice,
                                    Call(&board, &MergeManager::DestroySpecific, shop.destroyPrice),
                                    Call(&ui, &UIMangerFM::RemoveFruitAdBtn), Call(&ui, &UIMangerFM::CloseRemoveFruitPanel));
  ui.removeSmallPanel = BuildRefillPanel("RemoveSmallPanel", canvas, "Clear the small fruits", shop.destroyGroupPrice,
                                         Call(&board, &MergeManager::DestroySmallSpecific, shop.destroyGroupPrice),
                                         Call(&ui, &UIMangerFM::RemoveSmallerAdBtn),
                                         Call(&ui, &UIMangerFM::CloseRemoveSmallFruitPanel));
  ui.upgradePanel = BuildRefillPanel("UpgradePanel", canvas, "Upgrade a fruit", shop.upgradePrice,
                                     Call(&board, &MergeManager::UpgradeSpecific, shop.upgradePrice),
                                     Call(&ui, &UIMangerFM::UpdateFruitAdBtn), Call(&ui, &UIMangerFM::CloseUpgradeFruitPanel));
  BuildTutorialPanel(canvas, ui);

  // Made in the order they stack: the store opens over the mini shop and the skin shop.
  GameObject* mini = MakePanel("MiniShop", canvas, "Get more coins");
  SkinsShop* skinsShop = BuildSkinsShop(canvas, skins, shop);
  Store* store = BuildStore(canvas, shop);
  skinsShop->store = store->gameObject();
  FillMiniShop(mini, ui, *store, shop);

  Transform* controls = &ui.gamePlayPanel->transform();
  MakeButton("Skins", controls, {650, 160, 190, 110}, "Skins", SetShown(skinsShop->gameObject(), true));
  MakeButton("Store", controls, {860, 160, 190, 110}, "Store", SetShown(store->gameObject(), true));
}

Template MakeBombTemplate() {
  return Template("Bomb", [](GameObject& root) {
    auto* sprite = root.AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite{"bomb", {40, 40}};
    sprite->color = Color{0.15f, 0.15f, 0.18f, 1.0f};
    sprite->sortingOrder = 4;
  });
}

}  // namespace content

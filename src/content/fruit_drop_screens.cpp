// Layout (canvas pixels of the 1080 x 1920 portrait screen, origin bottom left): the power-up row lies
// below the box's floor (py 160 to 270), and an armed power-up's prompt takes its place; the coin
// balance sits in the score row; every panel and page covers the whole screen and blocks what lies
// under it.
#include "content/fruit_drop_screens.h"

#include <algorithm>

#include "ad_mediation/fennock_ads.h"
#include "content/ui_factory.h"
#include "fruit_drop/merge_manager.h"
#include "fruit_drop/skins_shop.h"
#include "fruit_drop/store.h"
#include "fruit_drop/tutorial_panel.h"
#include "fruit_drop/ui_manger_fm.h"
#include "platform/render/rendering.h"
#include "shell/purchase_confirmation.h"
#include "toolkit/feedback/coin_counter.h"

namespace content {
namespace {
constexpr Rect kFull{0, 0, 1080, 1920};
constexpr Color PROMPT_GROUND{1.0f, 0.84f, 0.36f};  // amber, unlike the ad strip under it
// The rows of a panel's buttons, from the top.
constexpr float kRowTop = 1300, kRowStep = 190;
Rect Row(int i) { return {90, kRowTop - kRowStep * static_cast<float>(i), 900, 160}; }
constexpr float kTagWidth = 190;  // a price tag at the right end of a row

// A hidden full-screen panel with its picture and title.
GameObject* MakePanel(const std::string& name, Transform* parent, const std::string& title) {
  GameObject* panel = WithTransition(MakeWidget(name, parent, kFull, true));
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

// A button that sells for money: what it gives, its price on a tag at the right end, and the purchase
// confirmation before anything is given.
Button* PricedButton(const std::string& name, Transform* parent, Rect r, const std::string& gives,
                     const std::string& product, const std::string& price, std::function<void()> buy) {
  Button* b = MakeButton(name, parent, r, gives, PurchaseConfirmation::Asking(product, price, std::move(buy)));
  const float tagWidth = std::min(kTagWidth, r.w * 0.32f);
  // The label keeps the part left of the tag, on one line where the button is narrow.
  Text* caption = b->GetComponentInChildren<Text>();
  if (r.w < 600) caption->fontSize = 40;
  auto* label = caption->GetComponent<RectTransform>();
  label->SetSizeDelta({r.w - tagWidth - 50, r.h});
  label->SetAnchoredPosition({(r.w - tagWidth - 50) * 0.5f + 20, r.h * 0.5f});
  const Rect tag{r.x + r.w - tagWidth - 20, r.y + 30, tagWidth, r.h - 60};
  MakeImage("PriceTag", &b->transform(), tag, "bar_price")->color = Color::White();
  Text* cost = MakeLabel("Price", &b->transform(), tag, price);
  cost->color = Palette::INK;
  cost->fontSize = 46;
  return b;
}

void CoinBundleButtons(Transform* panel, Store& store, const FruitShopData& shop, int firstRow) {
  int row = firstRow;
  for (const FruitShopData::CoinBundle& bundle : shop.coinBundles) {
    const std::string coins = std::to_string(bundle.coins);
    PricedButton("Coins" + coins, panel, Row(row++), "+" + coins + " coins", coins + " coins", bundle.price,
                 Call(&store, &Store::GiveCoins, bundle.coins));
  }
}

// A page's coin balance: an icon and the figure beside it, kept up to date with the screen's others.
Text* BalanceLabel(Transform* page, UIMangerFM* ui) {
  Image* icon = MakeImage("CoinIcon", page, {390, 1478, 70, 70}, "icon_coin");
  Text* balance = MakeLabel("Coins", page, {470, 1473, 240, 80}, "0");
  balance->fontSize = 48;
  balance->alignment = TextAnchor::MiddleLeft;
  balance->gameObject()->AddComponent<CoinCounter>()->target = icon->rectTransform();  // earnings fly in
  if (ui) ui->coinsTxt.push_back(balance);
  return balance;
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

SkinsShop* BuildSkinsShop(Transform* canvas, UIMangerFM& ui, const std::vector<FruitSkinData>& skins,
                          const FruitShopData& offers) {
  GameObject* page = MakePanel("SkinsShop", canvas, "Skins");
  auto* shop = page->AddComponent<SkinsShop>();
  shop->useFace = Palette::BUTTON;
  shop->inUseFace = Palette::GO;
  BalanceLabel(&page->transform(), &ui);
  for (size_t i = 0; i < skins.size(); ++i) {
    const float y = 1250 - 215 * static_cast<float>(i);
    const int index = static_cast<int>(i);
    GameObject* btn = MakeWidget("Pack" + std::to_string(i), &page->transform(), {140, y, 800, 200});
    MakeButton("Unlocked", &btn->transform(), {560, y + 20, 360, 160}, SkinsShop::USE_TEXT,
               Call(shop, &SkinsShop::SelectSkinPack, index));
    Button* locked = MakeButton("Locked", &btn->transform(), {560, y + 20, 360, 160},
                                std::to_string(skins[i].coinPrice), Call(shop, &SkinsShop::UnlockSkin, index));
    Face(locked, Palette::WARM);
    MakeImage("CoinIcon", &locked->transform(), {590, y + 70, 60, 60}, "icon_coin");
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
  PricedButton("UnlockAll", &page->transform(), {60, 430, 470, 140}, "Unlock all", "Every skin pack",
               offers.unlockAllSkinsPrice, Call(shop, &SkinsShop::UnlockAllSkins));
  if (!offers.coinBundles.empty()) {
    const FruitShopData::CoinBundle& bundle = offers.coinBundles.front();
    const std::string coins = std::to_string(bundle.coins);
    PricedButton("Coins" + coins, &page->transform(), {550, 430, 470, 140}, "+" + coins + " coins", coins + " coins",
                 bundle.price, Call(shop, &SkinsShop::GiveCoins, bundle.coins));
  }
  MakeButton("Close", &page->transform(), {190, 200, 700, 140}, "Close", SetShown(page, false));
  page->SetActive(false);
  return shop;
}

Store* BuildStore(Transform* canvas, const FruitShopData& shop) {
  GameObject* page = MakePanel("Store", canvas, "Store");
  auto* store = page->AddComponent<Store>();
  store->coinsUi = BalanceLabel(&page->transform(), nullptr);
  CoinBundleButtons(&page->transform(), *store, shop, 0);
  const int next = static_cast<int>(shop.coinBundles.size());
  PricedButton("ValueBundle", &page->transform(), Row(next), "5 of each power-up\n+500 coins", "The value bundle",
               shop.valueBundlePrice, Call(store, &Store::BuyValueBundle));
  PricedButton("DeluxeBundle", &page->transform(), Row(next + 1), "10 of each power-up\n+2000 coins",
               "The deluxe bundle", shop.deluxeBundlePrice, Call(store, &Store::BuyDeluxeBundle));
  PricedButton("SuperBundle", &page->transform(), Row(next + 2), "10 of each power-up\n+5000 coins", "The super bundle",
               shop.superBundlePrice, Call(store, &Store::BuySuperBundle));
  // The offer records the day in the game data and switches the ads off until the splash ends it.
  PricedButton("RemoveAds24Hrs", &page->transform(), Row(next + 3), "No ads for 24 hours", "A day without ads",
               shop.removeAds24HrsPrice, [record = Call(store, &Store::RemoveAdsFor24Hrs)] {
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
  // In the score row, dark on its light ground as the score beside it.
  MakeImage("CoinIcon", &panel->transform(), {636, 1826, 60, 60}, "icon_coin");
  Text* coins = MakeLabel("Coins", &panel->transform(), {702, 1806, 160, 100}, "0");
  coins->color = Palette::INK;
  coins->fontSize = 48;
  coins->alignment = TextAnchor::MiddleLeft;
  ui.coinsTxt.push_back(coins);
  coins->gameObject()->AddComponent<CoinCounter>();
  ui.removeCountTxt =
      PowerUpButton("RemoveFruit", &panel->transform(), 30, "Bomb", Call(&ui, &UIMangerFM::RemoveFruit));
  ui.removeSmallItemCountTxt = PowerUpButton("RemoveSmallerFruit", &panel->transform(), 235, "Small ones",
                                             Call(&ui, &UIMangerFM::RemoveSmallerFruit));
  ui.upgradeCountTxt =
      PowerUpButton("UpdateFruit", &panel->transform(), 440, "Upgrade", Call(&ui, &UIMangerFM::UpdateFruit));
  ui.gamePlayPanel = panel;
  // Where the power-up row was: the row hides while a tap power-up waits for its fruit. Dark text on a
  // light ground of its own, whatever lies around it.
  Image* prompt = MakeImage("InstructionImg", canvas, {40, 150, 1000, 120}, "instruction_banner");
  prompt->color = PROMPT_GROUND;
  Text* instruction = MakeLabel("Text", &prompt->transform(), {40, 150, 1000, 120}, "");
  instruction->fontSize = 50;
  instruction->color = Palette::INK;
  GameObject* banner = prompt->gameObject();
  banner->SetActive(false);
  ui.instructionImg = banner;
  ui.removeSprite = Sprite{"tutorial_remove", {400, 400}};
  ui.groupSprite = Sprite{"tutorial_group", {400, 400}};
  ui.upgradeSprite = Sprite{"tutorial_upgrade", {400, 400}};
}

void BuildFruitDropPages(Transform* canvas, UIMangerFM& ui, MergeManager& board, const FruitShopData& shop,
                         const std::vector<FruitSkinData>& skins) {
  ui.removePanel =
      BuildRefillPanel("RemovePanel", canvas, "Bomb a fruit", shop.destroyPrice,
                       Call(&board, &MergeManager::DestroySpecific, shop.destroyPrice),
                       Call(&ui, &UIMangerFM::RemoveFruitAdBtn), Call(&ui, &UIMangerFM::CloseRemoveFruitPanel));
  ui.removeSmallPanel =
      BuildRefillPanel("RemoveSmallPanel", canvas, "Clear the small fruits", shop.destroyGroupPrice,
                       Call(&board, &MergeManager::DestroySmallSpecific, shop.destroyGroupPrice),
                       Call(&ui, &UIMangerFM::RemoveSmallerAdBtn), Call(&ui, &UIMangerFM::CloseRemoveSmallFruitPanel));
  ui.upgradePanel =
      BuildRefillPanel("UpgradePanel", canvas, "Upgrade a fruit", shop.upgradePrice,
                       Call(&board, &MergeManager::UpgradeSpecific, shop.upgradePrice),
                       Call(&ui, &UIMangerFM::UpdateFruitAdBtn), Call(&ui, &UIMangerFM::CloseUpgradeFruitPanel));
  BuildTutorialPanel(canvas, ui);

  // Made in the order they stack: the store opens over the mini shop and the skin shop.
  GameObject* mini = MakePanel("MiniShop", canvas, "Get more coins");
  SkinsShop* skinsShop = BuildSkinsShop(canvas, ui, skins, shop);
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

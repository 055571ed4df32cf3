// The battle's main-menu stand-in: what a script needs before the menu pages exist. One card per unit
// kind (shown when the kind is owned), the coin and level labels, and the play button.
#include "battle/battle_pages.h"
#include "battle/controller.h"
#include "battle/game_controller.h"
#include "battle/global_data.h"
#include "battle/player_controller.h"
#include "battle/unit_info.h"
#include "content/battle_content.h"
#include "content/ui_factory.h"

namespace content::battle {
namespace {
constexpr float CARD_W = 200, CARD_H = 160, CARD_GAP = 12, CARD_ROW_Y = 40;
constexpr int CARDS_PER_ROW = 5;

UnitInfo* BuildCard(const UnitKindData& kind, int slot, Transform* row) {
  const std::string& id = kind.id;
  const float x = CARD_GAP + static_cast<float>(slot % CARDS_PER_ROW) * (CARD_W + CARD_GAP);
  const float y = CARD_ROW_Y + static_cast<float>(slot / CARDS_PER_ROW) * (CARD_H + CARD_GAP);
  GameObject* card = MakeWidget(id, row, {x, y, CARD_W, CARD_H}, true);
  auto* face = card->AddComponent<Image>();
  face->sprite = Sprite{"card_buy", {CARD_W, CARD_H}};
  auto* button = card->AddComponent<Button>();
  auto* info = card->AddComponent<UnitInfo>();
  info->unitID = id;
  info->buttonBg = face;
  info->itemButton = button;
  info->buySprite = Sprite{"card_buy", {CARD_W, CARD_H}};
  info->adsSprite = Sprite{"card_ad", {CARD_W, CARD_H}};
  info->coinIcon = Sprite{"icon_coin", {48, 48}};
  info->adIcon = Sprite{"icon_ad", {48, 48}};
  MakeImage("Portrait", &card->transform(), {x + 50, y + 50, 100, 100}, "portrait_" + id)->color = kind.color;
  info->typeLogo = MakeImage("Logo", &card->transform(), {x + 10, y + 8, 40, 40}, "icon_coin");
  info->priceText = MakeLabel("Price", &card->transform(), {x + 55, y + 8, 140, 40}, "");
  info->priceText->fontSize = 32;
  info->priceText->color = Palette::INK;
  // The card's press is the menu's unit button: buy this kind.
  button->onClick.AddListener([ref = Ref<UnitInfo>(info)] {
    if (PlayerController* pc = Controller::Player())
      if (UnitInfo* u = ref.get()) pc->PurchaseThisUnit(u);
  });
  return info;
}
}  // namespace

BattlePages* BuildBattleMenu(const BattleData& data, GameController* game) {
  GameObject* canvas = MakeCanvas("Canvas");
  auto* pages = canvas->AddComponent<BattlePages>();
  pages->coinLabel = MakeLabel("Coins", &canvas->transform(), {760, 1800, 300, 80}, "0");
  pages->levelLabel = MakeLabel("Level", &canvas->transform(), {390, 1800, 300, 80}, "");
  pages->coinLabel->fontSize = pages->levelLabel->fontSize = 56;
  MakeImage("CoinIcon", &canvas->transform(), {700, 1810, 60, 60}, "icon_coin");
  GameObject* row = MakeWidget("UnitCards", &canvas->transform(), {0, 0, 1080, 400});
  for (size_t i = 0; i < data.units.size(); ++i) BuildCard(data.units[i], static_cast<int>(i), &row->transform());
  // The play button starts a fight only from the menu: not during one, not after it, not over the
  // purchase page.
  Face(MakeButton("Play", &canvas->transform(), {340, 420, 400, 140}, "Play", [ref = Ref<GameController>(game)] {
         if (GlobalData::isInGamePlay || GlobalData::isGameOver || GlobalData::isInPurchasePage) return;
         if (GameController* g = ref.get()) g->DoPlay();
       }), Palette::GO);
  return pages;
}

}  // namespace content::battle

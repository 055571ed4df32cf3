// The screens of the battle scene around its pages: the page manager's canvas (pages, the card
// collection, the merge reveal, the loading panel), the generic pop-up, the reward notice with its
// coin box, and the navigator's loading screen. Each overlay has its own canvas, drawn over the pages
// in this order; its component sits on a plain object above the canvas, which it switches off.
#include <algorithm>

#include "battle/menus/incentive_service.h"
#include "battle/menus/navigation.h"
#include "battle/menus/ui_button.h"
#include "content/battle_content.h"
#include "content/ui_factory.h"
#include "meta/incentive_pop_up.h"
#include "meta/pop_up.h"
#include "meta/score_manager.h"
#include "meta/ui.h"

namespace content::battle {
namespace {
// Rects are x, y, width and height on a 1080 by 1920 canvas with y growing upward. A child's rect
// is also written in canvas coordinates, not relative to its parent: a card's name is placed at
// r.y + 8 to sit near the card's bottom edge. Moving a box therefore means moving the rects of its
// children too.
constexpr Rect kFull{0, 0, 1080, 1920};
// The reward notice must cover the generic pop-up, and the loading screen must cover both, so
// these values have to keep rising in this order.
constexpr int POP_UP_ORDER = 50, NOTICE_ORDER = 60, LOADING_ORDER = 100;
const Color kBox{0.18f, 0.28f, 0.55f, 1};

// An overlay: a plain object holding the component, with its own canvas below it.
GameObject* Overlay(const std::string& name, int sortingOrder, GameObject*& canvas) {
  // The holder is the return value and the canvas comes back through the reference, so a caller
  // can chain AddComponent on the call and still have the canvas to hang widgets from. The
  // caller's pointer holds nothing usable until this has run.
  GameObject* holder = GameObject::Create(name);
  canvas = MakeCanvas("Canvas", sortingOrder);
  canvas->transform().SetParent(&holder->transform(), false);
  return holder;
}

Text* LabelOf(Button* b) { return b->GetComponentInChildren<Text>(true); }

// A card is named by its kind's display name and its level, generation 0 being level 1.
std::string CardName(const UnitKindData& kind, int g) { return kind.name + " Lv " + std::to_string(g + 1); }

// The merge panel keeps both pointers, while the card collection takes just the card.
struct UnitCard {
  GameObject* card;
  Text* name;
};
// A unit card of generation g: the card, the line's bust in its colour (larger for later
// generations) and the card's name along the bottom.
UnitCard MakeUnitCard(const std::string& name, Transform* parent, const Rect& r, const UnitKindData& kind, int g) {
  // The face image is chosen by kind and generation, the portrait by kind alone. A kind with id
  // "sword" at generation 2 asks for "card_sword_2" and "portrait_sword", so one portrait serves
  // the whole line and its size tells the generations apart.
  Image* face = MakeImage(name, parent, r, "card_" + kind.id + "_" + std::to_string(g));
  face->color = Color::Lerp(Color::White(), kind.color, 0.18f);
  GameObject* card = face->gameObject();
  // The portrait grows by 15 a generation until it would come within 30 of either side of the
  // card. On a card 300 wide it is 150 at generation 0 and reaches the limit of 240 at generation
  // 6; later generations stay at 240.
  const float side = std::min(r.w - 60.0f, 150.0f + 15.0f * static_cast<float>(g));
  MakeImage("Portrait", &card->transform(), {r.x + (r.w - side) * 0.5f, r.y + 80, side, side}, "portrait_" + kind.id)
      ->color = kind.color;
  Text* label = MakeLabel("Name", &card->transform(), {r.x + 10, r.y + 8, r.w - 20, 60}, CardName(kind, g));
  label->color = Palette::INK;
  return {card, label};
}

// Fills the two card lists in generation order, so an entry's index is its generation. Each entry
// pairs a locked face with an open one on the same rect, and both are left active here: choosing
// between them is up to the code that reads the lists.
void BuildCardCollection(Transform* canvas, UI& ui, UIButton* buttons, const BattleData& d) {
  GameObject* panel =
      MakePanel("CardCollection", canvas, kFull, "cards_backdrop", Color(0.1f, 0.1f, 0.18f, 0.95f))->gameObject();
  ui.cardCollectionPannel = panel;
  Button* archerTab = MakeButton("ArcherTab", &panel->transform(), {140, 1650, 380, 120}, "ARCHERS",
                                 Call(buttons, &UIButton::OpenCardBox, true));
  Button* meleeTab = MakeButton("MeleeTab", &panel->transform(), {560, 1650, 380, 120}, "MELEE",
                                Call(buttons, &UIButton::OpenCardBox, false));
  ui.archarCardText = LabelOf(archerTab);
  ui.swordCardText = LabelOf(meleeTab);
  ui.archarWhiteBar = MakeImage("ArcherBar", &panel->transform(), {140, 1630, 380, 12}, "tab_bar")->gameObject();
  ui.swordWhiteBar = MakeImage("MeleeBar", &panel->transform(), {560, 1630, 380, 12}, "tab_bar")->gameObject();
  // Each row pairs a kind's id with the addresses of the UI fields it fills, so one loop body
  // builds both tabs' pages. A new row needs its own list and page field.
  for (const auto& [kind, pageName, list, tab] :
       {std::tuple{"archar", "ArcherPage", &ui.archarCardList, &ui.archerPannelCardCollection},
        {"sword", "MeleePage", &ui.meleeCardList, &ui.swordPanelCardCollection}}) {
    GameObject* page = MakeWidget(pageName, &panel->transform(), {40, 300, 1000, 1300});
    *tab = page;
    // A kind that is not in the data gives a count of 0: its page still exists, but is empty, and
    // k is never dereferenced.
    const UnitKindData* k = d.Kind(kind);
    const int count = k ? static_cast<int>(k->generations.size()) : 0;
    for (int g = 0; g < count; ++g) {
      // Cards run three to a row, rows going down. Steps of 340 and 450 leave gaps of 40 and 50
      // round a 300 by 400 card. Generation 4 is column 1 of row 1, at x = 60 + 340 = 400 and y =
      // 1150 - 450 = 700.
      const Rect r{60.0f + static_cast<float>(g % 3) * 340.0f, 1150.0f - static_cast<float>(g / 3) * 450.0f, 300, 400};
      GameObject* slot = MakeWidget("Slot (" + std::to_string(g) + ")", &page->transform(), r);
      Image* lockedCard = MakeImage("Locked", &slot->transform(), r, "card_locked");
      lockedCard->color = Color(0.55f, 0.57f, 0.65f, 1);
      MakeImage("Lock", &lockedCard->transform(), {r.x + r.w * 0.5f - 50, r.y + r.h * 0.5f - 50, 100, 100},
                "icon_lock");
      GameObject* locked = lockedCard->gameObject();
      GameObject* open = MakeUnitCard("Unlocked", &slot->transform(), r, *k, g).card;
      list->push_back({locked, open});
    }
  }
  MakeButton("Close", &panel->transform(), {390, 170, 300, 120}, "Close", SetShown(panel, false));
  panel->SetActive(false);
}

// Prepares each card the reveal can show, hidden, so that the reveal has to switch objects on and
// off but build none. The lists are indexed by generation, as in the card collection.
void BuildMergePanel(Transform* canvas, UI& ui, UIButton* buttons, const BattleData& d) {
  // A blue veil over the grid rather than a dark one: the reveal never blacks the screen out.
  GameObject* panel =
      MakePanel("MergePanel", canvas, kFull, "merge_backdrop", Color(0.1f, 0.13f, 0.32f, 0.62f))->gameObject();
  ui.mergePannel = panel;
  GameObject* effects = MakeWidget("Effects", &panel->transform(), kFull);
  // The effects object stays active and is hidden by the group's zero alpha instead, so the glow
  // can be faded in through this one value.
  ui.mergeEffectGroup = effects->AddComponent<CanvasGroup>();
  ui.mergeEffectGroup->alpha = 0;
  Image* glow = MakeImage("Glow", &effects->transform(), {90, 510, 900, 900}, "soft_dot");
  glow->color = Color(1, 0.85f, 0.35f, 0.9f);
  ui.glowEffect = glow->gameObject();
  // This rect is centred on the canvas: 390 + 150 = 540 and 760 + 200 = 960. The glow has the same
  // centre, and the holders, cards and blocker all use this rect, so swapping one card for another
  // does not shift the picture.
  constexpr Rect card{390, 760, 300, 400};
  for (const auto& [kind, name, holder, cards] :
       {std::tuple{"archar", "ArcherCards", &ui.archerParent, &ui.archerGenarations},
        {"sword", "MeleeCards", &ui.meleeParent, &ui.meleGenarations}}) {
    GameObject* h = MakeWidget(name, &panel->transform(), card);
    AnchorAtCentre(*h);
    *holder = h;
    const UnitKindData* k = d.Kind(kind);
    // The null test is part of the loop condition because the holder is wanted even when the kind
    // is missing; it then has no cards.
    for (int g = 0; k && g < static_cast<int>(k->generations.size()); ++g) {
      const UnitCard c = MakeUnitCard("Card (" + std::to_string(g) + ")", &h->transform(), card, *k, g);
      // Both the card and its holder start inactive, so showing a card takes two switches: the
      // holder of its kind and the card itself.
      c.card->SetActive(false);
      cards->push_back({c.card, c.name});
    }
    h->SetActive(false);
  }
  // A soft light that covers the card, shrinks onto it and fades: the card comes out of it.
  Image* blocker = MakeImage("CardBlocker", &panel->transform(), card, "soft_dot");
  blocker->gameObject()->SetActive(false);
  ui.cardBlocker = blocker;
  Image* banner = MakeImage("NewCard", &panel->transform(), {290, 1300, 500, 120}, "new_card_banner");
  banner->color = Color(1, 0.82f, 0.25f, 1);
  MakeLabel("Caption", &banner->transform(), {290, 1300, 500, 120}, "NEW CARD!")->color = Palette::INK;
  ui.newCardUnlockImage = banner->gameObject();
  ui.newCardUnlockImage->SetActive(false);
  ui.GotItButton = MakeButton("GotIt", &panel->transform(), {390, 400, 300, 130}, "Got it",
                              Call(buttons, &UIButton::MergePannelGetItButton))
                       ->gameObject();
  ui.GotItButton->SetActive(false);
  // Cards, blocker, banner and button were each switched off above. Activating the panel therefore
  // shows just the veil, and the rest appears as it is switched on.
  panel->SetActive(false);
}

// Builds two boxes on one canvas at the same place: the ordinary one, whose texts start empty and
// are handed to the component, and the revive one with fixed captions. Both pairs of buttons call
// the same Submit and Cancel, so a change to either method affects both boxes. The component is
// created first because the buttons bind to it.
void BuildPopUp() {
  GameObject* canvas;
  auto* popUp = Overlay("PopUp", POP_UP_ORDER, canvas)->AddComponent<PopUp>();
  popUp->canvas = canvas;
  popUp->panel = MakePanel("Panel", &canvas->transform(), kFull, "popup_dim", Color(0, 0, 0, 0));
  GameObject* box = MakePanel("Box", &canvas->transform(), {140, 760, 800, 400}, "popup_box", kBox)->gameObject();
  popUp->popUpBox = box;
  popUp->details = MakeLabel("Details", &box->transform(), {160, 960, 760, 180}, "");
  Button* submit =
      Face(MakeButton("Submit", &box->transform(), {580, 790, 300, 120}, "", Call(popUp, &PopUp::Submit)), Palette::GO);
  Button* cancel = Face(MakeButton("Cancel", &box->transform(), {200, 790, 300, 120}, "", Call(popUp, &PopUp::Cancel)),
                        Palette::QUIET);
  popUp->submit = submit->gameObject();
  popUp->cancel = cancel->gameObject();
  popUp->submitTextValue = LabelOf(submit);
  popUp->cancelTextValue = LabelOf(cancel);
  GameObject* revive =
      MakePanel("ReviveBox", &canvas->transform(), {140, 760, 800, 400}, "revive_box", kBox)->gameObject();
  popUp->reviveSliceImage = MakeImage("Slice", &revive->transform(), {440, 1000, 200, 120}, "revive_slice");
  MakeButton("Revive", &revive->transform(), {580, 790, 300, 120}, "Revive", Call(popUp, &PopUp::Submit));
  MakeButton("NoThanks", &revive->transform(), {200, 790, 300, 120}, "No", Call(popUp, &PopUp::Cancel));
  // The boxes share a rect, so one of them has to start hidden.
  revive->SetActive(false);
  popUp->revivePopUp = revive;
}

void BuildIncentivePopUp() {
  GameObject* canvas;
  GameObject* holder = Overlay("IncentivePopUp", NOTICE_ORDER, canvas);
  auto* notice = holder->AddComponent<IncentivePopUp>();
  // This overlay has its own UIButton, separate from the one on the pages' canvas, to receive the
  // coin packs' purchases.
  auto* buttons = holder->AddComponent<UIButton>();
  notice->canvas = canvas;
  notice->panel = MakePanel("Panel", &canvas->transform(), kFull, "popup_dim", Color(0, 0, 0, 0));
  GameObject* box =
      MakePanel("RewardBox", &canvas->transform(), {190, 760, 700, 400}, "reward_box", Palette::WARM)->gameObject();
  notice->popUpBox = box;
  notice->details = MakeLabel("Details", &box->transform(), {210, 960, 660, 160}, "");
  notice->characterHolder = MakeWidget("CharacterHolder", &box->transform(), {390, 940, 300, 200});
  notice->characterHolder->SetActive(false);
  notice->characterImage = MakeImage("CharacterImage", &box->transform(), {440, 960, 200, 160}, "character");
  Button* ok = Face(
      MakeButton("Button", &box->transform(), {390, 790, 300, 120}, "OK", Call(notice, &IncentivePopUp::ButtonAction)),
      Palette::GO);
  notice->buttonTextValue = LabelOf(ok);
  // Both boxes close through the same Cancel; the flag is false from the reward box and true from
  // the coin box.
  MakeButton("Close", &box->transform(), {800, 1070, 80, 80}, "X", Call(notice, &IncentivePopUp::Cancel, false));

  GameObject* coins = MakePanel("CoinBox", &canvas->transform(), {190, 660, 700, 600}, "coin_box", kBox)->gameObject();
  notice->coinPopUpBox = coins;
  MakeLabel("Text", &coins->transform(), {210, 1140, 660, 100}, "GET MORE COINS");
  float y = 1000;
  // The pack's amount serves as object name, caption and argument of the purchase, so the number
  // shown is the number passed on. The buttons land at y = 1000, 870 and 740, each 110 high with a
  // gap of 20.
  for (int pack : {1000, 5000, 10000}) {
    MakeButton("Pack" + std::to_string(pack), &coins->transform(), {340, y, 400, 110}, std::to_string(pack),
               Call(buttons, &UIButton::PurchaseCoin, pack));
    y -= 130;
  }
  MakeButton("Close", &coins->transform(), {800, 1170, 80, 80}, "X", Call(notice, &IncentivePopUp::Cancel, true));
  coins->SetActive(false);
}

void BuildNavigation() {
  GameObject* canvas;
  auto* nav = Overlay("Navigation", LOADING_ORDER, canvas)->AddComponent<Navigation>();
  nav->canvas = canvas;
  // The screen starts covered: the navigator fades the cover out once the scene is there.
  nav->loadingScreen = MakePanel("Cover", &canvas->transform(), kFull, "loading_cover", Color(0.05f, 0.05f, 0.12f, 1));
  MakeImage("BarBg", &canvas->transform(), {140, 300, 800, 50}, "bar_background");
  // The fill lies exactly over its background and is of the Filled type, so progress is shown by
  // how much of it is drawn and its rect can stay as it is.
  Image* bar = MakeImage("BarFill", &canvas->transform(), {140, 300, 800, 50}, "bar_fill", 1.0f);
  bar->type = ImageType::Filled;
  nav->loadingBarFg = bar;
}
}  // namespace

// Returns the pages' canvas; the overlays and the two service objects are separate objects that
// the caller gets no pointer to. The data must not be null, since it is dereferenced for the card
// panels.
GameObject* BuildBattleScreens(std::shared_ptr<const BattleData> data) {
  const PageTemplates pages = MakePageTemplates(data);
  GameObject* canvas = MakeCanvas("Canvas");
  // Both components have to exist before the panels are built: the builders write their widgets
  // into the UI and bind their buttons to the UIButton.
  auto* ui = canvas->AddComponent<UI>();
  auto* buttons = canvas->AddComponent<UIButton>();
  ui->UICanvas = canvas->GetComponent<Canvas>();
  ui->canvas = canvas;
  ui->menuPrefab = pages.menu;
  ui->gamePlayPrefab = pages.gamePlay;
  ui->gameOverPrefab = pages.gameOver;
  ui->purchasePrefab = pages.purchase;
  // The same four templates are held by name above and as a list here, so a new page has to be
  // added in both places.
  ui->pages = {pages.menu, pages.gamePlay, pages.gameOver, pages.purchase};

  GameObject* holder = MakeWidget("Pages", &canvas->transform(), kFull);
  holder->GetComponent<RectTransform>()->Stretch();
  // The menu is the one page instantiated at the start, and it is recorded as the active page; the
  // other three remain templates. The instance takes the template's own name.
  GameObject* menu = pages.menu.Instantiate(&holder->transform());
  menu->SetName(pages.menu.name());
  menu->GetComponent<RectTransform>()->SetSizeDelta(Vector2(0.0f));
  ui->currentActivePage = menu;

  BuildCardCollection(&canvas->transform(), *ui, buttons, *data);
  BuildMergePanel(&canvas->transform(), *ui, buttons, *data);
  Image* loading =
      MakePanel("LoadingPanel", &canvas->transform(), kFull, "page_loading_panel", Color(0.1f, 0.15f, 0.3f, 1));
  loading->gameObject()->SetActive(false);
  ui->iLoadingPanel = loading;

  BuildPopUp();
  BuildIncentivePopUp();
  BuildNavigation();
  GameObject::Create("IncentiveService")->AddComponent<IncentiveService>();
  GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
  return canvas;
}

}  // namespace content::battle

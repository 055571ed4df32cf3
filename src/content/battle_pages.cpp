// The battle's pages, as templates the page manager copies: the main menu (labels, level row, arena
// pictures, unit cards, play, store, cards, settings), the battle display, the game-over page (coins,
// spinner, offers, next / retry / home) and the purchase page (two item carousels).
//
// Positions are canvas pixels of the 1080 x 1920 screen, origin bottom left; every button is reached
// by its object path (docs/battle.md lists them).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "battle/menus/ui_button.h"
#include "battle/menus/ui_guide.h"
#include "battle/menus/ui_game_over.h"
#include "battle/menus/ui_game_play.h"
#include "battle/menus/ui_menu.h"
#include "battle/menus/ui_spinner.h"
#include "battle/player_controller.h"
#include "battle/unit_info.h"
#include "content/battle_content.h"
#include "content/ui_factory.h"
#include "meta/item_info.h"
#include "meta/score_labels.h"
#include "meta/ui_character_gift.h"
#include "meta/ui_markers.h"
#include "meta/ui_message.h"
#include "meta/ui_purchase.h"
#include "meta/ui_sound.h"
#include "meta/ui_video_offer.h"
#include "platform/core/math.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "toolkit/feedback/coin_counter.h"
#include "toolkit/feedback/panel_transition.h"
#include "toolkit/feedback/press_feedback.h"
#include "toolkit/scroll_snap_layout_group.h"

namespace content::battle {
namespace {
// The whole 1080 x 1920 canvas, used for backdrops that must cover the page.
constexpr Rect kFull{0, 0, 1080, 1920};
// The cards sit in a bar above the bottom banner of the ad networks (150 pixels), three to a row, with
// the play button at the bar's right end: below the grid, so that it hides no cell and no unit.
constexpr float CARD_W = 200, CARD_H = 120, CARD_GAP = 12, CARD_ROW_Y = 160, CARD_ROW_STEP = 130;
// A slot's column is the remainder by this number and its row the quotient, so changing it moves
// cards both ways and can run them under the play button.
constexpr int CARDS_PER_ROW = 3;
// The bar spans y 150 to 300, which holds one row of cards (160 to 280). A fourth unit kind would
// start a second row at 290 and end at 410, above the bar's top edge.
constexpr Rect kCardBar{0, 150, 1080, 150};
// Fits beside three cards: the third ends at 12 + 2 * 212 + 200 = 636, so the button begins 36
// pixels further right, and its own right edge at 1068 leaves the same 12 pixel margin as the
// first card. Recompute it when the card width, gap or count per row changes.
constexpr Rect kPlay{672, 160, 396, 120};
const Color kBoxBlue{0.18f, 0.28f, 0.55f, 1};
const Color kGold{1, 0.82f, 0.25f, 1};

// The balance, counting up as earned coins fly in to its icon.
CoinCounter* CoinLabel(Transform* page, Rect r) {
  // The icon sits outside r, to its left, so callers must leave 70 pixels free there. With r at
  // (780, 1790) and 100 high it lands at (710, 1805), centred on the label's height because 15 +
  // 70 + 15 = 100.
  Image* icon = MakeImage("CoinIcon", page, {r.x - 70, r.y + 15, 70, 70}, "icon_coin");
  Text* t = MakeLabel("Coins", page, r, "0");
  t->fontSize = 56;
  // The currency display and the counter below work on the same Text, so both find the label
  // through this one object.
  t->gameObject()->AddComponent<UIGamePlayCurrency>()->currencyText = t;
  auto* counter = t->gameObject()->AddComponent<CoinCounter>();
  counter->label = t;
  // Only the landing point of the flight is set here. The starting point is left to the page that
  // has one: the game-over page sets the counter's source to its coin panel, and the other pages
  // leave it alone.
  counter->target = icon->rectTransform();
  return counter;
}

// Builds one unit card and ties it to the page's shared UIButton. The card's object is named by
// the unit id, so ids must differ for each card's path to be unique, and slot alone decides where
// it stands.
UnitInfo* BuildCard(const UnitKindData& kind, int slot, Transform* row, UIButton* buttons) {
  const std::string& id = kind.id;
  // Slot 4, for example, is column 4 % 3 = 1 and row 4 / 3 = 1, which gives x = 12 + 212 = 224 and
  // y = 160 + 130 = 290.
  const float x = CARD_GAP + static_cast<float>(slot % CARDS_PER_ROW) * (CARD_W + CARD_GAP);
  const float y = CARD_ROW_Y + static_cast<float>(slot / CARDS_PER_ROW) * CARD_ROW_STEP;
  GameObject* card = MakeWidget(id, row, {x, y, CARD_W, CARD_H}, true);
  // The Image is fetched rather than added and is used without a check, so the widget made above
  // has to come with one already.
  auto* face = card->GetComponent<Image>();
  face->sprite = Sprite{"card_buy", {CARD_W, CARD_H}};
  face->color = Color::White();
  auto* button = card->AddComponent<Button>();
  card->AddComponent<PressFeedback>();
  auto* info = card->AddComponent<UnitInfo>();
  info->unitID = id;
  info->buttonBg = face;
  info->itemButton = button;
  info->buySprite = Sprite{"card_buy", {CARD_W, CARD_H}};
  info->adsSprite = Sprite{"card_ad", {CARD_W, CARD_H}};
  info->coinIcon = Sprite{"icon_coin", {48, 48}};
  info->adIcon = Sprite{"icon_ad", {48, 48}};
  // Children take canvas coordinates, not offsets from their parent. That is why the card's own x
  // and y are added into each rectangle here and below; a bare (8, 80) would put the name near the
  // screen's corner.
  Text* name = MakeLabel("Name", &card->transform(), {x + 8, y + 80, CARD_W - 16, 34}, kind.name);
  name->fontSize = 28;
  name->color = Palette::INK;
  MakeImage("Portrait", &card->transform(), {x + 12, y + 8, 70, 70}, "portrait_" + id)->color = kind.color;
  info->typeLogo = MakeImage("Logo", &card->transform(), {x + 88, y + 24, 36, 36}, "icon_coin");
  info->priceText = MakeLabel("Price", &card->transform(), {x + 126, y + 18, 68, 48}, "");
  info->priceText->fontSize = 32;
  info->priceText->color = Palette::INK;
  // The press hands over this card's own UnitInfo, so one handler on the page serves all the cards
  // and knows which kind was chosen.
  button->onClick.AddListener(Call(buttons, &UIButton::AddUnit, info));
  return info;
}

// A line of text on a panel that lets the pointer through, hidden until shown. The label is one line
// high, so that a long text shrinks rather than wraps. Answers the label.
Text* NoticeLine(const char* name, Transform* page, Rect r, Color color, float fontSize) {
  Image* panel = MakePanel(name, page, r, "notice_panel", color);
  panel->SetRaycastTarget(false);
  // The text is inset by 20 pixels on each side and centred in height: in the hint panel at y
  // 1100, 120 high, it starts at 1100 + (120 - 64) / 2 = 1128.
  Text* text = MakeLabel("Text", &panel->transform(), {r.x + 20, r.y + (r.h - 64) * 0.5f, r.w - 40, 64}, "");
  text->fontSize = fontSize;
  panel->gameObject()->SetActive(false);
  // Callers get the panel back as the label's parent, so the label must stay a direct child of the
  // object that is shown and hidden.
  return text;
}

// The tutorial's guidance over the page: the hint line (the menu's guide panel), the notice of a
// refused drag, and the hand, whose pivot is the tip of its finger.
void BuildGuide(UIMenu& menu, Transform* page) {
  // The guide component lives on the page's own object beside UIMenu, and the two are linked at
  // the end through menu.guide.
  auto* guide = page->gameObject()->AddComponent<UIGuide>();
  guide->hintText = NoticeLine("GuidePanel", page, {190, 1100, 700, 120}, Color(0.1f, 0.14f, 0.32f, 0.92f), 44);
  guide->hintPanel = guide->hintText->transform().parent()->gameObject();
  // The menu and the guide hold the same panel object, so hiding it through one hides it for the
  // other too.
  menu.guidePanel = guide->hintPanel;
  guide->toastText = NoticeLine("Toast", page, {200, 1245, 680, 100}, Color(0.55f, 0.16f, 0.18f, 0.94f), 40);
  guide->toast = guide->toastText->transform().parent()->gameObject();
  guide->message = page->gameObject()->AddComponent<UIMessage>();

  Image* hand = MakeImage("TutorialHand", page, {0, 0, 110, 150}, "pointer_hand");
  // This pivot is the middle of the bottom edge, so the picture has to be drawn with the fingertip
  // there. Another picture with the tip elsewhere would point beside its target.
  hand->GetComponent<RectTransform>()->SetPivot({0.5f, 0.0f});
  menu.tutorialAnim = hand->gameObject()->AddComponent<Animator>();
  guide->hand = hand->GetComponent<RectTransform>();
  menu.guide = guide;
}

// The two page components are added before any widget, because the buttons are wired to them as
// they are made. The order of the widgets matters as well: later siblings are drawn over earlier
// ones.
void BuildMenu(GameObject& root, const BattleData& d) {
  MakePageRoot(root);
  Transform* page = &root.transform();
  auto* menu = root.AddComponent<UIMenu>();
  auto* buttons = root.AddComponent<UIButton>();
  root.AddComponent<Animator>();

  Face(MakeButton("Home", page, {20, 1780, 160, 120}, "Home", Call(buttons, &UIButton::Home)), Palette::ALERT);
  MakeButton("Settings", page, {200, 1780, 160, 120}, "Settings", Call(buttons, &UIButton::Settings));
  menu->currentLevel = MakeLabel("Level", page, {390, 1790, 300, 100}, "");
  menu->currentLevel->fontSize = 56;
  CoinLabel(page, {780, 1790, 280, 100});

  GameObject* indicators = MakeWidget("LevelIndicators", page, {45, 1680, 990, 70});
  // The bound is inclusive, so there is one dot more than the levels of a block, and a dot's place
  // in the list equals k. The row is 990 wide at 90 per dot, room for eleven: k = 10 starts at 945
  // and ends at 1015, inside the row's right edge at 1035.
  for (int k = 0; k <= UIMenu::LEVELS_PER_BLOCK; ++k)
    menu->levelIndicatorList.emplace_back(MakeImage("Indicator (" + std::to_string(k) + ")", &indicators->transform(),
                                                    {45.0f + 90.0f * static_cast<float>(k), 1680, 70, 70},
                                                    "level_dot"));
  menu->currentArenaImage = MakeImage("CurrentArena", page, {20, 1530, 140, 140}, "arena");
  menu->nextArenaImage = MakeImage("NextArena", page, {920, 1530, 140, 140}, "arena");

  MakeButton("Store", page, {20, 1380, 180, 120}, "Store", Call(buttons, &UIButton::Purchase));
  MakeButton("Cards", page, {880, 1380, 180, 120}, "Cards", Call(buttons, &UIButton::CardCollectionButton));
  MakeButton("Leaderboard", page, {20, 1240, 170, 120}, "Ranks", Call(buttons, &UIButton::Leaderboard));
  MakeButton("Achievements", page, {20, 1100, 170, 120}, "Awards", Call(buttons, &UIButton::Achievements));
  MakeButton("Share", page, {890, 1240, 170, 120}, "Share", Call(buttons, &UIButton::Share));

  GameObject* cardPanel = MakeImage("CardPanel", page, kCardBar, "card_panel")->gameObject();
  cardPanel->GetComponent<Image>()->color = Color(0.13f, 0.18f, 0.3f, 0.92f);
  menu->cardPanelHolder = cardPanel;
  // The row repeats the bar's rectangle because its cards are placed in canvas pixels anyway. It
  // gives the menu a holder for the cards alone, apart from the panel with its background.
  GameObject* row = MakeWidget("UnitCards", &cardPanel->transform(), kCardBar);
  menu->allUnitCardHolder = row;
  // Slots follow the order of the unit data, so reordering the units moves their cards, and the
  // menu's list keeps the same order.
  for (size_t i = 0; i < d.units.size(); ++i)
    menu->allUnityInfoList.emplace_back(BuildCard(d.units[i], static_cast<int>(i), &row->transform(), buttons));

  // Beside the cards, not in their panel: the tutorial hides the panel while play stays.
  menu->playButton =
      Face(MakeButton("Play", page, kPlay, "Play", Call(buttons, &UIButton::Play)), Palette::GO)->gameObject();
  menu->bubblePopObj = MakeImage("BubblePop", page, {440, 1000, 200, 200}, "bubble_pop")->gameObject();
  // Built after the cards and the play button so that the hints and the hand lie over them, yet
  // before the settings panel, which has to cover the guidance as well.
  BuildGuide(*menu, page);

  // The settings drop-down opens under its button, over everything else of the page.
  GameObject* more = MakePanel("SettingsMore", page, {190, 1450, 340, 320}, "settings_panel", kBoxBlue)->gameObject();
  // The caption is left empty here and its Text is handed to the sound switch below, together with
  // the icon, so that both can follow the sound setting.
  Button* sound =
      MakeButton("Sound", &more->transform(), {210, 1620, 300, 130}, "", Call(buttons, &UIButton::ToggleSound));
  auto* switchView = more->AddComponent<UISound>();
  switchView->soundOnSprite = Sprite{"icon_sound_on", {64, 64}};
  switchView->soundOffSprite = Sprite{"icon_sound_off", {64, 64}};
  switchView->soundImage = MakeImage("Icon", &sound->transform(), {222, 1650, 70, 70}, "icon_sound_on");
  // Finds the label that came with the button, which must exist even for an empty caption. A
  // second Text added under this button could make the search pick the wrong one.
  switchView->soundText = sound->GetComponentInChildren<Text>();
  auto* caption = switchView->soundText->GetComponent<RectTransform>();  // beside the icon
  caption->SetSizeDelta({220, 130});
  // Makes room for the icon, which ends at x = 292. The button's middle is 210 + 150 = 360; moved
  // by 40 to 400, a caption 220 wide runs from 290 to the button's right edge at 510.
  caption->SetAnchoredPosition(caption->anchoredPosition() + Vector2(40, 0));
  switchView->soundText->fontSize = 38;
  MakeButton("Close", &more->transform(), {210, 1470, 300, 130}, "Close",
             Call(buttons, &UIButton::CloseSettingsButton));
  more->SetActive(false);
  menu->settingsMoreButton = more;
}

// Needs no battle data, so it is used as a template's builder directly. The one score Text is
// shared by the page's display and by the score component put on the label itself.
void BuildGamePlay(GameObject& root) {
  MakePageRoot(root);
  Transform* page = &root.transform();
  auto* display = root.AddComponent<UIGamePlay>();
  auto* buttons = root.AddComponent<UIButton>();
  CoinLabel(page, {780, 1790, 280, 100});
  display->score = MakeLabel("Score", page, {390, 1790, 300, 100}, "0");
  auto* score = display->score->gameObject()->AddComponent<UIGamePlayScore>();
  score->currentScoreText = display->score;
  Button* skip = MakeButton("Skip", page, {780, 1600, 280, 120}, "Skip", Call(buttons, &UIButton::Skip));
  skip->gameObject()->SetActive(false);
  // The display gets the skip button twice, as an object to show or hide and as a Button to work
  // with; both refer to the same widget, which starts hidden.
  display->skipCustomerLaydownAnim = skip->gameObject();
  display->skipCustomerLayDownAnimButton = skip;
}

// Draws the dial, its labels and its needle from one SpinnerData. With no multipliers the loop
// does not run, so the division by the number of sectors is never reached. The box is left active
// here and is hidden at the end of BuildGameOver.
void BuildSpinner(Transform* page, UIGameOver& over, const SpinnerData& data) {
  GameObject* box = MakePanel("Spinner", page, {190, 820, 700, 360}, "spinner_box", kBoxBlue)->gameObject();
  auto* spinner = box->AddComponent<UiSpinner>();
  spinner->anim = box->AddComponent<Animator>();
  // The dial's sectors, left to right, each with its multiplier, about the needle's foot.
  const int sectors = static_cast<int>(data.multipliers.size());
  // The picture is chosen by its name, made of the sector count and the sweep rounded to whole
  // degrees: 5 sectors and 89.6 degrees ask for "dial_5_90". New spinner data therefore needs a
  // dial picture to match.
  MakeImage("Dial", &box->transform(), {340, 960, 400, 200},
            "dial_" + std::to_string(sectors) + "_" + std::to_string(static_cast<int>(std::lround(data.sweepDegrees))));
  for (int i = 0; i < sectors; ++i) {
    // The angle of the sector's middle, measured from straight up, with the dial running from
    // minus to plus sweepDegrees. For 5 sectors and a sweep of 90 each is 36 degrees wide, so the
    // first middle is -90 + 18 = -72, the third 0 and the last 72.
    const float a =
        (-data.sweepDegrees + (static_cast<float>(i) + 0.5f) * 2.0f * data.sweepDegrees / static_cast<float>(sectors)) *
        Mathf::Deg2Rad;
    // Sine gives x and cosine gives y because the angle starts at the vertical. The centre (540,
    // 960) is the middle of the dial's bottom edge; an angle of 0 puts the label's middle at (540,
    // 1110).
    const Vector2 at = Vector2(540, 960) + 150.0f * Vector2(std::sin(a), std::cos(a));
    Text* x = MakeLabel("Sector (" + std::to_string(i) + ")", &box->transform(), {at.x - 40, at.y - 22, 80, 44},
                        "x" + std::to_string(data.multipliers[static_cast<size_t>(i)]));
    x->fontSize = 30;
    x->color = Palette::INK;
  }
  GameObject* needle = MakeImage("Needle", &box->transform(), {530, 960, 20, 190}, "spinner_needle")->gameObject();
  auto* needleRect = needle->GetComponent<RectTransform>();
  needleRect->SetPivot({0.5f, 0.0f});  // it turns about its foot
  // Moving the pivot from the centre to the foot would lift the picture by half its height, so the
  // position drops by 190 / 2 = 95. The foot then stands at (540, 960), the centre the labels are
  // laid out around. A needle of another length needs another offset.
  needleRect->SetAnchoredPosition(needleRect->anchoredPosition() - Vector2(0, 95));
  spinner->indicator = needle;
  spinner->bonusCoin = MakeLabel("BonusCoin", &box->transform(), {390, 880, 300, 70}, "0");
  auto* needleAnim = box->AddComponent<SpinnerNeedle>();
  needleAnim->spinner = spinner;
  // The needle must have the same multipliers and sweep as the labels above; otherwise it would
  // point at one number while counting by another.
  needleAnim->multipliers = data.multipliers;
  needleAnim->sweepDegrees = data.sweepDegrees;
  needleAnim->period = data.period;
  Face(MakeButton("Claim", &box->transform(), {720, 840, 160, 110}, "Claim", Call(spinner, &UiSpinner::ClaimButton)),
       Palette::VIDEO);
  over.spinner = box;
}

// The offer boxes of the game-over page: the free gift, the video offer with its countdown, the gift
// box, and the like and unlock boxes (hidden: their offers are not made in this game).
void BuildOffers(Transform* page, UIGameOver& over, UIButton* buttons) {
  // The boxes stand in two rows of two columns, and each is handed to the game-over page so that
  // it can show or hide them. The first two are left active.
  GameObject* gift = MakePanel("FreeGift", page, {40, 560, 320, 200}, "offer_free_gift", kGold)->gameObject();
  gift->AddComponent<UIFreeGift>();
  MakeLabel("Text", &gift->transform(), {60, 680, 280, 60}, "FREE GIFT");
  Face(MakeButton("Claim", &gift->transform(), {70, 580, 260, 90}, "Claim", Call(buttons, &UIButton::FreeGift)),
       Palette::WARM);
  over.freeGift = gift;

  GameObject* video = MakePanel("WatchAd", page, {380, 560, 320, 200}, "offer_video", kBoxBlue)->gameObject();
  auto* offer = video->AddComponent<UIVideoOffer>();
  MakeImage("FillBg", &video->transform(), {400, 710, 220, 30}, "bar_background");
  offer->fillImage = MakeImage("Fill", &video->transform(), {400, 710, 220, 30}, "bar_fill");
  offer->fillImage->color = kGold;
  // The fill has exactly the rectangle of the background made before it, so wherever a Filled
  // image is drawn only in part the background shows through as the empty stretch.
  offer->fillImage->type = ImageType::Filled;
  offer->skipButton =
      Face(MakeButton("Skip", &video->transform(), {630, 690, 60, 60}, "X", Call(offer, &UIVideoOffer::Close)),
           Palette::QUIET)
          ->gameObject();
  Face(MakeButton("Watch", &video->transform(), {410, 580, 260, 90}, "+50", Call(buttons, &UIButton::WatchAd)),
       Palette::VIDEO);
  // Hiding hangs on the offer's closed event and not on the X button, so the box goes away for
  // whatever raises that event.
  offer->onClosed.AddListener(SetShown(video, false));
  over.watchAd = video;

  GameObject* like = MakePanel("FbLike", page, {40, 400, 320, 120}, "offer_like", kBoxBlue)->gameObject();
  MakeButton("Like", &like->transform(), {70, 410, 260, 100}, "Like", Call(buttons, &UIButton::Like));
  like->SetActive(false);
  over.fbLike = like;
  GameObject* unlock = MakePanel("UnlockItem", page, {380, 400, 320, 120}, "offer_unlock", kBoxBlue)->gameObject();
  MakeButton("Unlock", &unlock->transform(), {410, 410, 260, 100}, "Unlock",
             Call(buttons, &UIButton::UnlockItem, false));
  unlock->SetActive(false);
  over.unlockItem = unlock;
}

// The gift box panel, shown by the game-over page's gift button.
GameObject* BuildGiftPanel(Transform* page, UIButton* buttons) {
  // The panel covers the full page and its parts hang below it, so switching this one object shows
  // or hides the whole gift scene. It is returned because the button that opens it belongs to the
  // page.
  GameObject* panel = WithTransition(MakePanel("GiftPanel", page, kFull, "gift_backdrop", Palette::DIM)->gameObject());
  auto* gift = panel->AddComponent<UICharacterGift>();
  GameObject* car = MakePanel("Car", &panel->transform(), {140, 660, 800, 600}, "gift_car", kBoxBlue)->gameObject();
  // The car's rectangle is centred on the screen (140 + 400 = 540, 660 + 300 = 960). Anchored
  // there, its local position is an offset from the middle, which is what the next line sets.
  AnchorAtCentre(*car);
  car->transform().SetLocalPosition({900, 0, 0});  // slides in from the right
  gift->UICar = car;
  GameObject* holder = MakeWidget("GiftBoxHolder", &car->transform(), {390, 860, 300, 300});
  gift->UIGiftBoxHolder = holder;
  GameObject* box = MakeImage("GiftBox", &holder->transform(), {390, 860, 300, 300}, "gift_box")->gameObject();
  AnchorAtCentre(*box);
  gift->UIGiftBox = box;
  gift->UIGiftBoxAnimator = box->AddComponent<Animator>();
  gift->particle = GameObject::Create("Particle", &panel->transform())->AddComponent<ParticleSystem>();
  MakeButton("Open", &car->transform(), {390, 700, 300, 120}, "Open", Call(gift, &UICharacterGift::OpenGiftBox));
  gift->UIUseCoinButton =
      MakeButton("UseCoin", &panel->transform(), {640, 300, 300, 120}, "Coins", Call(buttons, &UIButton::PurchasePopUp))
          ->gameObject();
  Button* back =
      MakeButton("Back", &panel->transform(), {140, 300, 300, 120}, "Back", Call(gift, &UICharacterGift::Back));
  // A second listener on the same button: the first, given to MakeButton, goes to the gift
  // component, and this one hides the panel.
  back->onClick.AddListener(SetShown(panel, false));
  gift->UIBackButton = back->gameObject();
  panel->SetActive(false);
  return panel;
}

// Builds all parts of the page in their active state, passing each to UIGameOver, and hides the
// timed ones in one loop at the end. A new part that should appear later has to join that list.
void BuildGameOver(GameObject& root, const BattleData& d) {
  MakePageRoot(root);
  Transform* page = &root.transform();
  auto* over = root.AddComponent<UIGameOver>();
  auto* buttons = root.AddComponent<UIButton>();
  MakePanel("Backdrop", page, kFull, "gameover_backdrop", Palette::DIM);
  CoinCounter* balance = CoinLabel(page, {780, 1790, 280, 100});
  over->level = MakeLabel("Level", page, {340, 1650, 400, 100}, "");
  over->levelComplete = MakePanel("LevelComplete", page, {190, 1480, 700, 140}, "banner_complete", kGold)->gameObject();
  MakeLabel("Text", &over->levelComplete->transform(), {210, 1490, 660, 120}, "LEVEL COMPLETE!");
  // Shares its rectangle with the complete banner, so the two are meant to be shown one at a time.
  over->levelFailed =
      MakePanel("LevelFailed", page, {190, 1480, 700, 140}, "banner_failed", Color(0.6f, 0.2f, 0.2f, 1))->gameObject();
  MakeLabel("Text", &over->levelFailed->transform(), {210, 1490, 660, 120}, "LEVEL FAILED");
  // The tip is a child of the failed banner although it stands well below it, at 1195 against
  // 1480, so it comes and goes with the banner and needs no switch of its own.
  over->failedTip = MakeLabel("Tip", &over->levelFailed->transform(), {90, 1195, 900, 90}, "");
  over->failedTip->fontSize = 42;
  over->failedTip->color = kGold;
  Image* glow = MakeImage("Glow", page, {240, 1180, 600, 300}, "glow");
  glow->color = Color(1, 0.9f, 0.4f, 0.35f);
  over->glowImage = glow->gameObject();
  over->coinPanel = MakePanel("CoinPanel", page, {290, 1300, 500, 140}, "coin_panel", kBoxBlue)->gameObject();
  MakeImage("CoinIcon", &over->coinPanel->transform(), {310, 1330, 80, 80}, "icon_coin");
  over->score = MakeLabel("Score", &over->coinPanel->transform(), {400, 1310, 370, 120}, "");
  balance->source = over->coinPanel->GetComponent<RectTransform>();  // the level's coins fly up from it
  // Takes nearly the same strip as the failed tip (1200 to 1290 against 1195 to 1285), which works
  // because one belongs to a win and the other to a loss.
  over->levelCompleteBonus =
      MakePanel("LevelCompleteBonus", page, {290, 1200, 500, 90}, "bonus_banner", kGold)->gameObject();
  MakeLabel("Text", &over->levelCompleteBonus->transform(), {300, 1205, 480, 80}, "LEVEL BONUS x10");

  BuildSpinner(page, *over, d.scene.spinner);
  BuildOffers(page, *over, buttons);
  // Made before its button, because the button's listener captures the panel.
  GameObject* giftPanel = BuildGiftPanel(page, buttons);
  Button* gift =
      MakeButton("Gift", page, {720, 560, 320, 200}, "Gift Box", Call(buttons, &UIButton::OpenCharacterGiftPanel));
  // Holds a Ref and tests it, so a press after the panel has been destroyed does nothing.
  gift->onClick.AddListener([panel = Ref<GameObject>(giftPanel)] {
    if (panel) panel->SetActive(true);
  });
  giftPanel->transform().SetAsLastSibling();  // drawn and hit over the rest of the page
  Face(MakeButton("Get500", page, {720, 400, 320, 120}, "+500", Call(over, &UIGameOver::GiveCoin)), Palette::VIDEO);

  over->retryButton =
      MakeButton("Retry", page, {40, 240, 300, 130}, "Retry", Call(buttons, &UIButton::Replay))->gameObject();
  over->nextButton =
      Face(MakeButton("Next", page, {390, 240, 300, 130}, "Next", Call(buttons, &UIButton::NextLevel)), Palette::GO)
          ->gameObject();
  Face(MakeButton("Home", page, {740, 240, 300, 130}, "Home", Call(buttons, &UIButton::Home)), Palette::ALERT);
  // What the page shows in its own time starts hidden, so that nothing flashes up for a frame.
  for (const Ref<GameObject>& g : {over->spinner, over->levelCompleteBonus, over->coinPanel, over->glowImage,
                                   over->nextButton, over->levelComplete, over->levelFailed})
    g->SetActive(false);
}

// One collectible item of a carousel: its picture, its lock and its button (select, or buy first).
void BuildItem(Transform* content, const std::string& id, const std::string& key, int price, float x, float y) {
  GameObject* item = MakePanel(id, content, {x, y, 200, 200}, "item_" + id, Color::White())->gameObject();
  AnchorAtCentre(*item);
  auto* info = item->AddComponent<ItemInfo>();
  // The items of one carousel share this key, while the two carousels use different ones, so
  // choosing a stick does not touch the chosen character.
  info->key = key;
  // Characters are busts, sticks are sticks, each in a colour of its own.
  static const Color kItemColours[] = {Color(0.25f, 0.55f, 0.95f), Color(0.9f, 0.35f, 0.3f), Color(0.35f, 0.75f, 0.35f),
                                       Color(0.85f, 0.6f, 0.2f), Color(0.6f, 0.4f, 0.85f)};
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test: true for "stick1", false for "char1".
  const bool stick = id.rfind("stick", 0) == 0;
  // Skips the word and reads the number after it: "char2" gives 2, and "char7" would wrap to 7 % 5
  // = 2 and share its colour. Text that is no number reads as 0, and a negative is raised to 0
  // before the unsigned cast. An id that is not a stick must have at least four characters, or the
  // read starts past its end.
  const size_t index =
      static_cast<size_t>(std::max(0, std::atoi(id.c_str() + (stick ? 5 : 4)))) % std::size(kItemColours);
  // The prefix is put before the whole id, so the picture names are "stick_stick1" and
  // "portrait_char2".
  MakeImage("Picture", &item->transform(), {x + 30, y + 30, 140, 140}, (stick ? "stick_" : "portrait_") + id)->color =
      kItemColours[index];
  info->locker = MakeImage("Lock", &item->transform(), {x + 60, y + 60, 80, 80}, "icon_lock")->gameObject();
  // The label hangs 50 pixels below the item's box. The price is used for this text alone; the
  // ItemInfo gets only the key and the lock here.
  MakeLabel("Price", &item->transform(), {x, y - 50, 200, 40}, price > 0 ? std::to_string(price) : "FREE");
  item->AddComponent<Button>()->onClick.AddListener(Call(info, &ItemInfo::Select));
  item->AddComponent<PressFeedback>();
}

// The order of the calls matters: SetUp before scrollPanel is used as the items' parent, and
// Initialize once the items are in it.
ScrollSnapLayoutGroup* BuildCarousel(Transform* page, const std::string& name, Rect r, const std::string& key,
                                     const std::vector<std::pair<std::string, int>>& items) {
  GameObject* view = MakeWidget(name, page, r);
  view->AddComponent<RectMask2D>();
  auto* carousel = view->AddComponent<ScrollSnapLayoutGroup>();
  carousel->SetUp();
  // Laid out inside its own rectangle, not stretched over the page.
  auto* rect = view->GetComponent<RectTransform>();
  // With both anchors in the bottom left corner the size delta is the size itself and the position
  // is that of the centre: {40, 1100, 1000, 480} gives (540, 1340).
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetSizeDelta({r.w, r.h});
  rect->SetAnchoredPosition({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  carousel->spacing = 260;
  carousel->selectedSize = 1.3f;
  // Each item is created at the same spot, the middle of the view less half its 200 pixels, for
  // example (440, 1240). Spreading them out is left to the layout group.
  for (const auto& [id, price] : items)
    BuildItem(&carousel->scrollPanel->transform(), id, key, price, r.x + r.w * 0.5f - 100, r.y + r.h * 0.5f - 100);
  carousel->Initialize();
  view->SetActive(false);  // the page opens it on the stored item, then shows it
  return carousel;
}

void BuildPurchase(GameObject& root) {
  MakePageRoot(root);
  Transform* page = &root.transform();
  auto* purchase = root.AddComponent<UIPurchase>();
  auto* buttons = root.AddComponent<UIButton>();
  MakePanel("Backdrop", page, kFull, "store_backdrop", Color(0.12f, 0.1f, 0.2f, 1));
  // Encloses both the label and the icon to its left, which starts at x = 710, so the balance can
  // be switched as a whole through coinRoot.
  GameObject* coins = MakeWidget("CoinRoot", page, {700, 1780, 380, 120});
  purchase->coinRoot = coins;
  Text* label = CoinLabel(&coins->transform(), {780, 1790, 280, 100})->label.get();
  // This label carries the store's own currency component on top of the two that CoinLabel adds,
  // all bound to the same Text.
  auto* pageCoins = label->gameObject()->AddComponent<UIPurchasePageCurrency>();
  pageCoins->currencyText = label;
  purchase->currency = label;
  MakeLabel("Title", page, {240, 1650, 600, 100}, "STORE");
  // The number beside each id is the price shown, and 0 reads as FREE, so each carousel begins
  // with a free item.
  purchase->playerGroup = BuildCarousel(page, "Characters", {40, 1100, 1000, 480}, "selected_character",
                                        {{"char0", 0}, {"char1", 500}, {"char2", 1000}});
  purchase->stickGroup =
      BuildCarousel(page, "Sticks", {40, 520, 1000, 480}, "selected_stick", {{"stick0", 0}, {"stick1", 500}});
  Face(MakeButton("Back", page, {40, 240, 300, 130}, "Back", Call(buttons, &UIButton::Back)), Palette::QUIET);
  Face(MakeButton("GetCoins", page, {740, 240, 300, 130}, "Coins", Call(buttons, &UIButton::PurchasePopUp)),
       Palette::WARM);
}
}  // namespace

// The builders run later, when a page is made, so the two that need the data hold their own shared
// pointer and keep it alive. The result is filled by position: menu, game play, game over,
// purchase.
PageTemplates MakePageTemplates(std::shared_ptr<const BattleData> data) {
  return {Template("MenuPage", [data](GameObject& root) { BuildMenu(root, *data); }),
          Template("GamePlayPage", BuildGamePlay),
          Template("GameOverPage", [data](GameObject& root) { BuildGameOver(root, *data); }),
          Template("PurchasePage", BuildPurchase)};
}

}  // namespace content::battle

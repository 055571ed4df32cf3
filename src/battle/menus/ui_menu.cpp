/*
 * Fills the menu page when it starts and drives the first-play tutorial as a state machine whose
 * step is kept in PlayerPrefs, so it carries over from one menu visit to the next. TutorialCheck
 * sets the page up for the stored step; DoNextStep runs after the player's purchase or drag,
 * rearranges what can be touched, and stores the following step. The tutorial names units by their
 * position in the player's army list, so it depends on the order in which units were added.
 */
#include "battle/menus/ui_menu.h"

#include "ad_mediation/fennock_ads.h"
#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/global_data.h"
#include "battle/grid_view.h"
#include "battle/input_handler.h"
#include "battle/level_controller.h"
#include "battle/level_view.h"
#include "battle/menus/navigation.h"
#include "battle/menus/ui_guide.h"
#include "battle/player_controller.h"
#include "battle/unit_info.h"
#include "meta/analytics_service.h"
#include "meta/score_labels.h"
#include "meta/store_manager.h"
#include "meta/ui_page.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/physics3d/collider.h"
#include "toolkit/screen_helpers.h"

using FennockStudio::FennockAds;
using FennockStudio::PlacementName;

namespace {
// Null for a position past the end of the army as well as for a missing player controller, so
// callers may name a unit that does not exist.
CommonView* ArmyUnit(size_t position) {
  PlayerController* pc = Controller::Player();
  return pc && position < pc->mainPlayerCommonView.size() ? pc->mainPlayerCommonView[position].get() : nullptr;
}
LevelView* CurrentLevelView() {
  const LevelController* lc = Controller::Level();
  return lc ? lc->currentLevelView.get() : nullptr;
}
void SetStep(int step) {
  PlayerPrefs::SetInt(LevelController::LEVEL_TUTORIAL_KEY, step);
  Debug::Log("Tutorial step " + std::to_string(step));
}
}  // namespace

void UIMenu::Awake() { Instance.Register(this); }

bool UIMenu::OnMessage(const std::string& message, const std::function<void(bool)>& isFinished) {
  return UIPage::AnswerAtOnce(message, isFinished);
}

void UIMenu::Start() {
  AnalyticsService::currentLevelUnlockedCardName.clear();
  ShowObject(bubblePopObj, false);
  anim = GetComponent<Animator>();
  // These flags are static and keep their values across scene loads, so each start of the menu
  // resets them.
  GlobalData::isGameOver = false;
  GlobalData::isInGamePlay = false;
  UIGamePlayCurrency::UpdateCurrency(StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY));

  const LevelController* lc = Controller::Level();
  const int n = lc ? lc->GetCurrentLevelNo() : 0;
  if (currentLevel) currentLevel->text = "LEVEL " + std::to_string(n);
  Debug::Log("Main menu: LEVEL " + std::to_string(n) + ", " +
             std::to_string(StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY)) + " coins");
  if (lc && !lc->levels.empty()) {
    const int i = lc->GetCurrentLevelIndex();
    if (currentArenaImage) currentArenaImage->sprite = lc->levels[static_cast<size_t>(i)].levleImage;
    if (nextArenaImage) nextArenaImage->sprite = lc->levels[NextArenaIndex(i, lc->levels.size())].levleImage;
  }
  ColourLevelIndicators(n);

  ShowHand(false);
  // Cleared before the tutorial check starts, so that a hint shown by the check is not wiped
  // afterwards.
  if (UIGuide* g = guide.get()) g->Clear();
  StartCoroutine(TutorialCheck());
  FennockAds::Instance()->DestroyMREC(PlacementName::MainMenu);
}

size_t UIMenu::NextArenaIndex(int i, size_t count) {
  // Index 3 of 30 levels gives 10 and index 12 gives 23; with only six levels both lie outside the
  // list and give 0.
  const size_t next = i <= 9 ? 10 : static_cast<size_t>(i) + 11;
  // Only six levels are promised: a list too short for the arena to come shows the first one.
  return next < count ? next : 0;
}

void UIMenu::ColourLevelIndicators(int n) {
  auto paint = [this](int k, const Color& c) {
    if (k >= 0 && static_cast<size_t>(k) < levelIndicatorList.size())
      if (Image* i = levelIndicatorList[static_cast<size_t>(k)].get()) i->color = c;
  };
  // Adding the block length before the second remainder keeps a negative n in range. Level 23
  // gives 3, and level 20 gives 0, which stands for the tenth place and becomes 10.
  int p = ((n % LEVELS_PER_BLOCK) + LEVELS_PER_BLOCK) % LEVELS_PER_BLOCK;
  if (p == 0) p = LEVELS_PER_BLOCK;
  // The boss colour goes first so that the current colour can replace it on a boss level. Level 23
  // paints 1 and 2 as passed, 3 as current, 4 to 9 white and 10 as boss; level 20 paints 1 to 9 as
  // passed and 10 as current.
  paint(LEVELS_PER_BLOCK, bossLevelColor);
  for (int k = 1; k < p; ++k) paint(k, passedLevelColor);
  paint(p, currentLevelColor);
  for (int k = p + 1; k < LEVELS_PER_BLOCK; ++k) paint(k, Color::White());
}

void UIMenu::UpdateAllUnityPrice() {
  for (const Ref<UnitInfo>& card : allUnityInfoList)
    if (card) card->UpdatePrice();
}

// Switches the object of the tutorial animator; the guide's own hand is shown and hidden by
// UIGuide.
void UIMenu::ShowHand(bool on) {
  if (tutorialAnim) tutorialAnim->gameObject()->SetActive(on);
}

void UIMenu::PointAtCard(size_t card, const char* hint) {
  // A card outside the list leaves the hint without a hand, since the guide hides the hand when it
  // has no widget.
  UnitInfo* info = card < allUnityInfoList.size() ? allUnityInfoList[card].get() : nullptr;
  if (UIGuide* g = guide.get()) g->Point(hint, info ? info->gameObject() : nullptr);
}

void UIMenu::PointAtPlay() {
  if (UIGuide* g = guide.get()) g->Point(UIGuide::TAP_PLAY, playButton.get());
}

void UIMenu::RefuseDrag(DragRefusal why) {
  if (UIGuide* g = guide.get()) g->Toast(UIGuide::RefusalText(why));
}

void UIMenu::SetDraggable(size_t armyPosition, bool on) {
  if (CommonView* u = ArmyUnit(armyPosition))
    if (InputHandler* ih = u->inputHandler.get()) ih->isInGenUpdateMode = on;
}

void UIMenu::SetCellTouch(size_t position, bool on) {
  if (LevelView* lv = CurrentLevelView())
    if (GridView* cell = lv->GridAt(position))
      if (auto* touch = cell->GetComponent<BoxCollider>()) touch->SetEnabled(on);
}

void UIMenu::SetCellTouch(bool on) {
  // The lesson cell is skipped in both directions: switching the others off leaves it as the one
  // place a drop can land, and switching them on again has nothing to restore there.
  if (LevelView* lv = CurrentLevelView())
    for (size_t i = 0; i < lv->gridList.size(); ++i)
      if (i != LESSON_CELL) SetCellTouch(i, on);
}

Routine UIMenu::TutorialCheck() {
  const int step = PlayerPrefs::GetInt(LevelController::LEVEL_TUTORIAL_KEY);
  if (step > 5) co_return;
  // The army restores itself in the first frame; the lesson addresses its units.
  co_await NextFrame();
  ShowHand(true);
  // Every unit is locked first; a card lesson then frees the one at position 0.
  if (PlayerController* pc = Controller::Player())
    for (size_t i = 0; i < pc->mainPlayerCommonView.size(); ++i) SetDraggable(i, false);
  switch (step) {
    case 1:
      ++LevelController::tutorialCounter;
      ShowObject(allUnitCardHolder, false);
      ShowHand(false);
      PointAtPlay();  // the first fight, with the starting army alone
      // Stored before the fight begins, so the next visit to the menu opens with the archer
      // lesson.
      SetStep(2);
      break;
    case 2:
      CardLesson(0, 1, "archar");
      PointAtCard(0, UIGuide::BUY_ARCHER);
      break;
    case 4:
      CardLesson(1, 0, "sword");
      PointAtCard(1, UIGuide::BUY_SWORD);
      break;
    default: break;
  }
}

void UIMenu::CardLesson(size_t lessonCard, size_t otherCard, const char* handFlag) {
  ShowObject(guidePanel, true);
  if (anim) anim->gameObject()->SetActive(true);
  ShowObject(allUnitCardHolder, true);
  // With the other card disabled, only the lesson's own card can be bought and the army grows in
  // the order DoNextStep expects.
  if (otherCard < allUnityInfoList.size())
    if (UnitInfo* other = allUnityInfoList[otherCard].get())
      if (other->itemButton) other->itemButton->interactable = false;
  if (tutorialAnim) tutorialAnim->SetBool(handFlag, true);
  if (lessonCard < allUnityInfoList.size())
    if (UnitInfo* card = allUnityInfoList[lessonCard].get()) {
      // The purchase charges this field, so it has to change together with the label or the player
      // would pay a different price from the one shown.
      card->price = TUTORIAL_PRICE;
      if (card->priceText) card->priceText->text = std::to_string(TUTORIAL_PRICE);
      if (card->itemButton) card->itemButton->interactable = true;
    }
  SetDraggable(0, true);
}

// Acts on the stored step, not on the card passed in. Each handled case stores the next step, so
// one finished action must lead to exactly one call; a second call would already carry out the
// following step.
void UIMenu::DoNextStep(UnitInfo*) {
  ++LevelController::tutorialCounter;
  switch (PlayerPrefs::GetInt(LevelController::LEVEL_TUTORIAL_KEY)) {
    case 2: {
      SetCellTouch(false);
      if (tutorialAnim) {
        tutorialAnim->SetBool("archar", false);
        tutorialAnim->SetBool("move", true);
      }
      for (const Ref<GameObject>& g : {playButton, guidePanel, allUnitCardHolder}) ShowObject(g, false);
      // The bought archer is at position 1, because the purchase appends it to the army before
      // calling this method. Only the starting archer at position 0 stays free to move.
      SetDraggable(1, false);
      // With the cells' touch targets off the bought archer cannot find its cell by itself: it is
      // recorded where the purchase put it (the lesson cell, or the free cell when that was taken).
      if (LevelView* lv = CurrentLevelView()) {
        GridView* cell = lv->GridAt(ARCHER_CELL);
        // Repeats the choice PurchaseThisUnit made when it placed the archer. The two must change
        // together, or the unit would be recorded on a cell where it does not stand.
        if (!cell || !cell->IsFree()) cell = lv->GetAnEmptyGrid();
        if (CommonView* bought = ArmyUnit(1); bought && cell) cell->SetAsSetteled(bought);
        if (UIGuide* g = guide.get()) g->ShowDrag(UIGuide::DRAG_ONTO_CELL, ArmyUnit(0), lv->GridAt(LESSON_CELL));
      }
      SetStep(3);
      break;
    }
    case 3:
      ShowHand(false);
      ShowObject(cardPanelHolder, false);
      ShowObject(playButton, true);
      PointAtPlay();
      // Both archers are locked again once the drag is done, and the play button is the next thing
      // to press.
      SetDraggable(0, false);
      SetDraggable(1, false);
      SetCellTouch(true);
      SetStep(4);
      break;
    case 4:
      if (tutorialAnim) {
        tutorialAnim->SetBool("sword", false);
        tutorialAnim->SetBool("merge", true);
      }
      for (const Ref<GameObject>& g : {guidePanel, playButton, cardPanelHolder}) ShowObject(g, false);
      // The bought archer at position 1 is the one to drag; the starting archer and the new sword
      // at position 2 are held still, so the merge can only be made in the direction the hand
      // shows.
      SetDraggable(1, true);
      SetDraggable(2, false);
      SetDraggable(0, false);
      SetCellTouch(SWORD_CELL, true);
      // The draggable archer goes onto the other one.
      if (UIGuide* g = guide.get()) {
        // The drag's target is the cell the starting archer occupies now, not a fixed one. If it
        // cannot be found, the hint still appears but the hand stays hidden.
        CommonView* other = ArmyUnit(0);
        InputHandler* ih = other ? other->inputHandler.get() : nullptr;
        g->ShowDrag(UIGuide::MERGE, ArmyUnit(1), ih ? ih->currentGridView.get() : nullptr);
      }
      SetStep(5);
      break;
    case 5:
      if (tutorialAnim) tutorialAnim->SetBool("merge", false);
      ShowHand(false);
      // The two purchases of the lessons do not count towards the prices that follow.
      PlayerPrefs::SetInt("archar", 1);
      PlayerPrefs::SetInt("sword", 1);
      SetDraggable(0, true);
      SetDraggable(1, true);
      SetCellTouch(true);
      ShowObject(cardPanelHolder, false);
      ShowObject(playButton, true);
      PointAtPlay();
      // TutorialCheck returns early for any step above 5, so from here on the menu starts without
      // lessons.
      SetStep(LevelController::TUTORIAL_DONE);
      break;
    default: break;
  }
}

void UIMenu::OpenSettingsButton() {
  if (GameObject* s = settingsMoreButton.get()) s->SetActive(!s->activeSelf());
}

void UIMenu::CloseSettingsButton() { ShowObject(settingsMoreButton, false); }

void UIMenu::ShowHome() {
  if (anim) anim->SetTrigger("Home");
}

void UIMenu::HideHome() {
  if (anim) anim->SetTrigger("HideHomeSection");
}

void UIMenu::Back() {
  if (Navigation* nav = Navigation::Instance.get()) nav->LoadScene(0, true);
}

// Start sets this flag back to false when the menu comes up again.
void UIMenu::OnExit() { GlobalData::isInGamePlay = true; }

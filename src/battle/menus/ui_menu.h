// The battle's main menu page: the level label and the row of level indicators, the pictures of this
// arena and of one to come, the unit cards, the play button, and the first-play tutorial.
//
// Tutorial ("LEVEL_TUTORIAL_KEY", 6 = done), checked when the menu starts and advanced by DoNextStep:
//   1  the first visit: the cards are hidden; the player fights with the starting archer     -> 2
//   2  card lesson: the archer card costs 2; buying it puts the archer on cell 1             -> 3
//   3  the starting archer is dragged onto cell 12 (the only cell that takes it)             -> 4
//   4  the next visit's card lesson: the sword card costs 2; the sword goes to cell 13       -> 5
//   5  the two archers are merged; the archer and sword counters start again from 1          -> 6
// While the tutorial runs only the unit it is about can be dragged. At every step the guide (UIGuide)
// shows what to do: a hint, and the hand on the card or the play button to press, or dragging the
// unit to move onto its glowing cell; a refused drag gets a short notice.
#pragma once

#include <string>
#include <vector>

#include "platform/core/scene_singleton.h"
#include "battle/input_handler.h"
#include "platform/core/engine.h"
#include "platform/render/animator.h"
#include "platform/ui/interface_layer.h"

class UIGuide;
class UnitInfo;

class UIMenu : public Behaviour {
 public:
  static inline SceneSingleton<UIMenu> Instance;

  // The level indicators: levels come in blocks of ten, the tenth being the boss level.
  static constexpr int LEVELS_PER_BLOCK = 10;
  static constexpr int TUTORIAL_PRICE = 2;
  // Grid positions the tutorial uses.
  static constexpr int LESSON_CELL = 12, SWORD_CELL = 13, ARCHER_CELL = 1;

  Ref<GameObject> settingsMoreButton;
  Ref<Animator> anim;  // the page's own, looked up at start
  Ref<Text> currentLevel;
  Ref<GameObject> bubblePopObj;
  Ref<GameObject> allUnitCardHolder;  // the row of cards
  std::vector<Ref<UnitInfo>> allUnityInfoList;
  Ref<Image> currentArenaImage;
  Ref<Image> nextArenaImage;
  std::vector<Ref<Image>> levelIndicatorList;  // at least 11; indicator 0 is never coloured
  Color passedLevelColor{0.4f, 0.8f, 0.4f, 1};
  Color currentLevelColor{1, 0.8f, 0.2f, 1};
  Color bossLevelColor{0.9f, 0.2f, 0.2f, 1};
  Ref<GameObject> guidePanel;
  Ref<Animator> tutorialAnim;  // the tutorial hand
  Ref<GameObject> playButton;
  Ref<GameObject> cardPanelHolder;
  Ref<UIGuide> guide;  // the tutorial's hints and hand, and the notices of refused drags

  void Awake() override;
  void Start() override;
  bool OnMessage(const std::string& message, const std::function<void(bool)>& isFinished) override;
  bool WantsUpdates() const override { return false; }

  void UpdateAllUnityPrice();
  // The tutorial's next step, after the current step's action was done (info: the card bought).
  void DoNextStep(UnitInfo* info);
  void OpenSettingsButton();
  void CloseSettingsButton();
  void ShowHome();
  void HideHome();
  void Back();
  void OnExit();
  // A drag that did not go where the player let go: a short notice says why.
  void RefuseDrag(DragRefusal why);

  // The picture index of the arena to come, for level index i among count levels.
  static size_t NextArenaIndex(int i, size_t count);
  // Colours the indicators for level number n.
  void ColourLevelIndicators(int n);

 private:
  Routine TutorialCheck();
  void CardLesson(size_t lessonCard, size_t otherCard, const char* handFlag);
  void ShowHand(bool on);
  // The guide's hand on a card of the row, or on the play button.
  void PointAtCard(size_t card, const char* hint);
  void PointAtPlay();
  // Whether the unit at a position of the army may be dragged.
  static void SetDraggable(size_t armyPosition, bool on);
  // Cell touch targets on or off, except the lesson cell, which keeps its own.
  static void SetCellTouch(bool on);
  static void SetCellTouch(size_t position, bool on);
};

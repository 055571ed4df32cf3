// The page manager of the battle scene: one full-screen page at a time (the main menu, the battle
// display, the game-over page, the purchase page), swapped behind an animated loading panel. It also
// holds the card collection and the reveal of a new card when a merge makes a new generation.
//
// A swap, Show(template, isToDestroy, isToShowLoadingPanel):
//   1. dropped while another swap runs (isLoading);
//   2. with the panel: it grows from scale 20 to 1.13 over 0.7 s, covering the screen;
//   3. the current page hears "OnUIDisabling" and the swap waits for its answer (the first answer
//      counts; the page is destroyed then when asked); with no current page the swap stops here and
//      stays running;
//   4. the new page is made from the template under the first child of the canvas, filling it, named
//      after the template, and becomes the current page;
//   5. the panel is set to scale 1.2 and hidden 0.3 s later (after every swap).
//
// Saved: "ArcherGenUnlocked" and "MeleeGenUnlocked", the highest generation of the archer and the
// sword whose card was revealed (0 when none).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

// One card of the reveal: its object and its name label.
struct MergeCard {
  Ref<GameObject> cardObj;
  Ref<Text> cardText;
};

// One slot of the card collection: its locked and its unlocked face.
struct CardPanel {
  Ref<GameObject> lockedCard;
  Ref<GameObject> unlockedCard;
};

class UI : public Behaviour {
 public:
  static constexpr const char* ARCHER_GEN_UNLOCKED = "ArcherGenUnlocked";
  static constexpr const char* MELEE_GEN_UNLOCKED = "MeleeGenUnlocked";

  // The first one created; a later one does not replace it while it lives.
  static inline SceneSingleton<UI> Instance;

  Ref<Canvas> UICanvas;  // new pages go under its first child
  Ref<GameObject> canvas;
  Ref<GameObject> nativeAdCanvas;  // optional; shown with the game-over page
  Ref<Image> iLoadingPanel;
  Template menuPrefab, gamePlayPrefab, gameOverPrefab, purchasePrefab;
  std::vector<Template> pages;
  Template previousActivePage;
  Ref<GameObject> currentActivePage;
  bool isLoading = false;

  Ref<GameObject> cardCollectionPannel, archerPannelCardCollection, archarWhiteBar;
  Ref<Text> archarCardText;
  std::vector<CardPanel> archarCardList;  // one per archer generation, generation 0 first
  Ref<GameObject> swordPanelCardCollection;
  Ref<Text> swordCardText;
  Ref<GameObject> swordWhiteBar;
  std::vector<CardPanel> meleeCardList;
  Color selectColor = Color::White(), nonSelectColor{0.6f, 0.6f, 0.6f, 1};
  Ref<GameObject> mergePannel;
  Ref<CanvasGroup> mergeEffectGroup;
  Ref<GameObject> glowEffect, newCardUnlockImage, GotItButton;
  Ref<GameObject> archerParent;
  std::vector<MergeCard> archerGenarations;  // by generation
  Ref<GameObject> meleeParent;
  std::vector<MergeCard> meleGenarations;
  Ref<Image> cardBlocker;
  // The colour the blocker starts each reveal in, opaque, before it fades: a light that the new card
  // comes out of (a dark one would black out the screen while the blocker still covers it).
  Color cardBlockerColor{1.0f, 0.98f, 0.9f, 1.0f};

  void Awake() override;
  // Marks the page placed in the scene as the first page.
  void Start() override;
  bool WantsUpdates() const override { return false; }

  void Show(const Template& page, bool isToDestroy, bool isToShowLoadingPanel);
  // Asks the current page to hide, removes it (destroying it when asked) and calls isFinished(true).
  void Hide(const std::function<void(bool)>& isFinished, bool isToDestroy);
  // Moves trans's local position linearly to position; ends on the frame the move arrives.
  static Routine MoveTo(Transform* trans, Vector3 position, float duration);
  void RemoveAds();
  void ShowHideMrecAd(bool show);

  // The reveal of archer or sword generation g made by a merge, when no card of g or above was
  // revealed yet; other kinds have no cards.
  void ShowMergeUI(const std::string& ID, int Genaration);
  void HideMergePannel();
  // Opens the collection: the cards up to the stored generation of each line unlocked, the rest locked.
  void ShowCardCollectionUI();
  void OpenCardBox(bool isThisArcharTab);

 private:
  Routine Swap(Template page, bool isToDestroy, bool isToShowLoadingPanel);
  // The panel's own grow animation; it ends on the frame that reaches the target.
  Routine ScalePanel(float target, float duration);
  void HideCurrentPage(bool isToDestroy, const std::function<void()>& then);
  Routine Reveal(int g, Ref<GameObject> holder, std::vector<MergeCard> cards, std::string key);
};

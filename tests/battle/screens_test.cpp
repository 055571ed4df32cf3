// The screens around the battle's pages: the page swap and its timing, the back key, both pop-ups
// with their texts and actions, the merge reveal with the card collection, and the units' names on
// every card.
#include <gtest/gtest.h>

#include <limits>

#include "battle/menus/navigation.h"
#include "battle_fixture.h"
#include "meta/incentive_pop_up.h"
#include "meta/pop_up.h"
#include "meta/ui.h"
#include "battle/menus/ui_menu.h"
#include "meta/ui_page.h"

namespace {

// What a page component heard (kept outside the page, which the swap destroys).
struct Witnessed {
  std::vector<std::string> heard;
  bool nextPageExisted = false;
  bool answerTwice = false;
  std::function<void(bool)> kept;
};

// A page component that notes what it heard and whether the next page existed by then; it answers
// "OnUIDisabling" twice, or keeps the answer for later.
class PageWitness : public Behaviour {
 public:
  Witnessed* record = nullptr;
  bool OnMessage(const std::string& m) override {
    record->heard.push_back(m);
    return true;
  }
  bool OnMessage(const std::string& m, const std::function<void(bool)>& isFinished) override {
    record->heard.push_back(m);
    record->nextPageExisted = GameObject::Find("Canvas/Pages/PurchasePage") != nullptr;
    if (record->answerTwice) {
      isFinished(true);
      isFinished(true);
    } else {
      record->kept = isFinished;
    }
    return true;
  }
  bool WantsUpdates() const override { return false; }
};

class ScreensTest : public BattleTest {
 protected:
  UI& Pages() { return *UI::Instance; }
  GameObject* Panel() { return Pages().iLoadingPanel->gameObject(); }
  int PagesNamed(const std::string& name) {
    int n = 0;
    for (Transform* t : GameObject::Find("Canvas/Pages")->transform().children())
      n += t->gameObject()->name() == name && !t->gameObject()->IsDestroying();
    return n;
  }
  PopUp& Question() { return *PopUp::Instance; }
};

TEST_F(ScreensTest, ASwapCoversTheScreenHidesTheOldPageFirstAndDropsASecondShow) {
  SeedReturningPlayer(0);
  Enter();
  Witnessed w;
  w.answerTwice = true;
  GameObject::Find(content::battle::MENU_PATH)->AddComponent<PageWitness>()->record = &w;
  Pages().Show(Pages().purchasePrefab, true, true);
  EXPECT_TRUE(Panel()->activeSelf());
  EXPECT_GT(Panel()->transform().localScale().x, 19.0f);  // from 20, one step already taken
  RunFor(0.35);
  EXPECT_GT(Panel()->transform().localScale().x, 1.13f);
  EXPECT_LT(Panel()->transform().localScale().x, 20.0f);
  EXPECT_TRUE(w.heard.empty()) << "the old page stays until the panel covers the screen";
  Pages().Show(Pages().gameOverPrefab, true, true);  // dropped: a swap runs
  RunFor(0.4);
  EXPECT_EQ(w.heard, std::vector<std::string>{UIPage::ON_UI_DISABLING});
  EXPECT_FALSE(w.nextPageExisted);
  EXPECT_EQ(PagesNamed("PurchasePage"), 1) << "answered twice, swapped once";
  EXPECT_EQ(PagesNamed("GameOverPage"), 0);
  EXPECT_FALSE(Shown(content::battle::MENU_PATH));
  EXPECT_EQ(Pages().previousActivePage.name(), "MenuPage");
  EXPECT_FALSE(Pages().isLoading);
  EXPECT_EQ(Panel()->transform().localScale().x, 1.2f);
  RunFor(0.35);
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_NE(GameObject::Find("Canvas/Pages/PurchasePage")->GetComponent<UIPage>(), nullptr);
}

TEST_F(ScreensTest, ASwapWaitsForALateAnswerAndCanKeepTheOldPage) {
  SeedReturningPlayer(0);
  Enter();
  GameObject* menu = GameObject::Find(content::battle::MENU_PATH);
  Objects::Destroy(menu->GetComponent<UIMenu>());  // only the witness answers, later
  Frames(1);
  Witnessed w;
  menu->AddComponent<PageWitness>()->record = &w;
  Pages().Show(Pages().purchasePrefab, false, false);
  Frames(10);
  EXPECT_EQ(PagesNamed("PurchasePage"), 0);
  EXPECT_TRUE(Pages().isLoading);
  w.kept(true);
  Frames(1);
  EXPECT_EQ(PagesNamed("PurchasePage"), 1);
  EXPECT_TRUE(Shown(content::battle::MENU_PATH)) << "not destroyed when not asked";
  // The panel was not shown, yet it is still set to 1.2 and switched off after 0.3 s.
  EXPECT_EQ(Panel()->transform().localScale().x, 1.2f);
  w.kept(true);  // a second answer to a finished swap does nothing
  RunFor(0.35);
  EXPECT_EQ(PagesNamed("PurchasePage"), 1);
  EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(ScreensTest, TheBackKeyAsksBeforeLeavingClosesPopUpsAndLeavesThePurchasePage) {
  SeedReturningPlayer(0);
  Enter();
  auto back = [this] {
    Input::QueueKey(KeyCode::Escape);
    Frames(1);
  };
  back();
  EXPECT_EQ(Question().details->text, "ARE YOU SURE YOU WANT TO EXIT??");
  EXPECT_EQ(Question().submitTextValue->text, "YES");
  EXPECT_EQ(Question().cancelTextValue->text, "NO");
  EXPECT_FALSE(Question().IsOpen()) << "open only once the box has grown";
  back();  // within the first 0.2 s: it asks again
  RunFor(0.3);
  EXPECT_TRUE(Question().IsOpen());
  back();
  RunFor(0.5);
  EXPECT_FALSE(Question().IsOpen());
  EXPECT_FALSE(Application::isQuitting());
  back();
  RunFor(0.3);
  ASSERT_TRUE(PressPath("PopUp/Canvas/Box/Submit"));
  RunFor(0.5);
  EXPECT_TRUE(Application::isQuitting());
  Application::Reset();

  // A paused game resumes when the back key closes a pop-up; the reward notice closes without its action.
  Question().Open("", "paused", "", "OK", true, {}, {});
  GlobalData::isInPause = true;
  Time::SetTimeScale(0);
  back();
  EXPECT_FALSE(GlobalData::isInPause);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  RunFor(0.5);
  int ran = 0;
  IncentivePopUp::Instance->Open("50 COINS!", "OK", false, [&](bool) { ++ran; });
  RunFor(0.3);
  back();
  RunFor(0.5);
  EXPECT_FALSE(IncentivePopUp::Instance->IsOpen());
  EXPECT_EQ(ran, 0);

  // During a fight nothing happens; on the purchase page the scene loads again, once.
  GlobalData::isInGamePlay = true;
  back();
  RunFor(0.3);
  EXPECT_FALSE(Question().IsOpen());
  GlobalData::isInGamePlay = false;
  ASSERT_TRUE(PressPath(std::string(content::battle::MENU_PATH) + "/Store"));
  RunFor(1.2);
  ASSERT_TRUE(Shown("Canvas/Pages/PurchasePage"));
  back();
  back();
  EXPECT_EQ(log.Count("Loading scene 0"), 1);
  RunFor(3.0);
  EXPECT_TRUE(Shown(content::battle::MENU_PATH));
  EXPECT_FALSE(Shown("Canvas/Pages/PurchasePage"));
}

TEST_F(ScreensTest, HomeLeadsBackToTheModeSelection) {
  SeedReturningPlayer(0);
  Enter();
  ASSERT_TRUE(PressPath(std::string(content::battle::MENU_PATH) + "/Home"));
  RunFor(3.0);
  EXPECT_EQ(engine->activeScene().name(), "MainMenu");
  ASSERT_TRUE(PressPath("Canvas/ModeSelection/Play3D"));
  RunFor(5.0);
  EXPECT_EQ(engine->activeScene().name(), "GamePlay");
}

TEST_F(ScreensTest, PopUpsShowTheirTextsAndRunTheirActionsWhenTheyClose) {
  SeedReturningPlayer(0);
  Enter();
  std::vector<std::string> ran;
  auto note = [&](const std::string& what) {
    return [&ran, what](bool ok) { ran.push_back(what + (ok ? "+" : "-")); };
  };

  Question().Open("ignored", "Nothing to press", "", "", false, note("submit"), note("cancel"));
  RunFor(0.5);
  EXPECT_EQ(TextAt("PopUp/Canvas/Box/Details"), "Nothing to press");
  EXPECT_FALSE(Shown("PopUp/Canvas/Box/Submit"));
  EXPECT_FALSE(Shown("PopUp/Canvas/Box/Cancel"));

  Question().Open("", "Sure?", "YES", "NO", false, note("submit"), note("cancel"));
  RunFor(0.5);
  ASSERT_TRUE(PressPath("PopUp/Canvas/Box/Submit"));
  RunFor(0.3);
  EXPECT_TRUE(ran.empty()) << "the action runs after the closing animation";
  RunFor(0.2);
  EXPECT_EQ(ran, std::vector<std::string>{"submit+"});
  EXPECT_FALSE(Shown("PopUp/Canvas"));

  Question().Open("", "At once", "YES", "NO", true, note("instant"), note("cancel"));
  EXPECT_TRUE(Question().IsOpen());
  ASSERT_TRUE(PressPath("PopUp/Canvas/Box/Submit"));
  EXPECT_EQ(ran.back(), "instant+");
  RunFor(0.5);

  Question().OpenRevivePopUp(note("revive"), note("no"));
  Question().Close(Question().isSubmitClicked);
  EXPECT_EQ(ran.back(), "revive+");
  EXPECT_FALSE(Question().IsOpen());

  // The reward notice's close buttons run the stored action too, and drop the presented character.
  IncentivePopUp& notice = *IncentivePopUp::Instance;
  notice.Open("50 COINS!", "OK", false, note("reward"));
  notice.showedCharacter = GameObject::Create("Shown");
  Ref<GameObject> character = notice.showedCharacter;
  RunFor(0.5);
  EXPECT_EQ(TextAt("IncentivePopUp/Canvas/RewardBox/Details"), "50 COINS!");
  notice.OpenCoinPopUp();
  RunFor(0.5);
  notice.Cancel(true);
  RunFor(0.5);
  EXPECT_EQ(ran.back(), "reward+");
  EXPECT_FALSE(character);
}

TEST_F(ScreensTest, TheRevealPlaysInOrderAndStoresTheHighestGeneration) {
  SeedReturningPlayer(0);
  Enter();
  UI& ui = Pages();
  ui.ShowMergeUI("archar", 1);
  EXPECT_TRUE(log.Contains("Merge reveal: archar generation 1"));
  EXPECT_TRUE(ui.mergePannel->activeSelf());
  EXPECT_TRUE(ui.cardBlocker->gameObject()->activeSelf());
  EXPECT_EQ(ui.cardBlocker->transform().localScale().x, 6.0f);
  EXPECT_TRUE(ui.archerGenarations[1].cardObj->activeSelf());
  EXPECT_FALSE(ui.newCardUnlockImage->activeSelf());
  EXPECT_FALSE(ui.GotItButton->activeSelf());
  RunFor(1.05);
  EXPECT_NEAR(ui.cardBlocker->transform().localScale().x, 1.55f, 1e-3f);
  EXPECT_NEAR(ui.mergeEffectGroup->alpha, 1.0f, 1e-3f);
  RunFor(0.4);
  EXPECT_FALSE(ui.cardBlocker->gameObject()->activeSelf());
  RunFor(0.5);
  EXPECT_NEAR(ui.archerParent->transform().localPosition().y, -36.0f, 1e-3f);
  EXPECT_TRUE(ui.newCardUnlockImage->activeSelf());
  EXPECT_FALSE(ui.GotItButton->activeSelf());
  RunFor(0.7);
  EXPECT_TRUE(ui.GotItButton->activeSelf());
  EXPECT_EQ(Prefs().GetInt(UI::ARCHER_GEN_UNLOCKED), 1);
  ASSERT_TRUE(PressPath("Canvas/MergePanel/GotIt"));
  EXPECT_FALSE(ui.mergePannel->activeSelf());

  // Generation 1 again, other kinds and generations without a card reveal nothing.
  const int before = log.Count("Merge reveal: ");
  ui.ShowMergeUI("archar", 1);
  ui.ShowMergeUI("spear", 1);
  ui.ShowMergeUI("sword", 99);
  EXPECT_EQ(log.Count("Merge reveal: "), before);

  // Two merges within one reveal: the lower one ends last and must not lower what is stored.
  ui.ShowMergeUI("sword", 3);
  RunFor(0.5);
  ui.ShowMergeUI("sword", 2);
  RunFor(4.0);
  EXPECT_EQ(Prefs().GetInt(UI::MELEE_GEN_UNLOCKED), 3);
}

TEST_F(ScreensTest, TheCollectionUnlocksTheCardsUpToTheStoredGeneration) {
  SeedReturningPlayer(0);
  Prefs().SetInt(UI::MELEE_GEN_UNLOCKED, 2);
  Enter();
  ASSERT_TRUE(PressPath(std::string(content::battle::MENU_PATH) + "/Cards"));
  UI& ui = Pages();
  EXPECT_TRUE(ui.cardCollectionPannel->activeSelf());
  EXPECT_TRUE(ui.archerPannelCardCollection->activeSelf());
  for (size_t g = 0; g < ui.meleeCardList.size(); ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(ui.meleeCardList[g].unlockedCard->activeSelf(), g <= 2);
    EXPECT_EQ(ui.meleeCardList[g].lockedCard->activeSelf(), g > 2);
    EXPECT_EQ(ui.archarCardList[g].unlockedCard->activeSelf(), g == 0);
  }
  ASSERT_TRUE(PressPath("Canvas/CardCollection/MeleeTab"));
  EXPECT_TRUE(ui.swordPanelCardCollection->activeSelf());
  EXPECT_FALSE(ui.archerPannelCardCollection->activeSelf());
  EXPECT_TRUE(ui.swordWhiteBar->activeSelf());
  EXPECT_FALSE(ui.archarWhiteBar->activeSelf());
  EXPECT_EQ(ui.archarCardText->color, ui.nonSelectColor);
  EXPECT_EQ(ui.swordCardText->color, ui.selectColor);
  ASSERT_TRUE(PressPath("Canvas/CardCollection/Close"));
  EXPECT_FALSE(ui.cardCollectionPannel->activeSelf());
}

TEST_F(ScreensTest, CardsTheRevealAndTheCollectionCallUnitsByTheirNamesNotTheirKeys) {
  SeedReturningPlayer(1000);
  Enter();
  UI& ui = Pages();
  const content::battle::BattleData data = ShippedData();
  // The unit cards of the menu, shown or not: each carries its kind's name.
  std::vector<Text*> labels;
  for (const Ref<UnitInfo>& card : UIMenu::Instance->allUnityInfoList) {
    const content::battle::UnitKindData* kind = data.Kind(card->unitID);
    ASSERT_NE(kind, nullptr);
    EXPECT_NE(kind->name, kind->id);
    Text* name = card->transform().Find("Name")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(name->text, kind->name);
    for (Text* t : card->gameObject()->GetComponentsInChildren<Text>(true)) labels.push_back(t);
  }
  EXPECT_EQ(TextAt(std::string(content::battle::CARDS_PATH) + "/archar/Name"), "Archer");
  EXPECT_EQ(TextAt(std::string(content::battle::CARDS_PATH) + "/sword/Name"), "Swordsman");
  // The reveal and the collection name each card by its kind and level.
  for (const auto& [cards, name] : {std::pair{&ui.archerGenarations, "Archer"}, {&ui.meleGenarations, "Swordsman"}})
    for (size_t g = 0; g < cards->size(); ++g)
      EXPECT_EQ((*cards)[g].cardText->text, name + std::string(" Lv ") + std::to_string(g + 1));
  for (GameObject* root : {ui.mergePannel.get(), ui.cardCollectionPannel.get()})
    for (Text* t : root->GetComponentsInChildren<Text>(true)) labels.push_back(t);
  ASSERT_TRUE(PressPath(std::string(content::battle::MENU_PATH) + "/Cards"));
  EXPECT_EQ(TextAt("Canvas/CardCollection/ArcherPage/Slot (0)/Unlocked/Name"), "Archer Lv 1");
  // No label shows a key; the keys themselves stay what the saved data holds.
  for (const Text* t : labels)
    for (const content::battle::UnitKindData& kind : data.units)
      EXPECT_EQ(t->text.find(kind.id), std::string::npos) << t->gameObject()->Path() << " reads \"" << t->text << "\"";
  ASSERT_TRUE(PressPath(std::string(content::battle::CARDS_PATH) + "/archar"));
  EXPECT_EQ(Saved(0), "archar 0");
  EXPECT_EQ(Prefs().GetInt("archar"), 2);
}

}  // namespace

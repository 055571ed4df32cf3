/*
 * Drives the toaster through whole scene loads on a headless engine, checking toasts, dialogs and
 * which toaster answers. The fixture registers four small scenes and starts each test in A, whose
 * toaster outlives its scene. Tests then load other scenes, run frames and read the widgets
 * through the shared static Instance.
 */
#include "content/scenes.h"
#include "shell/toaster.h"
#include "support/engine_fixture.h"

class ToasterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->registry().Add("A", [] { content::AddToaster(); });
    engine->registry().Add("B", [] { content::AddToaster(); });
    engine->registry().Add("Empty", [] {});
    // Without the persistent flag this toaster goes away with its scene, which is how a test gets
    // to a state with no toaster.
    engine->registry().Add("Local", [] { content::AddToaster()->isPersistant = false; });
    engine->LoadSceneNow("A");
    engine->Tick(kFrame);
  }
  // Needs a live Instance, since it dereferences it unchecked; with none, call the static Show
  // instead.
  Toaster& toaster() { return *Toaster::Instance; }
};

TEST_F(ToasterTest, AWarningToastShowsForItsTimeThenGoesAway) {
  ASSERT_TRUE(Toaster::Instance);
  Toaster::Show(ToastType::WARNING, "Video not available right now. Try again!", 1.5f);
  EXPECT_TRUE(toaster().toastObj->activeSelf());
  EXPECT_EQ(toaster().toastIcon->sprite, toaster().warningIcon);
  EXPECT_EQ(toaster().toastText->text, "Video not available right now. Try again!");
  // 84 frames, short of the 90 that make 1.5 s; the next 36 bring the total to 120, leaving 30 for
  // hiding.
  RunFor(1.4);
  EXPECT_TRUE(toaster().toastObj->activeSelf());
  RunFor(0.6);  // 1.5 s, then the hide animation
  EXPECT_FALSE(toaster().toastObj->activeSelf());
}

TEST_F(ToasterTest, ALaterToasterRemovesItselfAndTheFirstKeepsServing) {
  Toaster* first = Toaster::Instance.get();
  SceneManager::LoadScene("B");
  engine->Tick(kFrame);
  EXPECT_EQ(Toaster::Instance.get(), first);
  EXPECT_EQ(Objects::FindObjectsOfType<Toaster>().size(), 1u);
  Toaster::Show(ToastType::INFO, "hello", 1.0f);
  EXPECT_EQ(first->toastText->text, "hello");
}

TEST_F(ToasterTest, AToasterOfAnUnloadedSceneCountsAsNone) {
  // The toaster from A must go first, or the one in Local would remove itself as a latecomer.
  Objects::Destroy(toaster().gameObject());
  engine->Tick(kFrame);
  SceneManager::LoadScene("Local");  // a toaster that lives with its scene only
  engine->Tick(kFrame);
  ASSERT_TRUE(Toaster::Instance);
  SceneManager::LoadScene("Empty");
  engine->Tick(kFrame);
  EXPECT_FALSE(Toaster::Instance);
  Toaster::Show(ToastType::INFO, "nobody hears this", 1.0f);
  EXPECT_TRUE(log.Contains("No toaster to show: nobody hears this"));
  SceneManager::LoadScene("B");
  engine->Tick(kFrame);
  EXPECT_TRUE(Toaster::Instance) << "the next toaster registers itself";
}

TEST_F(ToasterTest, DialogButtonsAndTheirCloseFlags) {
  int positive = 0, negative = 0;
  toaster().ShowDialog(
      "Title", "Text", "Yes", false, "No", true, false, [&] { ++positive; }, [&] { ++negative; });
  EXPECT_TRUE(toaster().dialog->activeSelf());
  EXPECT_FALSE(toaster().negativeButton->gameObject()->activeSelf());
  EXPECT_EQ(toaster().positiveButton->GetComponentInChildren<Text>()->text, "Yes");
  RunFor(0.5);
  // Only the flag after "Yes" differs from the first call, and it decides whether the negative
  // button shows. The last two flags say whether the positive and the negative button close the
  // dialog.
  toaster().ShowDialog(
      "Title", "Text", "Yes", true, "No", true, false, [&] { ++positive; }, [&] { ++negative; });
  EXPECT_TRUE(toaster().negativeButton->gameObject()->activeSelf()) << "the second time both buttons show";
  RunFor(0.5);
  EXPECT_TRUE(toaster().negativeButton->Press());
  RunFor(0.5);
  EXPECT_EQ(negative, 1);
  EXPECT_TRUE(toaster().dialog->activeSelf()) << "a button whose close flag is false leaves it open";
  EXPECT_TRUE(toaster().positiveButton->Press());
  RunFor(0.5);
  // Two dialogs were given this action, so a count of 2 would mean the first one's was kept.
  EXPECT_EQ(positive, 1) << "only the latest action runs";
  EXPECT_FALSE(toaster().dialog->activeSelf());
}

TEST_F(ToasterTest, ASceneChangeTakesAnOpenDialogAwayAnsweringNothing) {
  // Both buttons raise the same counter, so an answer from either would show.
  int answers = 0;
  toaster().ShowDialog(
      "Confirm purchase", "500 coins for $0.99", "Buy", true, "Cancel", true, true, [&] { ++answers; },
      [&] { ++answers; });
  SceneManager::LoadScene("B");
  engine->Tick(kFrame);
  EXPECT_FALSE(toaster().dialog->activeSelf());
  EXPECT_FALSE(toaster().IsDialogShown());
  EXPECT_EQ(answers, 0);
}

// The power-ups: paying with a charge, coins or a video, the refusals, the tutorials, the three
// effects and the drops resuming after them.
#include "fruit_board_fixture.h"
#include "fruit_drop/power_up.h"
#include "fruit_drop/tutorial_panel.h"

namespace {
constexpr const char* kTutorialOK = "Canvas/TutorialPanel/OK";

// Ties an operation to the screen paths that serve it, so the tests can run the same steps for all
// three power-ups.
struct PowerUpPaths {
  Operation op;
  const char* button;  // on the play controls
  const char* panel;   // its refill panel
};
constexpr PowerUpPaths kPowerUps[] = {
    {Operation::Destroy, "Canvas/GamePlayPanel/RemoveFruit", "Canvas/RemovePanel"},
    {Operation::DestroyGroup, "Canvas/GamePlayPanel/RemoveSmallerFruit", "Canvas/RemoveSmallPanel"},
    {Operation::Upgrade, "Canvas/GamePlayPanel/UpdateFruit", "Canvas/UpgradePanel"},
};
// An operation missing from the table, such as Cenceled, gets the paths of Destroy, so callers
// should pass one of the three listed.
const PowerUpPaths& PathsOf(Operation op) {
  for (const PowerUpPaths& p : kPowerUps)
    if (p.op == op) return p;
  return kPowerUps[0];
}
// The coin prices of data/fruit_drop/shop.json.
int PriceOf(Operation op) { return op == Operation::Destroy ? 50 : op == Operation::DestroyGroup ? 40 : 60; }
}  // namespace

class PowerUpTest : public FruitBoardTest {
 protected:
  // The number of the value appears in the failure messages: 0 for a charge, 1 for coins, 2 for a
  // video.
  enum class Pay { Charge, Coins, Video };

  // Held fruit 1, and fruits 3 and 2 lying apart on the floor.
  void LoadPile() {
    // The ids 1, 2 and 3 all differ, so nothing merges while the pile settles and both Refs stay
    // valid until a power-up acts.
    LoadBoard();
    three = OnFloor(3, -0.8f);
    two = OnFloor(2, 0.8f);
    RunFor(0.5);
  }
  // Pays through the screen: the power-up's button, its tutorial's OK when it shows, or the refill
  // panel's coin or video button (the refill panel opens once the charges are spent). A video is
  // watched to its reward when awaitReward.
  void PayFor(Operation op, Pay how, bool awaitReward = true) {
    // A failed ASSERT in here leaves just this helper and the calling test goes on, so callers
    // check the armed operation themselves.
    const PowerUpPaths& p = PathsOf(op);
    // With a charge left the button would use it. Setting the count to 0 makes the same button
    // open the refill panel.
    if (how != Pay::Charge) PowerUp::Charges(Data(), op) = 0;
    ASSERT_TRUE(Press(p.button));
    if (how == Pay::Charge) {
      // The tutorial shows until its flag is set. After that the button arms the power-up directly
      // and there is no OK to press.
      if (Shown(kTutorialOK)) {
        ASSERT_TRUE(Press(kTutorialOK));
      }
      return;
    }
    ASSERT_TRUE(Shown(p.panel));
    // Counted before the press, so that the loop waits for a new reward line and is not satisfied
    // by an older one.
    const int rewards = log.Count("armed with a video");
    ASSERT_TRUE(Press(std::string(p.panel) + (how == Pay::Coins ? "/Coins" : "/Video")));
    // Does nothing for coins or without awaitReward. Otherwise it runs until the reward is logged,
    // for 8 s at most.
    for (double t = 0; how == Pay::Video && awaitReward && log.Count("armed with a video") == rewards && t < 8;
         t += kFrame)
      Frames(1);
  }
  Fruit* FruitOf(int id) {
    for (Fruit* f : board().LiveFruits())
      if (f->Id() == id && !f->isOnSpawnPoint) return f;
    return nullptr;
  }
  // Reads the saved file and not Data(), so a flag that was set but not yet saved counts as
  // missing.
  bool SavedFlag(Operation op) {
    GameData saved = *GameDataFileHandler::LocalReadGameData();
    return PowerUp::TutorialDone(saved, op);
  }
  UIMangerFM& ui() { return *UIMangerFM::instance; }

  Ref<Fruit> three, two;
};

TEST_F(PowerUpTest, ANewPlayersBombTutorialArmsTheChargeAndTheBombRemovesTheTappedFruit) {
  LoadPile();
  ASSERT_TRUE(Press("Canvas/GamePlayPanel/RemoveFruit"));
  EXPECT_EQ(GameObject::Find("Canvas/TutorialPanel/Instruction")->GetComponent<Text>()->text, "Select item to destroy");
  EXPECT_EQ(ui().tutorialPanel->tutorialPanelImage->sprite, ui().removeSprite);
  EXPECT_EQ(board().operation, Operation::Cenceled) << "nothing is armed before OK";
  // Opening the tutorial costs nothing. The charge goes with OK, and the file must show that at
  // once.
  EXPECT_EQ(Data().destroyFruit, 1);

  ASSERT_TRUE(Press(kTutorialOK));
  EXPECT_EQ(board().operation, Operation::Destroy);
  EXPECT_EQ(GameDataFileHandler::LocalReadGameData()->destroyFruit, 0);
  EXPECT_FALSE(Shown("Canvas/TutorialPanel"));
  EXPECT_FALSE(Shown("Cloud"));
  EXPECT_EQ(GameObject::Find("Canvas/InstructionImg/Text")->GetComponent<Text>()->text, "Select item to destroy");

  // x = 0 lies between the two fruits at -0.8 and 0.8. A tap that hits no fruit must leave the
  // power-up armed.
  Down(ScreenX(0.0f));  // nothing there
  Up(ScreenX(0.0f));
  EXPECT_EQ(board().operation, Operation::Destroy);
  EXPECT_FALSE(Shown("Canvas/GamePlayPanel")) << "the play controls go while the power-up waits for a fruit";
  Tap(three.get());
  EXPECT_NE(GameObject::Find("Bomb(Clone)"), nullptr) << "a bomb flies to the fruit";
  // The checks at 0.9 s and 1.1 s enclose the moment the bomb arrives, a second after the tap.
  RunFor(0.9);
  EXPECT_TRUE(three) << "the fruit goes when the bomb arrives, a second after the tap";
  EXPECT_EQ(board().operation, Operation::Destroy);
  RunFor(0.2);
  EXPECT_FALSE(three);
  EXPECT_TRUE(two);
  EXPECT_EQ(GameObject::Find("Bomb(Clone)"), nullptr);
  EXPECT_EQ(board().operation, Operation::Cenceled);
  EXPECT_TRUE(SavedFlag(Operation::Destroy));
  EXPECT_TRUE(Shown("Canvas/GamePlayPanel"));
  EXPECT_TRUE(Shown("Cloud"));
  EXPECT_FALSE(Shown("Canvas/InstructionImg"));

  // Drops resume a second after the effect.
  const int drops = Drops();
  // This press comes about 0.1 s after the bomb landed, well inside the one-second wait. The run
  // of 1.0 s that follows takes it past the end.
  DropAt(ScreenX(0.5f));
  EXPECT_EQ(Drops(), drops) << "no drop within the second";
  RunFor(1.0);
  DropAt(ScreenX(0.5f));
  EXPECT_EQ(Drops(), drops + 1);

  // No charge left: the refill panel.
  ASSERT_TRUE(Press("Canvas/GamePlayPanel/RemoveFruit"));
  EXPECT_TRUE(Shown("Canvas/RemovePanel"));
  EXPECT_EQ(board().operation, Operation::Cenceled);
}

TEST_F(PowerUpTest, EachPaymentArmsEachPowerUpAndItsEffectSetsTheTutorialFlag) {
  for (const PowerUpPaths& p : kPowerUps)
    for (Pay how : {Pay::Charge, Pay::Coins, Pay::Video}) {
      const std::string what = std::string(PowerUp::Name(p.op)) + " paid " + std::to_string(static_cast<int>(how));
      Restart();
      if (how == Pay::Video) UseSimulatedAds();
      // More than the dearest price of 60, so no case is refused. A bomb paid with coins, for
      // example, leaves 200 - 50 = 150.
      Data().coins = 200;
      LoadPile();
      PayFor(p.op, how);
      EXPECT_FALSE(Shown(p.panel)) << what;
      if (p.op != Operation::DestroyGroup) {  // the group goes in the frame it is armed
        ASSERT_EQ(board().operation, p.op) << what;
        EXPECT_EQ(Shown("Canvas/InstructionImg"), how != Pay::Video) << what;
        EXPECT_EQ(Shown("Cloud"), how == Pay::Coins) << what << ": only the coin path keeps the cloud";
        Tap(three.get());
      }
      // Covers the bomb's flight of one second. The other two effects are done by then as well.
      RunFor(1.1);

      EXPECT_EQ(board().operation, Operation::Cenceled) << what;
      EXPECT_EQ(Data().coins, how == Pay::Coins ? 200 - PriceOf(p.op) : 200) << what;
      // Zero by either route: a charge payment spends the single charge of a new player, and the
      // other two start with PayFor setting it to 0.
      EXPECT_EQ(PowerUp::Charges(Data(), p.op), 0) << what;
      EXPECT_TRUE(SavedFlag(p.op)) << what;
      // The tapped fruit is the 3, so the bomb and the upgrade leave the 2 alone. The group
      // power-up does the opposite: it takes the 2 and leaves the 3.
      EXPECT_EQ(static_cast<bool>(two), p.op != Operation::DestroyGroup) << what;
      EXPECT_EQ(static_cast<bool>(three), p.op == Operation::DestroyGroup) << what;
      if (p.op == Operation::Upgrade) {
        // An upgrade goes two kinds up, from 3 to 5.
        EXPECT_NE(FruitOf(5), nullptr) << what;
      }
      EXPECT_TRUE(Shown("Cloud")) << what;
      RunFor(1.0);
      EXPECT_TRUE(input().canDrop) << what;
    }
}

TEST_F(PowerUpTest, RefusalsSpendNothingAndArmNothing) {
  // The board: the pile (a fruit of each of ids 3 and 2), only the held fruit, or no small fruit
  // beside the held one (ids 3 and 4).
  enum class Board { Pile, HeldOnly, NoSmall };
  struct Case {
    const char* what;
    Operation op;
    Pay how;
    // The balance before the press, which must be the same afterwards.
    int coins;
    Board on;
    const char* opens;  // the panel that shows instead, or nullptr
  } cases[] = {
      {"49 coins for a price of 50", Operation::Destroy, Pay::Coins, 49, Board::Pile, "Canvas/MiniShop"},
      {"coins and only the held fruit", Operation::Upgrade, Pay::Coins, 500, Board::HeldOnly, "Canvas/MiniShop"},
      {"a video and only the held fruit", Operation::Destroy, Pay::Video, 0, Board::HeldOnly, "Canvas/MiniShop"},
      {"an upgrade video and only the held fruit", Operation::Upgrade, Pay::Video, 0, Board::HeldOnly,
       "Canvas/MiniShop"},
      {"a video when none is loaded", Operation::Destroy, Pay::Video, 0, Board::Pile, nullptr},
      {"a group charge and only the held fruit", Operation::DestroyGroup, Pay::Charge, 0, Board::HeldOnly,
       "Canvas/RemoveSmallPanel"},
      {"an upgrade charge and only the held fruit", Operation::Upgrade, Pay::Charge, 0, Board::HeldOnly,
       "Canvas/UpgradePanel"},
      {"a bomb charge and only the held fruit", Operation::Destroy, Pay::Charge, 0, Board::HeldOnly, nullptr},
      {"a group charge and no small fruit", Operation::DestroyGroup, Pay::Charge, 0, Board::NoSmall,
       "Canvas/RemoveSmallPanel"},
      {"group coins and no small fruit", Operation::DestroyGroup, Pay::Coins, 500, Board::NoSmall, "Canvas/MiniShop"},
      {"a group video and no small fruit", Operation::DestroyGroup, Pay::Video, 0, Board::NoSmall, "Canvas/MiniShop"},
  };
  for (const Case& c : cases) {
    Restart();
    // On the full pile the missing video is the reason for the refusal, so no ads are set up
    // there. In the other video cases ads are available and the board alone must stop the
    // purchase.
    const bool ads = c.how == Pay::Video && c.on != Board::Pile;  // a video would be there to watch
    if (ads) UseSimulatedAds();
    Data().coins = c.coins;
    // With no small fruit on the board the tutorial counts as done, in the other cases it does
    // not. The tutorial panel must stay closed in both, so the refusal has to come before the
    // tutorial.
    Data().removeGroupTutorial = c.on == Board::NoSmall;
    if (c.on == Board::Pile) {
      LoadPile();
    } else {
      LoadBoard();
      if (c.on == Board::NoSmall) {
        OnFloor(3, -0.8f);
        OnFloor(4, 0.8f);
        RunFor(0.5);
      }
    }
    // A new game has one charge and a refusal must keep it. For coins and videos PayFor has
    // already set the count to 0.
    const int charges = c.how == Pay::Charge ? 1 : 0;
    // No reward can come from a refusal, so PayFor is told not to wait for one.
    PayFor(c.op, c.how, false);
    // With ads available the run is longer, which gives a video started by mistake time to show
    // up.
    RunFor(ads ? 5.0 : 0.5);
    EXPECT_EQ(board().operation, Operation::Cenceled) << c.what;
    EXPECT_EQ(Data().coins, c.coins) << c.what;
    EXPECT_EQ(PowerUp::Charges(Data(), c.op), charges) << c.what;
    EXPECT_FALSE(Shown("Canvas/TutorialPanel")) << c.what;
    if (c.opens) {
      EXPECT_TRUE(Shown(c.opens)) << c.what;
    }
    if (ads) {
      EXPECT_FALSE(log.Contains("Showing rewarded video")) << c.what << ": no video is wasted";
    }
    EXPECT_FALSE(log.Contains("small fruits removed")) << c.what;
    EXPECT_TRUE(Shown("Cloud")) << c.what;
  }
}

TEST_F(PowerUpTest, TheGroupGoesByIdWhateverLiesOnTheBoard) {
  // With the tutorial done the button acts at once, so a single frame is enough for the group to
  // go.
  Data().removeGroupTutorial = true;
  LoadBoard();
  ASSERT_EQ(Held()->Id(), 1);
  OnFloor(1, -1.3f);
  OnFloor(2, -0.6f);
  OnFloor(2, 0.3f);
  Ref<Fruit> big = OnFloor(3, 1.1f);
  RunFor(0.5);
  ASSERT_TRUE(Press("Canvas/GamePlayPanel/RemoveSmallerFruit"));
  Frames(1);
  EXPECT_EQ(CountOf(1), 0);
  EXPECT_EQ(CountOf(2), 0);
  EXPECT_TRUE(big);
  ASSERT_NE(Held(), nullptr);
  EXPECT_EQ(Held()->Id(), 1);
  EXPECT_TRUE(log.Contains("Power-up remove group: 3 small fruits removed"));
  // One fruit of id 1 and two of id 2. The held fruit also has id 1 but is neither removed nor
  // counted.
  EXPECT_EQ(board().audioSource->oneShots().size(), 3u) << "one sound per fruit";
  EXPECT_FALSE(input().canDrop) << "drops wait a second after the effect";
  RunFor(1.0);
  EXPECT_TRUE(input().canDrop);

  // With no small fruit left the charge is still spent.
  ASSERT_TRUE(Press("Canvas/GamePlayPanel/RemoveSmallerFruit"));
  EXPECT_TRUE(Shown("Canvas/RemoveSmallPanel")) << "the only charge went on the first group";
}

TEST_F(PowerUpTest, AnUpgradeGoesTwoKindsUpAndStopsAtTheLargest) {
  LoadBoard();
  struct Case {
    int id, becomes, points;
  } cases[] = {{2, 4, 6}, {9, 11, 20}, {10, 11, 20}, {11, 11, 20}};
  for (const Case& c : cases) {
    Fruit* f = Floating(c.id, 0.0f);
    const int before = board().score;
    board().UpgradeFruit(f);
    Fruit* made = FruitOf(c.becomes);
    ASSERT_NE(made, nullptr) << c.id;
    EXPECT_EQ(board().score - before, c.points) << c.id;
    EXPECT_FALSE(board().Contains(f)) << c.id;
    // Three of the cases end in an 11, so the last result has to go or FruitOf could return the
    // wrong fruit.
    made->Explode();
    Frames(1);
  }
  EXPECT_FALSE(log.Contains("There is no fruit after kind"));
}

TEST_F(PowerUpTest, EveryBombOfOneFlightRemovesItsFruitAndOneWhoseFruitWentKeepsThePowerUp) {
  Data().removeItemTutorial = true;
  LoadPile();
  Ref<Fruit> four = OnFloor(4, 0.0f);
  RunFor(0.3);
  ASSERT_TRUE(Press("Canvas/GamePlayPanel/RemoveFruit"));
  // The taps come at 0, 0.3 and 0.6 s, all before the first bomb lands at 1 s, so the three bombs
  // share one flight.
  Tap(three.get());
  RunFor(0.3);
  Tap(two.get());
  RunFor(0.3);
  Tap(four.get());
  four->Explode();  // gone before its bomb lands
  // Reaches 1.6 s after the first tap, when the last bomb is due too.
  RunFor(1.0);
  EXPECT_FALSE(three);
  EXPECT_FALSE(two);
  EXPECT_EQ(Data().destroyFruit, 0) << "one charge for every bomb of the flight";
  EXPECT_EQ(board().operation, Operation::Cenceled);

  // A lone bomb whose fruit goes before it lands costs nothing: the power-up stays armed.
  Restart();
  LoadPile();
  // The restart also brings back the tutorial, so its flag is unset here and can show whether the
  // power-up has acted.
  PayFor(Operation::Destroy, Pay::Charge);
  Tap(three.get());
  RunFor(0.5);
  // Goes halfway through the flight. The run of 0.6 s then passes the landing time with no fruit
  // left to hit.
  three->Explode();
  RunFor(0.6);
  EXPECT_EQ(board().operation, Operation::Destroy);
  EXPECT_TRUE(Shown("Canvas/InstructionImg"));
  EXPECT_FALSE(SavedFlag(Operation::Destroy)) << "the power-up has not acted yet";
  EXPECT_FALSE(input().canDrop);
  // No second payment: the charge already spent still covers this tap.
  Tap(two.get());
  RunFor(1.1);
  EXPECT_FALSE(two);
  EXPECT_EQ(board().operation, Operation::Cenceled);
  EXPECT_TRUE(SavedFlag(Operation::Destroy));
}

TEST_F(PowerUpTest, OnlyTheLastTutorialShownArmsItsPowerUp) {
  LoadPile();
  ASSERT_TRUE(Press("Canvas/GamePlayPanel/RemoveFruit"));
  ASSERT_TRUE(Shown(kTutorialOK));
  // Called directly while the bomb's tutorial is open, so the upgrade's tutorial takes over the
  // same panel and its OK button.
  ui().UpdateFruit();
  EXPECT_EQ(GameObject::Find("Canvas/TutorialPanel/Instruction")->GetComponent<Text>()->text, "Select item to Upgrade");
  ASSERT_TRUE(Press(kTutorialOK));
  EXPECT_EQ(board().operation, Operation::Upgrade);
  // The bomb's charge is untouched. The one OK spent the upgrade's charge and nothing else.
  EXPECT_EQ(Data().destroyFruit, 1);
  EXPECT_EQ(Data().upgradeFruit, 0);
}

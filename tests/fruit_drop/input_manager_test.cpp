// The drop control: aiming, the gates in front of a drop, and the bulk spawn.
#include <set>

#include "fruit_board_fixture.h"
#include "shell/toaster.h"

// Plays the drop control through queued pointer events, from aiming to the bulk spawn. The cloud
// glides toward a held touch, and a release drops the held fruit only if the cloud is near, the
// input delay has passed and nothing blocks drops. Each pointer helper also runs one frame, so a
// press and release at once leaves the cloud two frames to move. Game data and ads are prepared
// before the scene loads, because the fail count decides whether the bulk-spawn offer opens with
// it. Results are read from the held fruit, the logged drops, the timer and the aiming line.
TEST_F(FruitBoardTest, ATouchReleasedAtOnceFarFromTheCloudDropsNothing) {
  LoadBoard();
  ASSERT_NE(Held(), nullptr);
  Down(ScreenX(1.2f));
  Up(ScreenX(1.2f));
  EXPECT_EQ(Drops(), 0);
  EXPECT_NE(Held(), nullptr);
  const float x = cloud().position().x;
  EXPECT_GT(x, 0.0f) << "the cloud moved toward the touch";
  EXPECT_LT(x, 0.4f) << "but only a little";
}

TEST_F(FruitBoardTest, HoldingUntilTheCloudArrivesThenReleasingDropsAndTheNextFruitFollows) {
  LoadBoard();
  Fruit* held = Held();
  ASSERT_NE(held, nullptr);
  // Read before the drop, which raises the order by one.
  const int sorting = held->fruitSprite->sortingOrder;
  DropAt(ScreenX(0.8f));
  ASSERT_EQ(Drops(), 1);
  EXPECT_FALSE(held->isOnSpawnPoint);
  EXPECT_EQ(held->transform().parent(), nullptr);
  EXPECT_FALSE(held->rb->isKinematic());
  EXPECT_FALSE(held->coll->isTrigger());
  EXPECT_FLOAT_EQ(held->rb->gravityScale(), 1.5f);
  EXPECT_EQ(held->fruitSprite->sortingOrder, sorting + 1);
  // DropAt lets go once the cloud is within 0.2 of the touch, so the fruit may leave that far
  // short of 0.8.
  EXPECT_NEAR(held->transform().position().x, 0.8f, 0.25f);
  RunFor(0.05);
  EXPECT_EQ(Held(), nullptr) << "the next fruit comes after the input delay";
  // Together with the 0.05 s above this makes 0.12 s, so the two checks bracket the input delay
  // from both sides.
  RunFor(0.07);
  ASSERT_NE(Held(), nullptr);
  EXPECT_EQ(Held()->transform().parent(), &input().cloudSpawnPoint->transform());
  EXPECT_TRUE(Held()->rb->isKinematic());
  EXPECT_EQ(input().currentSpawnedFruit.get(), Held());
  RunFor(1.0);
  EXPECT_LT(held->transform().position().y, -2.0f) << "the dropped fruit fell into the box";
  EXPECT_NEAR(input().lineRenderer->GetPosition(1).y, held->transform().position().y + ExtentOf(1).top, 0.05f)
      << "the aiming line ends on the fruit below";
}

TEST_F(FruitBoardTest, TheCloudStaysInsideTheBoxMargins) {
  LoadBoard();
  EXPECT_FLOAT_EQ(input().boundsMin, kLeft);
  EXPECT_FLOAT_EQ(input().boundsMax, kRight);
  struct Case {
    float px;        // the touch
    float expected;  // where the cloud stops
  } cases[] = {{0.0f, kLeft + 0.3f}, {1080.0f, kRight - 0.3f}, {ScreenX(-0.5f), -0.5f}};
  // The screen edges lead to -1.3 and 1.3, which is 0.3 inside the walls at -1.6 and 1.6; the
  // third touch lies between them and is reached exactly.
  for (const Case& c : cases) {
    Down(c.px);
    RunFor(1.5);
    EXPECT_NEAR(cloud().position().x, c.expected, 0.01f) << "touch at " << c.px;
    EXPECT_FLOAT_EQ(cloud().position().y, 3.1f);
    Up(c.px);
  }
}

TEST_F(FruitBoardTest, DropsAreAtLeastTheInputDelayApart) {
  LoadBoard();
  const float px = ScreenX(-0.6f);
  DropAt(px);
  Down(px);
  Up(px);  // two frames after the first drop
  EXPECT_EQ(Drops(), 1);
  // Lets the input delay run out and the next fruit appear, so the second press has something to
  // drop.
  RunFor(0.2);
  Down(px);
  Up(px);
  EXPECT_EQ(Drops(), 2) << "the cloud is already there: press and release drop";
}

TEST_F(FruitBoardTest, ABulkSpawnedFruitRestartsTheDropTimerWithAFruitAlreadyHeld) {
  // Must be set before the scene loads, or the offer would not be open for its Watch button to be
  // pressed.
  Data().failCount = 1;
  UseSimulatedAds();
  LoadBoard();
  RunFor(0.5);
  ASSERT_NE(Held(), nullptr);
  const float px = ScreenX(cloud().position().x);  // the cloud is there: a press and release drops
  GameObject::Find("Canvas/SpawnInGroupPanel/Watch")->GetComponent<Button>()->Press();
  // The offer covered the board until the spawning began, so the timer counts from there: by the
  // fifth fruit it ran 0.4 s, enough for a drop unless each spawned fruit restarted it.
  for (double t = 0; t < 8 && input().count < 5; t += kFrame) Frames(1);
  ASSERT_EQ(input().count, 5) << "the video paid and the spawning began";
  Down(px);
  Up(px);
  EXPECT_EQ(Drops(), 0) << "a drop right after a spawned fruit";
  // The fail count goes back to 0 when the spawning finishes, so it serves as the end signal; the
  // 6 s limit keeps a stuck spawn from hanging the test.
  for (double t = 0; t < 6 && Data().failCount != 0; t += kFrame) Frames(1);
  RunFor(0.2);
  Down(px);
  Up(px);
  EXPECT_EQ(Drops(), 1) << "once the spawning is over, the same press drops";
}

TEST_F(FruitBoardTest, NoDropOverAnInterfaceElementOrWhileDropsAreStopped) {
  LoadBoard();
  const float px = ScreenX(0.5f);
  GameObject* offer = UIMangerFM::instance->spawnInGroupPanel.get();
  offer->SetActive(true);
  // Kept to show that the drop timer stands still during the whole hold over the panel, not merely
  // that the release is refused.
  const float timer = input().inputTimer;
  DropAt(px);
  EXPECT_EQ(Drops(), 0);
  EXPECT_FLOAT_EQ(cloud().position().x, 0.0f) << "over the panel the cloud does not follow";
  EXPECT_FLOAT_EQ(input().inputTimer, timer);
  offer->SetActive(false);

  // This gate blocks the release alone: the cloud still follows the touch, unlike under the panel
  // or with an armed power-up.
  input().canDrop = false;
  DropAt(px);
  EXPECT_EQ(Drops(), 0);
  EXPECT_NEAR(cloud().position().x, 0.5f, 0.2f) << "aiming goes on";
  input().canDrop = true;

  board().operation = Operation::Destroy;  // an armed power-up
  const float x = cloud().position().x;
  Down(ScreenX(-1.0f));
  RunFor(0.5);
  Up(ScreenX(-1.0f));
  EXPECT_FLOAT_EQ(cloud().position().x, x);
  EXPECT_EQ(Drops(), 0);
  // It was true before the power-up was armed, so the armed state itself lowered it; that is why
  // it is set back by hand below, after the cancel.
  EXPECT_FALSE(input().canDrop);
  board().operation = Operation::Cenceled;
  input().canDrop = true;
  DropAt(px);
  EXPECT_EQ(Drops(), 1);
}

TEST_F(FruitBoardTest, TheDroppedFruitIsNeverDroppedAgainWhenItMergesOrGoesBeforeTheNextOne) {
  // Covers both ways a dropped fruit can become unusable before its successor arrives: taken off
  // the board, or marked as merging.
  for (bool removed : {true, false}) {
    SceneManager::LoadScene("MergeGameplay");
    Frames(2);
    // Widens the gap without a held fruit to a full second, and the wait that follows lets the
    // first drop pass the same delay.
    input().inputDelay = 1.0f;  // a long wait for the next fruit
    RunFor(1.0);
    const float px = ScreenX(0.3f);
    // The log is not cleared between the two rounds, so drops are counted relative to this value.
    const int before = Drops();
    DropAt(px);
    ASSERT_EQ(Drops(), before + 1);
    // The control still refers to the dropped fruit until the next one comes, which is how a
    // second release could reach it.
    Ref<Fruit> dropped = input().currentSpawnedFruit;
    ASSERT_TRUE(dropped);
    if (removed)
      dropped->Explode();
    else
      dropped->HasCollided = true;
    Frames(1);
    const Vector3 lineEnd = input().lineRenderer->GetPosition(1);
    // Well above the 1 s delay, so the timer cannot be what prevents the second drop.
    input().inputTimer = 5;
    Down(px);
    Up(px);
    EXPECT_EQ(Drops(), before + 1) << (removed ? "removed" : "merging");
    EXPECT_EQ(input().lineRenderer->GetPosition(1), lineEnd) << "the line keeps its points until a fruit is held";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    RunFor(1.0);
    EXPECT_NE(Held(), nullptr);
  }
}

TEST_F(FruitBoardTest, TheHeldFruitsTriggerNeverStartsAMerge) {
  LoadBoard();
  Fruit* held = Held();
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(held->Id(), 1);
  const Vector3 at = held->transform().position();
  // About 0.11 from the held fruit, while two fruits of id 1 touch at roughly 0.32, so they
  // overlap from the first frame.
  Fruit* twin = Place(1, {at.x + 0.1f, at.y - 0.05f});
  // Without this the twin would fall away and the overlap would end before the half second is
  // over.
  twin->rb->SetGravityScale(0);
  RunFor(0.5);
  EXPECT_FALSE(held->HasCollided);
  EXPECT_FALSE(twin->HasCollided);
  EXPECT_TRUE(held->isOnSpawnPoint);
  EXPECT_EQ(board().score, 0);
}

TEST_F(FruitBoardTest, TheBulkSpawnWithoutAVideoOnlyShowsTheToast) {
  Data().failCount = 1;
  LoadBoard();
  GameObject* offer = UIMangerFM::instance->spawnInGroupPanel.get();
  EXPECT_TRUE(offer->activeSelf()) << "offered after a lost game";
  GameObject::Find("Canvas/SpawnInGroupPanel/Watch")->GetComponent<Button>()->Press();
  RunFor(1.0);
  EXPECT_EQ(Toaster::Instance->toastText->text, MergeManager::NO_VIDEO_TEXT);
  // The offer stays open after the toast, and only Close takes it away.
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_EQ(input().count, 0);
  GameObject::Find("Canvas/SpawnInGroupPanel/Close")->GetComponent<Button>()->Press();
  EXPECT_FALSE(offer->activeSelf());
}

TEST_F(FruitBoardTest, TheBulkSpawnDropsFortyFruitsOfIdsOneToThreeThenClearsTheFailCount) {
  Data().failCount = 2;
  UseSimulatedAds();
  LoadBoard();
  GameObject* offer = UIMangerFM::instance->spawnInGroupPanel.get();
  ASSERT_TRUE(offer->activeSelf());
  GameObject::Find("Canvas/SpawnInGroupPanel/Watch")->GetComponent<Button>()->Press();
  // The video has to play before the reward arrives; the loop stops in the frame that makes the
  // first fruit, which becomes time 0 below.
  for (double t = 0; t < 8 && input().count == 0; t += kFrame) Frames(1);
  ASSERT_EQ(input().count, 1) << "the reward starts the spawn";
  // Asks for what the player sees, since a panel that is closing may still be active while it
  // moves out.
  EXPECT_FALSE(PanelTransition::IsShown(*offer));

  // Each frame that adds to the count made one fruit: the first new entry of the board's list
  // (merges finished in the same frame come after it).
  std::set<uint64_t> seen;
  std::vector<int> ids;
  std::vector<double> times;
  auto key = [](const Fruit* f) {
    // The cast reaches the object's own id; Id() on a Fruit gives its kind, which many fruits
    // share.
    const ObjectId id = static_cast<const Object*>(f)->Id();
    // Packs the index into the upper 32 bits and the generation into the lower, so a new fruit
    // that reuses the index of a merged one still counts as new.
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
  };
  auto scan = [&](bool record, double at) {
    bool first = true;
    for (Fruit* f : board().LiveFruits()) {
      // The insertion comes first, so the held fruit is remembered even though it is skipped.
      // Frames without a spawn are scanned too; otherwise their merge results would later pass for
      // spawned fruits.
      if (!seen.insert(key(f)).second || f->isOnSpawnPoint) continue;
      if (record && first) {
        ids.push_back(f->Id());
        times.push_back(at);
      }
      first = false;
    }
  };
  scan(true, 0);
  double t = 0;
  for (; t < 6 && Data().failCount != 0; t += kFrame) {
    const int before = input().count;
    Frames(1);
    // The frame has already run while t has not yet advanced, so its end is t + kFrame.
    scan(input().count > before, t + kFrame);
  }
  EXPECT_EQ(input().count, 40);
  ASSERT_EQ(ids.size(), 40u);
  for (int id : ids) EXPECT_TRUE(id >= 1 && id <= 3) << id;
  // The first fruit is at 0 and 39 intervals of 0.1 s follow, which puts the fortieth at 3.9.
  EXPECT_NEAR(times.back(), 3.9, 0.05) << "one every 0.1 s";
  EXPECT_EQ(Data().failCount, 0);
  // Reads the saved file: the cleared count must be stored as well, or the offer would return
  // after a restart.
  EXPECT_EQ(GameDataFileHandler::LocalReadGameData()->failCount, 0);
  EXPECT_TRUE(log.Contains("Bulk spawn: 40 fruits"));
}

// The aiming ray is cast again over a sleeping box only when something moved; a fruit that lands
// under the held one, or one that leaves, moves the line's end.
TEST_F(FruitBoardTest, TheAimingLineOverASleepingBoxSeesAFruitArriveAndLeave) {
  LoadBoard();
  ASSERT_TRUE(Settle());
  RunFor(0.5);
  const float x = cloud().position().x;
  EXPECT_NEAR(input().lineRenderer->GetPosition(1).y, kFloor, 0.02f) << "the empty box: the line ends on the floor";
  // Placed at its resting height straight below the cloud, so one frame is enough and the line
  // should end at the floor plus the fruit's full height.
  Fruit* f = OnFloor(4, x);
  Frames(1);
  EXPECT_NEAR(input().lineRenderer->GetPosition(1).y, kFloor - ExtentOf(4).bottom + ExtentOf(4).top, 0.05f)
      << "a fruit arrived under the drop point";
  ASSERT_TRUE(Settle());
  // The box is asleep again, so this change of position alone has to cause a new ray cast. One
  // unit aside is well clear of a fruit about 0.29 in radius.
  f->transform().SetPosition({x + 1.0f, kFloor - ExtentOf(4).bottom, 0});
  Frames(1);
  EXPECT_NEAR(input().lineRenderer->GetPosition(1).y, kFloor, 0.02f) << "the fruit was moved away";
}

TEST_F(FruitBoardTest, TheAimingLineHidesWithTheHeldFruitWhileAPowerUpWaitsForItsTarget) {
  Data().removeItemTutorial = true;  // straight to arming
  LoadBoard();
  // Placed away from the cloud, which starts at x = 0, so the later tap lands on this fruit.
  Fruit* target = OnFloor(3, 1.0f);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(input().lineRenderer->isActiveAndEnabled());
  ASSERT_TRUE(Press("Canvas/GamePlayPanel/RemoveFruit"));
  Frames(1);
  EXPECT_FALSE(input().cloud->activeInHierarchy()) << "the charge hides the cloud and the fruit it holds";
  EXPECT_FALSE(input().lineRenderer->isActiveAndEnabled());
  Tap(target);
  RunFor(1.2);  // the bomb's flight
  // Once the target has been hit, the cloud and the line must come back without further input.
  EXPECT_TRUE(input().cloud->activeInHierarchy());
  EXPECT_TRUE(input().lineRenderer->isActiveAndEnabled());
}

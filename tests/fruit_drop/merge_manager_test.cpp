// The board: merging, the drop range, scores, the fail timer and the revives.
#include "fruit_board_fixture.h"
#include "shell/toaster.h"
#include "toolkit/material_offset_mover.h"

namespace {
// Gives null both when nothing is found at the path and when the object there has no Button. A
// button on a hidden panel is not found either, so tests that press the result without a check
// must first bring its panel up.
Button* ButtonAt(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  return go ? go->GetComponent<Button>() : nullptr;
}
}  // namespace

// The second fruit is laid touching the first after half a second of rest, and the test then steps
// frame by frame, so it can time the merge and catch the new fruit while it is still small.
TEST_F(FruitBoardTest, TwoFruitsOfId1MakeOneOfId2WhereTheSecondStood) {
  LoadBoard();
  Ref<Fruit> first = OnFloor(1, -1.0f);
  RunFor(0.5);
  Ref<Fruit> second = OnFloor(1, Beside(1, -1.0f, 1));
  // A copy, because the second fruit is destroyed by its merge and its position could not be read
  // afterwards.
  const Vector3 secondAt = second->transform().position();
  ASSERT_EQ(board().spawnId, 1);

  Fruit* made = nullptr;
  double t = 0;
  // Leaves on the first frame in which a fruit of id 2 is on the board, so t is the merge time to
  // within a frame and the growth checks below start near the beginning of the growth.
  for (; t < 1.0 && !made; t += kFrame) {
    Frames(1);
    for (Fruit* f : board().LiveFruits())
      if (f->Id() == 2) made = f;
  }
  ASSERT_NE(made, nullptr);
  EXPECT_LT(t, 0.25) << "the first fruit travels for 0.15 s";
  EXPECT_NEAR(made->transform().position().x, secondAt.x, 0.02f);
  EXPECT_NEAR(made->transform().position().y, secondAt.y, 0.02f);
  // A merge of two fruits of id n scores 2 * n, so two of id 1 give 2.
  EXPECT_EQ(board().score, 2);
  EXPECT_EQ(board().spawnId, 2);
  EXPECT_EQ(board().scoreText->text, "2");
  EXPECT_TRUE(log.Contains("Merge: two of 1 make 2, score 2"));
  EXPECT_EQ(board().audioSource->oneShots().size(), 1u);
  // The merged pair is destroyed with a delay. One more frame has to pass before the two Refs read
  // as empty.
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(BoardFruits(), 1);
  EXPECT_FALSE(made->rb->isKinematic());
  EXPECT_FALSE(made->coll->isTrigger());
  EXPECT_LT(made->transform().localScale().x, 0.5f) << "a merged fruit grows in";
  float largest = 0;
  // The peak is kept over the whole growth because the scale overshoots and comes back. After the
  // loop it must have landed on exactly 1.
  for (double grown = 0; grown < 0.35; grown += kFrame) {
    Frames(1);
    largest = std::max(largest, made->transform().localScale().x);
  }
  EXPECT_GT(largest, 1.05f) << "it pops past its size";
  EXPECT_FLOAT_EQ(made->transform().localScale().x, 1.0f) << "and settles on it";
}

// SpawnFruit takes the id of the two merged fruits and makes the next one, so prevId 1 to 10
// covers the kinds 2 to 11. The pitches are compared by their order of play, one per merge and one
// for the removal at the end.
TEST_F(FruitBoardTest, TheMergeSoundClimbsWithTheSizeMadeAndOnlyTheLargestMergesShakeTheView) {
  LoadBoard();
  Camera* cam = Camera::main();
  std::vector<int> shook;
  for (int prevId = 1; prevId <= 10; ++prevId) {
    Fruit* f = board().SpawnFruit(prevId, {0, 0, 0});
    ASSERT_NE(f, nullptr);
    float moved = 0;
    // The view swings and returns, so the largest shift over six frames is kept instead of the
    // last one.
    for (int i = 0; i < 6; ++i) {
      Frames(1);
      moved = std::max(moved, glm::length(cam->viewShift));
    }
    if (moved > 0) shook.push_back(prevId + 1);
    RunFor(0.5);
    // The view must be back at exactly zero before the next round, or the end of one shake would
    // be counted for the following kind.
    EXPECT_EQ(cam->viewShift, Vector2(0.0f));
    // Clears the spot for the next round. Explode adds no sound of its own: ten merges and one
    // DestroyFruit make up the 11 pitches counted below.
    f->Explode();
  }
  board().DestroyFruit(Place(3, {0, 0}));
  const std::vector<float>& pitches = board().audioSource->oneShotPitches();
  ASSERT_EQ(pitches.size(), 11u);
  // Index i belongs to the merge of prevId i + 1, which makes kind i + 2. The loop stops at index
  // 9, since index 10 is the removal.
  for (size_t i = 1; i < 10; ++i) EXPECT_GT(pitches[i], pitches[i - 1]) << "the merge making kind " << i + 2;
  EXPECT_EQ(pitches.back(), 1.0f) << "a removal sounds as recorded";
  EXPECT_EQ(shook, (std::vector<int>{8, 9, 10, 11}));
}

// The squash may touch the drawn size alone. The collider outline and the transform scale are
// compared in each frame, because a change in either would alter how the fruit rests against its
// neighbours.
TEST_F(FruitBoardTest, AFruitSquashesInItsPictureOnlyAsItLands) {
  LoadBoard();
  Fruit* f = Place(4, {0.5f, 0.0f});
  // The resting size and the outline are copied before the fall, so the later comparisons are with
  // values the animation cannot reach.
  const Vector2 rest = f->fruitSprite->sprite.size;
  const std::vector<Vector2> outline = f->coll->points();
  float widest = 0;
  for (double t = 0; t < 1.5; t += kFrame) {
    Frames(1);
    widest = std::max(widest, f->fruitSprite->sprite.size.x / rest.x);
    EXPECT_EQ(f->coll->points(), outline);
    EXPECT_FLOAT_EQ(f->transform().localScale().x, 1.0f);
  }
  EXPECT_GT(widest, 1.05f) << "it landed from 2.5 units up";
  EXPECT_EQ(f->fruitSprite->sprite.size, rest);
}

TEST_F(FruitBoardTest, TheDropRangeGrowsByOneKindAtMostAndStopsAtItsLimit) {
  LoadBoard();
  struct Case {
    // The range and its limit before the merge, the id of the two merged fruits, and the range
    // expected afterwards.
    int spawnId, maxSpawnId, prevId, expected;
  } cases[] = {
      {1, 5, 1, 2},  // two of id 1 make id 2
      {2, 5, 3, 3},  // two of id 3 while the range is 2: 3, not 4
      {5, 5, 5, 5},  // at the limit
      {3, 5, 1, 3},  // a small merge never grows the range
      {1, 1, 1, 1},
  };
  // Range and limit are set by hand in each round, so no case depends on the one before. In the
  // second case two of id 3 make a 4, yet the range goes from 2 to 3, a single step.
  for (const Case& c : cases) {
    board().spawnId = c.spawnId;
    board().maxSpawnId = c.maxSpawnId;
    const int before = board().score;
    Fruit* f = board().SpawnFruit(c.prevId, {0, 0, 0});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Id(), c.prevId + 1);
    EXPECT_EQ(board().spawnId, c.expected) << "range " << c.spawnId << ", merge of " << c.prevId;
    EXPECT_EQ(board().score, before + 2 * c.prevId);
    // All the cases spawn at the same point, so the fruit has to go before the next one appears
    // there.
    f->Explode();
  }
}

TEST_F(FruitBoardTest, TheLargestKindDoesNotMergeAndNothingReadsPastTheTemplates) {
  LoadBoard();
  OnFloor(11, 0.0f);
  Place(11, {0.2f, 0.5f});
  RunFor(2.0);
  EXPECT_EQ(CountOf(11), 2) << "two of the largest kind lie on each other";
  EXPECT_EQ(board().score, 0);
  // Id 11 is the last kind, 12 lies past the end and -1 before the start. Each must give null and
  // a log line and leave score and range alone.
  for (int prevId : {11, 12, -1}) {
    EXPECT_EQ(board().SpawnFruit(prevId, {0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains("There is no fruit after kind " + std::to_string(prevId)));
  }
  EXPECT_EQ(board().score, 0);
  EXPECT_EQ(board().spawnId, 1);
  // The other side of the limit: 10 is the largest id that still has a successor.
  Fruit* largest = board().SpawnFruit(10, {0, 3, 0});
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->Id(), 11);
}

TEST_F(FruitBoardTest, ThreeEqualFruitsTouchingAtOnceMakeOneLargerFruitAndLeaveOne) {
  LoadBoard();
  OnFloor(1, -1.0f);
  OnFloor(1, Beside(1, -1.0f, 1));
  // The inner Beside gives the second fruit's place and the outer one steps on from there, so the
  // middle fruit touches both neighbours and either could be its partner.
  OnFloor(1, Beside(1, Beside(1, -1.0f, 1), 1));
  RunFor(1.0);
  EXPECT_EQ(CountOf(2), 1);
  EXPECT_EQ(CountOf(1), 1) << "a fruit already merging is never taken a second time";
  // One merge of id 1 is worth 2. A middle fruit used twice would have scored 4.
  EXPECT_EQ(board().score, 2);
}

TEST_F(FruitBoardTest, OneFrameBelowTheFailLineRestartsTheFailTimer) {
  LoadBoard();
  const float x = 0.8f;
  // The top starts just 0.01 above the fail line, so a small move is enough to cross it in either
  // direction.
  Fruit* f = Floating(3, kFailY + 0.01f, x);
  // A position is the fruit's centre, so half its height is taken off to put the top at the wanted
  // height.
  auto setTop = [&](float top) { f->transform().SetPosition({x, top - ExtentOf(3).halfHeight(), 0}); };
  // Stops shortly before the fail time is up. The same 1.9 s are run again after the dip, and the
  // 0.2 s that follow then take the timer past its end.
  RunFor(1.9);
  EXPECT_FALSE(board().hasFailed);
  EXPECT_GT(board().failCounter, 1.8f);
  EXPECT_TRUE(board().failLine->activeSelf()) << "above the warning height for a second";

  // One frame here is enough to clear the fail timer, but the top is still above the lower warning
  // height, so the warning line stays.
  setTop(kFailY - 0.05f);
  Frames(1);
  EXPECT_FALSE(board().hasFailed);
  EXPECT_EQ(board().failCounter, 0.0f);
  EXPECT_TRUE(board().failLine->activeSelf()) << "still above the warning height";

  setTop(kFailY + 0.01f);
  RunFor(1.9);
  EXPECT_FALSE(board().hasFailed) << "the timer started again from 0";
  RunFor(0.2);
  EXPECT_TRUE(board().hasFailed);
  EXPECT_FALSE(board().failPanel->activeSelf()) << "the panel shows 0.1 s after the loss";
  RunFor(0.15);
  EXPECT_TRUE(board().failPanel->activeSelf());
  EXPECT_EQ(Data().failCount, 1);
  // Read back from the saved file, so the loss has to be written when it happens and not just held
  // in memory.
  EXPECT_EQ(GameDataFileHandler::LocalReadGameData()->failCount, 1);
  EXPECT_EQ(board().failScoreText->text, "0");
  EXPECT_TRUE(log.Contains("Game over: score 0"));
  // Fruits behind the panel still merge: the panel's score follows the board's, as its best does.
  board().SpawnFruit(3, {x, 0, 0});
  // Two of id 3 are worth 2 * 3 = 6, added to a score of 0.
  EXPECT_EQ(board().failScoreText->text, "6");
  EXPECT_EQ(board().scoreText->text, "6");

  // The warning line goes with one frame below the warning height (checked on a fresh board).
  SceneManager::LoadScene("MergeGameplay");
  // The scene change takes effect with this frame. From here board() means the new board, which
  // has not been lost.
  Frames(1);
  Fruit* g = Floating(3, kWarningY + 0.1f, x);
  RunFor(1.2);
  EXPECT_TRUE(board().failLine->activeSelf());
  // Puts the top 0.1 below the warning height, which must clear both the line and its counter
  // within one frame.
  g->transform().SetPosition({x, kWarningY - 0.1f - ExtentOf(3).halfHeight(), 0});
  Frames(1);
  EXPECT_FALSE(board().failLine->activeSelf());
  EXPECT_EQ(board().warningCounter, 0.0f);
}

TEST_F(FruitBoardTest, MovingHeldAndMergingFruitsNeverCount) {
  LoadBoard();
  Fruit* moving = Floating(3, kFailY + 0.3f, -1.2f);
  // At 0.3 units a second the fruit covers 1.2 units in the 4 s below, from -1.2 to about 0. The
  // position check at the end shows that it did not come to rest on the way.
  moving->rb->SetVelocity({0.3f, 0.0f});
  Fruit* merging = Floating(2, kFailY + 0.3f, 1.2f);
  merging->HasCollided = true;
  Objects::Destroy(merging->rb.get());
  ASSERT_NE(Held(), nullptr);
  EXPECT_GT(Held()->transform().position().y, kFailY) << "the held fruit hangs above the fail line";
  for (double t = 0; t < 4.0; t += kFrame) {
    Frames(1);
    // Looks at the result of the check itself, since the visible line appears only after a second
    // and would miss a short false alarm. The assert ends the test at the first bad frame and
    // gives its time.
    ASSERT_FALSE(board().canShowFailLine) << "at " << t << " s";
  }
  EXPECT_FALSE(board().hasFailed);
  EXPECT_FALSE(board().failLine->activeSelf());
  EXPECT_GT(moving->transform().position().x, -0.1f) << "it kept moving through the whole check";
}

namespace {
// Loses a game with fruits of ids 1 to 4 on the floor, a merging fruit of id 2 and the pile's top
// held above the fail line by a floating fruit of id 2.
struct LostBoard {
  // Refs turn empty when their fruit is destroyed, so a test can ask after the revive which of
  // these three are left.
  Ref<Fruit> merging, three, four;
};
}  // namespace

class ReviveTest : public FruitBoardTest {
 protected:
  // Leaves four small fruits that a revive may take: two of id 1, one of id 2 on the floor and the
  // floating one of id 2. Fruits of equal id stand apart, so that no merge changes this count
  // before the loss.
  LostBoard Lose() {
    LostBoard b;
    OnFloor(1, -1.3f);
    OnFloor(1, 1.3f);
    OnFloor(2, -0.6f);
    b.three = OnFloor(3, 0.0f);
    b.four = OnFloor(4, 0.7f);
    // The flag alone marks this fruit as merging, which keeps it out of the revive's count even
    // though its id is 2.
    Fruit* merging = Floating(2, -1.0f, -1.2f);
    merging->HasCollided = true;
    b.merging = merging;
    Floating(2, kFailY + 0.2f, -0.8f);
    // Long enough for the fail time of about 2 s and the 0.1 s until the panel shows. The panel's
    // buttons can be pressed only after that.
    RunFor(2.5);
    EXPECT_TRUE(board().hasFailed);
    EXPECT_TRUE(board().failPanel->activeSelf());
    return b;
  }
};

TEST_F(ReviveTest, CoinsReviveRemovesEveryFruitOfIdOneAndTwoButTheHeldAndMergingOnes) {
  Data().coins = 100;
  LoadBoard();
  const LostBoard b = Lose();
  ASSERT_TRUE(ButtonAt("Canvas/FailPanel/ReviveCoins")->Press());
  // The revive costs exactly the 100 coins set above, so this also covers a player who has just
  // enough.
  EXPECT_EQ(Data().coins, 0);
  EXPECT_EQ(GameDataFileHandler::LocalReadGameData()->coins, 0);
  EXPECT_FALSE(board().hasFailed);
  EXPECT_FALSE(PanelTransition::IsShown(*board().failPanel));
  EXPECT_EQ(CountOf(1), 0);
  // The merging fruit has id 2 and is still there, so CountOf leaves fruits in a merge out.
  EXPECT_EQ(CountOf(2), 0);
  EXPECT_TRUE(b.merging) << "a merging fruit is left to its merge";
  EXPECT_TRUE(b.three);
  EXPECT_TRUE(b.four);
  ASSERT_NE(Held(), nullptr);
  EXPECT_TRUE(log.Contains("Revived with 100 coins, 0 left; 4 small fruits removed"));
  RunFor(3.0);
  EXPECT_FALSE(board().hasFailed) << "nothing rests above the line any more";
}

// A mover on the fruit itself and one on its parent both spare a small fruit from the revive, so
// the test builds one of each.
TEST_F(ReviveTest, FruitsUnderAScrollingTextureStay) {
  Data().coins = 100;
  LoadBoard();
  Ref<Fruit> own = Floating(1, 0.0f, 0.6f);
  own->gameObject()->AddComponent<MaterialOffsetMover>();
  GameObject* shimmer = GameObject::Create("Shimmer");
  auto* picture = shimmer->AddComponent<SpriteRenderer>();
  auto* mover = shimmer->AddComponent<MaterialOffsetMover>();
  mover->moveX = true;
  Ref<Fruit> below = Floating(2, 0.8f, -0.3f);
  // This fruit has no mover of its own and is spared through its parent alone.
  below->transform().SetParent(&shimmer->transform(), true);
  Lose();
  ASSERT_TRUE(ButtonAt("Canvas/FailPanel/ReviveCoins")->Press());
  // Destroyed fruits go with the next frame, so the Refs say something about the revive only after
  // it.
  Frames(1);
  EXPECT_TRUE(own);
  EXPECT_TRUE(below);
  // Still 4, the fruits placed by Lose. The two extra small ones are not counted.
  EXPECT_TRUE(log.Contains("Revived with 100 coins, 0 left; 4 small fruits removed"));
  // Lose runs for 2.5 s, which makes about 5 units. Only moveX was set, so y must not move.
  EXPECT_GT(picture->material.mainTextureOffset.x, 4.0f) << "2 units a second through the lost game";
  EXPECT_EQ(picture->material.mainTextureOffset.y, 0.0f);
}

TEST_F(ReviveTest, ARevivedPileStillAboveTheLineGetsTheWholeFailTimeAgain) {
  Data().coins = 100;
  LoadBoard();
  Lose();
  // It has id 3 because a revive removes ids 1 and 2, and it is added after the loss so that it
  // plays no part in it.
  Floating(3, kFailY + 0.2f, 0.8f);  // stays above the line through the revive
  ASSERT_TRUE(ButtonAt("Canvas/FailPanel/ReviveCoins")->Press());
  // The two runs stop 0.3 s before and 0.3 s after the full fail time. Time kept from before the
  // revive would end the game within the first run.
  RunFor(board().failDuration - 0.3);
  EXPECT_FALSE(board().hasFailed) << "the coins bought a full fail time";
  RunFor(0.6);
  EXPECT_TRUE(board().hasFailed);
}

TEST_F(ReviveTest, TooFewCoinsOrNoVideoOnlyShowATheirToast) {
  // One coin short of the price of 100. No ads are set up either, so both ways to revive must
  // refuse.
  Data().coins = 99;
  LoadBoard();
  Lose();
  const int fruits = BoardFruits();
  struct Case {
    const char* button;
    const char* toast;
  } cases[] = {{"Canvas/FailPanel/ReviveCoins", MergeManager::NO_COINS_TEXT},
               {"Canvas/FailPanel/ReviveVideo", MergeManager::NO_VIDEO_TEXT}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ButtonAt(c.button)->Press());
    Frames(1);
    // Both refusals use the same toaster, so each text is compared before the next button replaces
    // it.
    EXPECT_EQ(Toaster::Instance->toastText->text, c.toast);
    EXPECT_TRUE(Toaster::Instance->toastObj->activeSelf());
    EXPECT_TRUE(board().hasFailed);
    EXPECT_TRUE(board().failPanel->activeSelf());
    EXPECT_EQ(BoardFruits(), fruits);
  }
  EXPECT_EQ(Data().coins, 99);
}

TEST_F(ReviveTest, AWatchedVideoRevives) {
  UseSimulatedAds();
  LoadBoard();
  Lose();
  ASSERT_TRUE(ButtonAt("Canvas/FailPanel/ReviveVideo")->Press());
  // Ends as soon as the reward clears the loss. The 8 s are just a cap, so a reward that does not
  // come fails the check below instead of looping on.
  for (double t = 0; t < 8 && board().hasFailed; t += kFrame) Frames(1);
  EXPECT_FALSE(board().hasFailed);
  EXPECT_FALSE(PanelTransition::IsShown(*board().failPanel));
  EXPECT_TRUE(log.Contains("Revived with a video; 4 small fruits removed"));
  EXPECT_EQ(CountOf(2), 0);
}

TEST_F(FruitBoardTest, TheHighScoreIsSavedAsSoonAsTheScorePassesIt) {
  Data().highScore = 3;
  // Puts the old best of 3 into the file, so the reads below can tell a new save from the earlier
  // one.
  GameDataManager::Instance().SaveProgress();
  LoadBoard();
  EXPECT_EQ(board().highScoreText.front()->text, "3");
  // Worth 2 points, which is below the best of 3, so the file must not change yet. The second
  // merge brings the score to 4 and has to save at once.
  board().SpawnFruit(1, {-1, -2, 0});
  EXPECT_EQ(GameDataFileHandler::LocalReadGameData()->highScore, 3);
  board().SpawnFruit(1, {1, -2, 0});
  EXPECT_EQ(board().score, 4);
  EXPECT_EQ(GameDataFileHandler::LocalReadGameData()->highScore, 4);
  for (const Ref<Text>& label : board().highScoreText) EXPECT_EQ(label->text, "4");
}

TEST_F(FruitBoardTest, ASavedSkinIndexOutsideTheListUsesTheFirstSkin) {
  for (int index : {4, 7, -1}) {
    // A new engine for each index, since the log line is expected exactly once and the board picks
    // its skin while it loads. The index must therefore be set after the services start and before
    // LoadBoard.
    MakeEngine();
    content::StartGameServices(*engine);
    content::RegisterScenes(engine->registry());
    Data().selectedSkinIndex = index;
    LoadBoard();
    EXPECT_EQ(board().Fruits().size(), 11u) << index;
    ASSERT_NE(Held(), nullptr) << index;
    EXPECT_EQ(Held()->Id(), 1);
    EXPECT_EQ(log.Count("Skin " + std::to_string(index) + " does not exist; the first skin is used"), 1);
  }
}

TEST_F(FruitBoardTest, ExplodeRemovesAFruitWithItsEffectButLeavesAMergingOne) {
  LoadBoard();
  Ref<Fruit> f = OnFloor(4, 0.5f);
  Ref<Fruit> merging = OnFloor(4, -0.5f);
  // Set before any frame runs, so this fruit already counts as merging when Explode is called on
  // it.
  merging->HasCollided = true;
  EXPECT_FALSE(merging->Explode());
  EXPECT_TRUE(board().Contains(merging.get()));
  // Copied now, because the fruit is gone by the time its effect is compared.
  const Color color = f->fruitColor;
  EXPECT_TRUE(f->Explode());
  // The board forgets the fruit at once, while the object itself lasts until the next frame.
  EXPECT_FALSE(board().Contains(f.get()));
  Frames(1);
  EXPECT_FALSE(f);
  EXPECT_TRUE(merging);
  auto effects = Objects::FindObjectsOfType<ParticleSystem>();
  // Exactly one effect, so the refused Explode on the merging fruit made none.
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->startColor, color);
  // The Ref turns empty when the effect destroys itself. The raw pointer could not show that.
  Ref<ParticleSystem> effect(effects[0]);
  RunFor(1.1);
  EXPECT_FALSE(effect) << "the effect removes itself after a second";
}

TEST_F(FruitBoardTest, PlayAgainStartsAFreshBoardAndMenuGoesHome) {
  LoadBoard();
  // Scores 2 * 2 = 4, so that the restart has a score to clear.
  board().SpawnFruit(2, {0, -2, 0});
  ASSERT_EQ(board().score, 4);
  EXPECT_EQ(ButtonAt("Canvas/FailPanel/PlayAgain"), nullptr) << "hidden until a loss";
  board().PlayAgain();
  Frames(2);
  EXPECT_EQ(engine->activeScene().name(), "MergeGameplay");
  EXPECT_EQ(board().score, 0);
  EXPECT_EQ(board().spawnId, 1);
  EXPECT_EQ(board().spawnedFruits.size(), 1u) << "only the held fruit";
  board().MainMenu();
  Frames(1);
  EXPECT_EQ(engine->activeScene().name(), "MainMenu");
}

TEST_F(FruitBoardTest, TheFailCountStopsAtItsLargestValue) {
  LoadBoard();
  // Already at the largest value before the loss, so one more would wrap round to a negative
  // count.
  Data().failCount = INT32_MAX;
  Floating(3, kFailY + 0.01f, 0.8f);
  RunFor(2.4);
  ASSERT_TRUE(board().failPanel->activeSelf());
  EXPECT_EQ(Data().failCount, INT32_MAX);
  EXPECT_TRUE(log.Contains("fail count 2147483647"));
}

// The board looks at a settled, sleeping pile anew only when something it measures changed: each
// case changes one thing about a fruit resting near the warning height, then lets one frame run.
TEST_F(FruitBoardTest, TheRestingCheckOfASleepingPileSeesEveryChange) {
  const float x = 0.8f;
  struct Case {
    const char* what;
    float startTop;  // the resting fruit's top
    std::function<void(Fruit&)> change;
    bool aboveWarning;                             // what the board finds after the change
    // For a change that needs some preparation. Done after the pile is asleep, the preparation
    // would itself be a change and hide whether the real one is seen.
    std::function<void(Fruit&)> before = nullptr;  // done before the pile settles
  };
  // A tenth of a unit on either side of the warning height, so the moves in the cases clearly
  // cross it.
  const float below = kWarningY - 0.1f, above = kWarningY + 0.1f;
  const Case cases[] = {
      {"nothing, below", below, [](Fruit&) {}, false},
      {"nothing, above", above, [](Fruit&) {}, true},
      {"lifted over the line", below,
       [x, above](Fruit& f) {
         f.transform().SetPosition({x, above - ExtentOf(3).halfHeight(), 0});
       },
       true},
      {"grown over the line", below, [](Fruit& f) { f.transform().SetLocalScale(Vector3(3.0f)); }, true},
      {"a new fruit resting over the line", below, [this](Fruit&) { Floating(2, kWarningY + 0.3f, -0.8f); }, true},
      {"the warning height lowered", below, [this](Fruit&) { board().warningPosY = kWarningY - 0.3f; }, true},
      {"set moving", above,
       [](Fruit& f) {
         f.rb->SetVelocity({0, 2});
       },
       false},
      {"made kinematic", above, [](Fruit& f) { f.rb->SetKinematic(true); }, false},
      {"its body removed", above, [](Fruit& f) { Objects::Destroy(f.rb.get()); }, false},
      {"taken off the board", above, [this](Fruit& f) { board().Remove(&f); }, false},
      {"carried over the line by its parent", below,
       [](Fruit& f) {
         // Raises the holder by 0.2, which takes the top from 0.1 below the warning height to 0.1
         // above. The fruit's own local position stays the same, so the board has to notice the
         // parent's move.
         f.transform().parent()->SetPosition({0, 0.2f, 0});
       },
       true, [](Fruit& f) { f.transform().SetParent(&GameObject::Create("Holder")->transform(), true); }},
      {"lifted over the line after more changes than the engine remembers", below,
       [x, above](Fruit& f) {
         // Far out at x = 20, where it cannot touch the pile. It is there just to produce changes
         // that have nothing to do with the board.
         GameObject* busy = GameObject::Create("Busy");
         for (int i = 0; i < 300; ++i) busy->transform().SetPosition({20, static_cast<float>(i), 0});
         f.transform().SetPosition({x, above - ExtentOf(3).halfHeight(), 0});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some cases alter the board itself, such as its warning height, so each one needs a new game.
    Restart();
    LoadBoard();
    Fruit* f = Floating(3, c.startTop, x);
    if (c.before) c.before(*f);
    // With the pile still awake, the case would not show that a change is noticed while everything
    // sleeps.
    ASSERT_TRUE(Settle()) << "the pile fell asleep";
    // Fixes the answer before the change. A case that expects a different one afterwards can then
    // pass only if the board looked again.
    ASSERT_EQ(board().canShowFailLine, c.startTop > kWarningY);
    c.change(*f);
    Frames(1);
    EXPECT_EQ(board().canShowFailLine, c.aboveWarning);
  }
}

// The game-over page: the coins of the level and the level-complete bonus, one interstitial per page,
// the spinner's multiplier and its claim, and the offers (free gift, video offer, gift box).
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "battle/menus/incentive_service.h"
#include "battle/menus/ui_button.h"
#include "battle/menus/ui_game_over.h"
#include "battle/menus/ui_spinner.h"
#include "battle_fixture.h"
#include "meta/incentive_pop_up.h"
#include "meta/pop_up.h"
#include "meta/ui_character_gift.h"
#include "platform/core/application.h"
#include "platform/storage/files.h"
#include "platform/storage/settings.h"

namespace {

using FennockStudio::FennockAds;

class GameOverTest : public BattleTest {
 protected:
  // Plays level number levelNo (of index levelNo - 1) to its end with c coins earned in the fight.
  void Finish(int levelNo, bool success, int32_t c) {
    SeedReturningPlayer(0, levelNo - 1, levelNo);
    Enter();
    Level()->currentLevelCoinCounter = c;
    Level()->OnLevelFinish(success, 0);
    RunFor(1.2);  // the page's panel, then its first 0.3 s
  }
  std::string Page(const std::string& rest) { return std::string(content::battle::GAME_OVER_PATH) + "/" + rest; }
  UiSpinner& Spinner() { return *GameObject::Find(Page("Spinner"))->GetComponent<UiSpinner>(); }
  std::string Notice() { return TextAt("IncentivePopUp/Canvas/RewardBox/Details"); }
};

TEST_F(GameOverTest, TheLevelsCoinsAndTheLevelCompleteBonus) {
  constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
  struct Case {
    int level;
    bool success;
    int32_t earned;
    const char* label;
    int32_t paid;
    int32_t counterAfter;
    bool bonus;
    bool spinner;
  } cases[] = {
      {1, true, 7, "+40", 40, 40, false, true},
      {1, false, 7, "+14", 14, 14, false, true},
      {2, true, 7, "+400", 400, 400, true, true},
      {2, false, 7, "+40", 40, 40, false, true},
      {3, true, 0, "+0", 0, 0, false, false},
      {6, true, 120, "+1K", 1200, 1200, true, true},
      {7, true, 50, "+50", 50, 50, false, true},
      {9, true, 30, "+300", 300, 300, true, true},
      {10, true, 1500, "+1K", 1500, 1500, false, true},
      {12, true, 1500, "+15K", 15000, 15000, true, true},
      {13, true, 40, "+40", 40, 40, false, true},
      {6, false, 2000, "+2K", 2000, 2000, false, true},
      {6, true, MAX / 4, "+2147483K", MAX, MAX, true, true},  // ten times over is past the 32-bit limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.success ? " won" : " lost"));
    Finish(c.level, c.success, c.earned);
    EXPECT_EQ(TextAt(Page("CoinPanel/Score")), c.label);
    EXPECT_EQ(Coins(), c.paid);
    EXPECT_EQ(Level()->currentLevelCoinCounter, c.counterAfter);
    EXPECT_EQ(Shown(Page("LevelCompleteBonus")), c.bonus);
    EXPECT_EQ(Shown(Page("Spinner")), c.spinner);
    EXPECT_EQ(Shown(Page("LevelComplete")), c.success);
    EXPECT_EQ(Shown(Page("LevelFailed")), !c.success);
    if (!c.success) {
      EXPECT_EQ(TextAt(Page("LevelFailed/Tip")), UIGameOver::RETRY_TIP) << "what to do next";
    }
    EXPECT_FALSE(Shown(Page("Next")));
    RunFor(1.8);
    EXPECT_TRUE(Shown(Page("Next")));
  }
  // The rule behind the bonus: levels 2, 6 and 9, then every even level from 12 on.
  std::string bonusLevels;
  for (int L = 1; L <= 16; ++L)
    if (UIGameOver::IsBonusLevel(L, L + 1)) bonusLevels += std::to_string(L) + " ";
  EXPECT_EQ(bonusLevels, "2 6 9 12 14 16 ");
}

TEST_F(GameOverTest, EveryPageAsksForOneInterstitialAndIsReportedOnce) {
  AppSettings::SetFromCommandLine("ANALYTICS_LOG", "1");
  auto reports = [] {
    std::ifstream in(Files::Combine(Application::persistentDataPath(), "analytics.jsonl"));
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find("\"game_over_scene\"") != std::string::npos;
    return n;
  };
  int shown = 0;
  FennockAds::OnInterstitialAdShown.Clear();
  for (const auto& [level, success] : {std::pair{6, true}, {7, true}, {4, false}}) {
    SCOPED_TRACE(level);
    SeedReturningPlayer(0, level - 1, level);
    Enter();
    StartAds();
    FennockAds::OnInterstitialAdShown.Join([&] { ++shown; });
    Level()->currentLevelCoinCounter = 10;
    const int reportedBefore = reports();
    Level()->OnLevelFinish(success, 0);
    RunFor(4.0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(reports() - reportedBefore, 1) << "the game over's analytics event";
    shown = 0;
    FennockAds::OnInterstitialAdShown.Clear();
  }
}

TEST_F(GameOverTest, TheSpinnerMultipliesTheLevelsCoinsAndItsClaimPaysAfterAVideo) {
  Finish(7, true, 2469);
  StartAds();
  UiSpinner& s = Spinner();
  s.GetComponent<SpinnerNeedle>()->multipliers = {5};
  Frames(2);
  EXPECT_EQ(s.coinMulti, 5);
  EXPECT_EQ(TextAt(Page("Spinner/BonusCoin")), "12K");  // 12345
  EXPECT_TRUE(s.anim->GetBool("spin"));
  const int before = Coins();
  ASSERT_TRUE(PressPath(Page("Spinner/Claim")));
  EXPECT_EQ(s.anim->speed, 0.0f);
  s.GetComponent<SpinnerNeedle>()->multipliers = {2};  // the needle no longer moves the bonus
  RunFor(4.0);                                         // the video, then its reward
  EXPECT_EQ(Coins(), before + 12345);
  EXPECT_EQ(Notice(), "12K COINS!");
  ASSERT_TRUE(PressPath("IncentivePopUp/Canvas/RewardBox/Button"));
  RunFor(0.5);
  EXPECT_TRUE(log.Contains("Loading scene 0"));  // the next level
  Level()->currentLevelCoinCounter = std::numeric_limits<int32_t>::max() / 2;
  EXPECT_EQ(s.Bonus(), std::numeric_limits<int32_t>::max()) << "the multiplied bonus saturates";

  // The needle's sectors, left to right.
  SpinnerNeedle needle;
  needle.multipliers = {2, 3, 4};
  needle.sweepDegrees = 60;
  EXPECT_EQ(needle.SectorAt(-60), 0u);
  EXPECT_EQ(needle.SectorAt(0), 1u);
  EXPECT_EQ(needle.SectorAt(59), 2u);
  EXPECT_EQ(needle.SectorAt(200), 2u);
}

TEST_F(GameOverTest, WithoutAVideoTheClaimAndTheVideoCoinsOnlyTellSo) {
  NoRewardedVideos();
  Finish(7, true, 100);
  StartAds();
  const int before = Coins();
  for (const char* button : {"Spinner/Claim", "Spinner/Claim", "Get500"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(PressPath(Page(button)));
    RunFor(0.3);
    EXPECT_EQ(TextAt("PopUp/Canvas/Box/Details"), "Ad isn't available right now.");
    EXPECT_EQ(TextAt("PopUp/Canvas/Box/Cancel"), "Ok");
    ASSERT_TRUE(PressPath("PopUp/Canvas/Box/Cancel"));
    RunFor(0.5);
  }
  EXPECT_TRUE(Spinner().clicked);
  EXPECT_EQ(Coins(), before);
}

TEST_F(GameOverTest, TheOffersOfThePage) {
  Finish(7, true, 10);
  // The video offer counts down from the page's start: its skip button from 3.2 s on, gone at 8 s.
  EXPECT_FALSE(Shown(Page("WatchAd/Skip")));
  RunFor(2.9);
  EXPECT_TRUE(Shown(Page("WatchAd/Skip")));
  EXPECT_TRUE(Shown(Page("WatchAd")));
  RunFor(4.6);
  EXPECT_FALSE(Shown(Page("WatchAd")));

  // The free gift: the amount its notice says, stamped and flagged.
  int before = Coins();
  const std::string stamp = IncentiveService::TimeStamp(engine->Now());
  ASSERT_TRUE(PressPath(Page("FreeGift/Claim")));
  EXPECT_EQ(Coins(), before + UIButton::FREE_GIFT_COINS);
  RunFor(0.5);
  EXPECT_EQ(Notice(), "50 COINS!");
  EXPECT_FALSE(Shown(Page("FreeGift")));
  EXPECT_EQ(Prefs().GetString(IncentiveService::DAILY_OFFER_TIME), stamp);
  EXPECT_EQ(Prefs().GetInt(IncentiveService::FIRST_TIME_OFFER), 1);
  ASSERT_TRUE(PressPath("IncentivePopUp/Canvas/RewardBox/Button"));
  RunFor(0.5);

  StartAds();
  // 500 coins for a video of the game-play placement.
  before = Coins();
  ASSERT_TRUE(PressPath(Page("Get500")));
  RunFor(4.0);
  EXPECT_EQ(Coins(), before + 500);
  EXPECT_EQ(Notice(), "500 COINS!");
  ASSERT_TRUE(PressPath("IncentivePopUp/Canvas/RewardBox/Button"));
  RunFor(0.5);

  // The gift box opens once; its back button does nothing while it opens.
  ASSERT_TRUE(PressPath(Page("Gift")));
  RunFor(0.5);
  ASSERT_TRUE(PressPath(Page("GiftPanel/Car/Open")));
  EXPECT_FALSE(UICharacterGift::Instance->isToClose);
  EXPECT_FALSE(PressPath(Page("GiftPanel/Back"))) << "hidden while the box opens";
  RunFor(1.6);
  EXPECT_TRUE(UICharacterGift::Instance->isFinished);
  ASSERT_TRUE(PressPath(Page("GiftPanel/Back")));
  EXPECT_FALSE(Shown(Page("GiftPanel")));
}

}  // namespace

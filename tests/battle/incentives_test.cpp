// When the offers are due again: the first query stamps the offer, the stamp survives a restart and
// is compared in fractional hours, and a stamp that cannot be read counts as none.
#include <gtest/gtest.h>

#include "battle/menus/incentive_service.h"
#include "battle_fixture.h"
#include "meta/score_manager.h"

namespace {

class IncentivesTest : public BattleTest {
 protected:
  // Built on first use and then kept, so state the component holds between calls carries over
  // within one run of the game.
  IncentiveService& Service() {
    if (!service_) service_ = GameObject::Create("Incentives")->AddComponent<IncentiveService>();
    return *service_;
  }
  // The game starts again some time later on the same data folder.
  void RestartAfter(double hours) {
    // The clock moves before the restart, so the new run's first query already sees the later
    // time.
    now = now.AddHours(hours);
    // Dropped so that the next Service() call creates a component in the restarted game.
    service_.reset();
    Restart();
  }
  Ref<IncentiveService> service_;
};

TEST_F(IncentivesTest, OffersAreDueAgainAfterTheirHoursAcrossARestart) {
  EXPECT_FALSE(Service().IsToShowDailyOffer()) << "never asked about: stamped now, not due";
  EXPECT_FALSE(Service().IsToShowRateOffer());
  EXPECT_EQ(Prefs().GetString(IncentiveService::DAILY_OFFER_TIME), "2026_6_1_12_0_0");
  // Total elapsed is 5 h 59 min, one minute short of the daily offer's 6 hours; the next step
  // reaches them.
  RestartAfter(5 + 59 / 60.0);
  EXPECT_FALSE(Service().IsToShowDailyOffer());
  RestartAfter(1 / 60.0);
  EXPECT_TRUE(Service().IsToShowDailyOffer());
  EXPECT_FALSE(Service().IsToShowRateOffer());
  // 6 + 17 = 23 hours since the stamp; one more makes the 24 the rate offer needs.
  RestartAfter(23 - 6);
  EXPECT_FALSE(Service().IsToShowRateOffer());
  RestartAfter(1);
  EXPECT_TRUE(Service().IsToShowRateOffer());
  EXPECT_TRUE(Service().IsToShowFirstTimeOffer());
  IncentiveService::SetFlagToFirstTimeOffer();
  EXPECT_FALSE(Service().IsToShowFirstTimeOffer());
}

TEST_F(IncentivesTest, AStampThatCannotBeReadCountsAsNone) {
  // In turn: no numbers, too few fields, too many, 30 February, hour 25, a negative month, then an
  // empty last and an empty second field, both still six fields when split.
  for (const char* bad : {"yesterday", "2024_3_7", "2024_3_7_9_5_0_1", "2024_2_30_9_5_0", "2024_3_7_25_5_0",
                          "2024_-3_7_9_5_0", "2024_3_7_9_5_", "2024__3_7_9_5"}) {
    SCOPED_TRACE(bad);
    Prefs().SetString(IncentiveService::DAILY_OFFER_TIME, bad);
    EXPECT_FALSE(IncentiveService::GetTime(bad));
    EXPECT_FALSE(Service().IsToShowDailyOffer());
    // The query replaced the bad stamp with the current time, so the wait starts from here.
    EXPECT_EQ(Prefs().GetString(IncentiveService::DAILY_OFFER_TIME), IncentiveService::TimeStamp(engine->Now()));
  }
  RestartAfter(6);
  EXPECT_TRUE(Service().IsToShowDailyOffer()) << "the offer is not lost";
  ASSERT_TRUE(IncentiveService::GetTime("2024_3_7_9_5_0"));
  EXPECT_EQ(IncentiveService::GetTime("2024_3_7_9_5_0")->Hour(), 9);
}

TEST_F(IncentivesTest, BoxPositionsAlternateAndStarsFallOnTens) {
  EXPECT_EQ(Service().GetInitPosition().x, -400);
  EXPECT_EQ(Service().GetInitPosition().x, 400);
  EXPECT_EQ(Service().GetInitPosition().x, -400);
  ScoreManager::score = 20;
  EXPECT_TRUE(IncentiveService::IsToGiveStar());
  ScoreManager::score = 25;
  EXPECT_FALSE(IncentiveService::IsToGiveStar());
  // The score is static and would otherwise carry over into later tests of the same process.
  ScoreManager::score = 0;
}

}  // namespace

// The offers around the game-over page and the bookkeeping of when they were last taken: the free
// gift ("DAILY_OFFER_TIME", due again 6 h later), the rate-the-game offer ("DAILY_RATE_TIME", 24 h),
// the first free gift ("FIRST_TIME_OFFER") and the liked social page ("incentive_is_liked").
//
// Time stamps are local times written as year_month_day_hour_minute_second without leading zeros
// (2024_3_7_9_5_0). The game-over page does not decide by the due rules (CheckOffer is empty); its
// offer boxes show as the page is built.
#pragma once

#include <optional>
#include <string>

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"

class IncentiveService : public Behaviour {
 public:
  static constexpr const char* DAILY_OFFER_TIME = "DAILY_OFFER_TIME";
  static constexpr int MAX_HOURS_TO_SHOW_DAILY_OFFER = 6;
  static constexpr const char* DAILY_RATE_TIME = "DAILY_RATE_TIME";
  static constexpr int MAX_HOURS_TO_SHOW_DAILY_RATE = 24;
  static constexpr const char* FIRST_TIME_OFFER = "FIRST_TIME_OFFER";
  static constexpr const char* IS_LIKED = "incentive_is_liked";

  static inline SceneSingleton<IncentiveService> Instance;
  bool isLeft = false;

  void Awake() override { Instance.Register(this); }
  bool WantsUpdates() const override { return false; }

  static void SaveCurrentTime(const std::string& key);
  static void SetFlagToFirstTimeOffer();
  static bool IsFBLiked();
  static void SetFlagToFBLiked();
  // The current score is a whole multiple of 10.
  static bool IsToGiveStar();
  void CheckOffer() {}
  void ShowCoinGetEffect() {}

  // Whether an offer is due: its stamp is at least the offer's hours old. An offer never asked about
  // (or whose stamp cannot be read) is stamped now and is not due yet.
  bool IsToShowDailyOffer() const { return IsDue(DAILY_OFFER_TIME, MAX_HOURS_TO_SHOW_DAILY_OFFER); }
  bool IsToShowRateOffer() const { return IsDue(DAILY_RATE_TIME, MAX_HOURS_TO_SHOW_DAILY_RATE); }
  bool IsToShowFirstTimeOffer() const;
  // None of the game-over page's offer boxes is shown / hides them.
  bool IsAllDisabled() const;
  void DisableOfferBoxes();
  // A start x for an offer box: -400 and 400 in turn, beginning with -400.
  Vector3 GetInitPosition();

  static std::string TimeStamp(const DateTime& t);
  // The local time of a stamp; nothing for text that is not six integers of a real date and time.
  static std::optional<DateTime> GetTime(const std::string& timeString);

 private:
  static bool IsDue(const std::string& key, int hours);
};

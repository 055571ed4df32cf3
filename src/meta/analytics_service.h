// The analytics, push and share entry points of the game. Their operations are empty on purpose;
// the one real sink is a log of reported events, one JSON line each, appended to "analytics.jsonl"
// in the data folder while the setting ANALYTICS_LOG is 1, where a developer can look at them.
#pragma once

#include <functional>
#include <string>

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"

// The event methods, keys and shared fields are static, so callers need no instance in the scene.
// Among the event methods only Report has an effect; the others drop their arguments, so a call to
// LevelStart leaves no line in the log.
class AnalyticsService : public Behaviour {
 public:
  // Names to pass to Report, which writes them unchanged: MENU_SCENE gives a line whose "event" is
  // "menu_scene". If a string changes here, new lines carry the new name while those already in
  // the log keep the old one.
  static constexpr const char* MENU_SCENE = "menu_scene";
  static constexpr const char* GAME_OVER_SCENE = "game_over_scene";
  static constexpr const char* GAME_PLAY_SCENE = "game_play_scene";
  static constexpr const char* PAUSE_SCENE = "pause_scene";
  static constexpr const char* REVIVIAL_SCENE = "revival_scene";
  static constexpr const char* PURCHASE_SCENE = "purchase_scene";
  static constexpr const char* AD_REMOVE_PURCHASED = "ad_remove_purchased";
  static constexpr const char* RATE_OFFERED = "rate_offered";
  static constexpr const char* CHARACTER_UNLOCK_OFFERED = "character_unlock_offered";
  // Logged as "character_unlocked", without the word "offer" that the constant has.
  static constexpr const char* CHARACTER_UNLOCK_OFFER_TAKEN = "character_unlocked";
  static constexpr const char* FREE_GIFT_OFFERED = "free_gift_offered";
  static constexpr const char* FREE_GIFT_TAKEN = "free_gift_taken";
  static constexpr const char* COIN_VIDEO_OFFERED_FROM_GAMEOVER = "coin_video_offered_from_gameover";
  static constexpr const char* COIN_VIDEO_TAKEN_FROM_GAMEOVER = "coin_video_taken_from_gameover";
  static constexpr const char* RATE_CLICKED = "rate_clicked";
  static constexpr const char* CHARACTED_PURCHASED = "character_purchased";
  static constexpr const char* SHARE_BUTTON_CLICKED = "share_button_clicked";
  static constexpr const char* COIN_VIDEO_OFFERED_FROM_PURCHASE_PAGE = "coin_video_offered_from_purchase_page";
  static constexpr const char* COIN_VIDEO_TAKEN_FROM_PURCHASE_PAGE = "coin_video_taken_from_purchase_page";
  static constexpr const char* FB_LIKE_OFFERED = "fb_like_offered";
  static constexpr const char* FB_LIKE_CLICKED = "fb_like_clicked";
  static constexpr const char* BANNER_SHOWN = "banner_shown";
  // This and LEVEL_STARTED are logged as "level_finish" and "level_start", so search the log for
  // the strings and not for the constants' names.
  static constexpr const char* LEVEL_ACHIEVED = "level_finish";
  static constexpr const char* LEVEL_STARTED = "level_start";
  static constexpr const char* GAME_START = "game_start";
  static constexpr const char* AD_SHOWN_INTERSTITIAL = "ad_shown_interstitial";
  static constexpr const char* OMC_SHOWN = "omc_shown";
  // Keys of the attribution service and the store: settings (ANALYTICS_DEV_KEY, ANALYTICS_APP_ID).
  static std::string DEV_KEY();
  // Read from the settings at each call and returned by value, so no key is stored in the class.
  static std::string APP_ID();

  // One copy of each serves the whole program. They belong to no object, so a value set in one
  // scene is still there in the next until someone sets it again, and they start afresh with each
  // run.
  static inline bool isClickedOnAd = false, isWatchingFullScreenAd = false, analyticsIsRandomLevel = false,
                     isFirstStart = false;
  static inline std::string clickedAdType, lastRewardAdPlacement, lastRewardAdRestult, currentLevelUnlockedCardName;
  static inline int continuationCounter = 0, analyticslevelNo = 0;

  // Despite the parameter's name, any event text will do: the constants above cover offers,
  // purchases and levels as well as scenes.
  static void Report(const std::string& sceneName);
  // The empty methods from here to RateUs still cost their arguments: a string literal is built
  // into a std::string for the call, and any expression passed is evaluated.
  static void ReportToFacebook(const std::string& eventName) {}
  static void ReportToFirebase(const std::string& eventName) {}
  static void ReportToAppMetric(const std::string& eventName, const std::string& param) {}
  static void Technical(const std::string& stepName) {}
  static void TechnicalFirst(bool isFirst) {}
  static void LevelStart(int levelNum, const std::string& levelName, bool levelRandom) {}
  static void LevelFinish(int levelNum, const std::string& levelName, bool levelRandom, bool isWin, float playTime) {}
  static void VideoAdsAvailable(const std::string& adType, const std::string& placement, const std::string& result) {}
  static void VideoAdsStarted(const std::string& adType, const std::string& placement, const std::string& result) {}
  static void VideoAdsWatched(const std::string& adType, const std::string& placement, const std::string& result) {}
  static void PaymentSucceed(const std::string& id, const std::string& currencyType, float price,
                             const std::string& currency) {}
  static void SkinUnlock(const std::string& skinName, const std::string& skinType) {}
  static void RateUs(const std::string& reason, int rateResult) {}
  bool WantsUpdates() const override { return false; }
};

// Gives push notifications a place in the scene and a handler to call, but does no messaging
// itself: Init is empty and nothing in the class calls the handler.
class PushNotification : public Behaviour {
 public:
  struct PostNVM {
    std::string buildId, userId, key, value, message;
  };
  static inline SceneSingleton<PushNotification> Instance;
  // Starts as a lambda that does nothing because calling an empty std::function throws; keep it
  // callable when replacing it. It is static and outlives scenes, so a handler that captures an
  // object of a scene must be replaced before that object goes.
  static inline std::function<void(const std::string&)> OnNotificationRecieved = [](const std::string&) {};
  std::string appId;
  bool enable = false;
  void Init() {}
  // Instance is filled only when the component wakes, so code that runs earlier cannot count on
  // it.
  void Awake() override { Instance.Register(this); }
  bool WantsUpdates() const override { return false; }
};

// Accepts an achievement and its progress and keeps neither.
class AchievementAPI {
 public:
  static void UnlockAchievement(const std::string& achievementID, double progress) {}
};

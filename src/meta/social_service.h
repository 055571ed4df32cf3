// The game's link to the platform's games service and to sharing: sign-in of the local player, the
// best score on the leaderboard, achievements reached by score, the leaderboard and achievement
// screens, and a screenshot shared with the game's message behind the storage permission.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"

class SocialService : public Behaviour {
 public:
  static constexpr const char* IS_LOGGED_IN = "CS_IS_LOGGED_IN";
  static constexpr const char* SHARE_TITLE = "#TarvosiGame";
  static constexpr const char* SHARE_MESSAGE = "Hey!! Download this awesome game now!! #TarvosiGame";
  // The games service's identifiers are its configuration: settings GAMES_SERVICE_LEADERBOARD_ID and
  // GAMES_SERVICE_ACHIEVEMENT_<score> (the defaults name them after what they are).
  static std::string LeaderboardId();

  static inline SceneSingleton<SocialService> Instance;
  bool isEnabled = true;  // the automatic sign-in and the score reports

  static void Login(std::function<void(bool)> success);
  static void LogOut();
  static void SetScore(long long score);
  static void UnlockAchievement(const std::string& id);
  // The achievement of the current score, when the score is one of the achievement map's.
  void UnlockAchievement();
  static void ShowLeaderBoard();
  static void ShowAchievement();
  // Shares the screenshot, asking for the storage permission first when requestPermission is set
  // and it is not granted.
  void Share(bool requestPermission);
  void Share(const std::string& title, const std::string& message);
  static void ShareOnFacebook(std::function<void(bool)>) {}
  static void InviteOnFacebook(std::function<void(bool)>) {}

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  bool WantsUpdates() const override { return false; }

 private:
  static bool IsAchievementAlreadyUnlocked(const std::string& id);
  static void ShowAfterSignIn(std::function<void()> show);
  void OnPermissionReply(const std::string& permission, const char* outcome);
  Routine ScreenshotShare(std::string title, std::string message);

  std::map<int, std::string> ACHIEVEMENT_IDS;
  std::string requested_;  // the permission asked for and not yet answered
  int shares_ = 0;
  int grantedToken_ = 0, deniedOnceToken_ = 0, deniedForeverToken_ = 0;
};

// Hands a shared picture to the platform's share sheet. Here the sheet is the data folder: the
// picture is written there as a PNG and the share (title, message, picture) appended to
// "shares.jsonl" beside it, where the person sharing can find both.
class ShareAPI {
 public:
  // picture: the PNG written for the share, or "" when no frame could be read (then only the texts
  // are recorded, with the reason).
  static void ShareImage(const std::string& title, const std::string& message, const std::string& picture,
                         const std::string& reason = "");
};

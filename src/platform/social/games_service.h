// The platform's games service, simulated: a local player who signs in asynchronously (success,
// failure or cancel, as the setting GAMES_SERVICE_SIGN_IN says), score and achievement reports that
// complete on the main thread, and a leaderboard and achievement list kept in "games_service.json"
// in the data folder, so that they outlive the process. Its own screens list them over the game.
//
// Settings: GAMES_SERVICE_SIGN_IN = success | failure | cancel (default success),
// GAMES_SERVICE_PLAYER = the local player's name (default "Player"). Completions arrive 0.3 s of
// unscaled time after the call, so a headless run is the same on every run.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"

enum class SignInStatus { Success, Failed, Canceled };

struct LeaderboardEntry {
  std::string player;
  long long score = 0;
};

class GamesService : public EngineService {
 public:
  static GamesService& Get();

  bool authenticated() const { return authenticated_; }
  const std::string& playerName() const { return player_; }
  void Authenticate(std::function<void(SignInStatus)> done);
  // Keeps the player's best score on the board; false (in the completion) when not signed in.
  void ReportScore(long long score, const std::string& leaderboardId, std::function<void(bool)> done);
  // Progress 0 to 100; 100 unlocks. False when not signed in.
  void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done);

  // Best first, ties by name.
  std::vector<LeaderboardEntry> Leaderboard(const std::string& leaderboardId) const;
  // The local player's progress by achievement.
  std::map<std::string, double> Achievements() const;

  // The service's own screens, drawn over the game; each has a "Close" button.
  void ShowLeaderboardUI(const std::string& leaderboardId);
  void ShowAchievementsUI();

  void FrameStart() override;
  void SceneUnloading() override { screen_.reset(); }

 private:
  void Load();
  void Save() const;
  void After(std::function<void()> fn);
  void ShowScreen(const std::string& title, const std::vector<std::string>& lines);

  struct Due {
    double at;
    std::function<void()> fn;
  };
  std::vector<Due> due_;
  bool authenticated_ = false;
  std::string player_;
  bool loaded_ = false;
  // board id -> player -> best score; player -> achievement -> progress
  std::map<std::string, std::map<std::string, long long>> boards_;
  std::map<std::string, std::map<std::string, double>> achievements_;
  Ref<GameObject> screen_;
};

void InstallGamesServiceStandIn(Engine& engine);

/*
 * Signs the player in to the games service, sends scores and achievements to it, and shares
 * screenshots. Scores and unlocks are dropped while the service is not authenticated; a new
 * sign-in makes up for missed scores by sending the stored best. Sharing with a permission runs in
 * two halves: Share notes the request in requested_, and OnPermissionReply, reached through the
 * NativeActivity events, resumes it. A share that goes ahead runs ScreenshotShare, which writes
 * the picture and passes it to ShareAPI to be recorded.
 */
#include "meta/social_service.h"

#include <fstream>

#include "meta/native_activity.h"
#include "meta/pop_up.h"
#include "meta/score_manager.h"
#include "platform/core/application.h"
#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/render/screen_capture.h"
#include "platform/social/games_service.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"
#include "platform/storage/settings.h"

namespace {
constexpr int kAchievementScores[] = {5, 50, 75, 100, 200, 500, 1000};
constexpr const char* kNoNetwork = "THERE WAS A PROBLEM CONNECTING TO NETWORK!";
constexpr const char* kNeedPermission = "TO SHARE SCREENSHOT WE NEED READ AND WRITE PERMISSION!";

void NoNetworkPopUp() {
  if (PopUp* p = PopUp::Instance.get()) p->Open("", kNoNetwork, "", "OK", false, {}, {});
}
}  // namespace

std::string SocialService::LeaderboardId() {
  return AppSettings::Get("GAMES_SERVICE_LEADERBOARD_ID", "leaderboard_best_score");
}

void SocialService::Awake() {
  Instance.Register(this);
  for (int score : kAchievementScores) {
    // Score 50 reads the setting GAMES_SERVICE_ACHIEVEMENT_50 and falls back to
    // achievement_score_50.
    const std::string key = "GAMES_SERVICE_ACHIEVEMENT_" + std::to_string(score);
    ACHIEVEMENT_IDS[score] = AppSettings::Get(key, "achievement_score_" + std::to_string(score));
  }
}

void SocialService::Start() {
  // A stored 1, left by LogOut or a failed sign-in, suppresses this automatic attempt until a
  // sign-in succeeds and writes 0.
  if (isEnabled && PlayerPrefs::GetInt(IS_LOGGED_IN) == 0) Login([](bool) {});
  // The subscriptions leave with this component (OnDisable), and a destroyed one is dropped anyway.
  Ref<SocialService> self(this);
  // outcome stays a bare pointer in the stored handler, which holds because the arguments below
  // are string literals and live as long as the program.
  auto on = [self](const char* outcome) {
    return [self, outcome](const std::string& permission) {
      if (SocialService* s = self.get()) s->OnPermissionReply(permission, outcome);
    };
  };
  grantedToken_ = NativeActivity::OnPermissionGranted.Subscribe(on("granted"), Id());
  deniedOnceToken_ = NativeActivity::OnPermissionDeniedOnce.Subscribe(on("denied once"), Id());
  deniedForeverToken_ = NativeActivity::OnPermissionDeniedForever.Subscribe(on("denied for good"), Id());
}

void SocialService::OnDisable() {
  NativeActivity::OnPermissionGranted.Unsubscribe(grantedToken_);
  NativeActivity::OnPermissionDeniedOnce.Unsubscribe(deniedOnceToken_);
  NativeActivity::OnPermissionDeniedForever.Unsubscribe(deniedForeverToken_);
  grantedToken_ = deniedOnceToken_ = deniedForeverToken_ = 0;
}

void SocialService::OnPermissionReply(const std::string& permission, const char* outcome) {
  // Only the answer to our own request counts: another feature's permission is not ours to act on.
  if (requested_.empty() || permission != requested_) return;
  // Cleared before acting, so a repeated reply is ignored by the test above and a new request can
  // set it again.
  requested_.clear();
  // Made a string so that == compares the text and not the pointers.
  const std::string what(outcome);
  if (what == "denied for good") {
    // The system will not ask again; the share goes without the permission, as SHARE ANYWAY does.
    Debug::Log("Share: the storage permission was refused for good; sharing without it");
    Share(false);
  } else if (what == "granted") {
    Share(false);
  } else {
    Ref<SocialService> self(this);
    if (PopUp* p = PopUp::Instance.get())
      p->Open(
          "", kNeedPermission, "ACCEPT", "SHARE ANYWAY", false,
          [self](bool) {
            if (SocialService* s = self.get()) s->Share(true);
          },
          [self](bool) {
            if (SocialService* s = self.get()) s->Share(false);
          });
  }
}

void SocialService::Login(std::function<void(bool)> success) {
  GamesService& games = GamesService::Get();
  if (games.authenticated()) {
    if (success) success(true);
    return;
  }
  games.Authenticate([success](SignInStatus status) {
    if (status == SignInStatus::Success) {
      PlayerPrefs::SetInt(IS_LOGGED_IN, 0);
      if (success) success(true);
      // SetScore drops scores reported while signed out, so the stored best is sent now to catch
      // up.
      SetScore(ScoreManager::GetBestScore());
    } else {
      PlayerPrefs::SetInt(IS_LOGGED_IN, 1);
      if (success) success(false);
    }
  });
}

void SocialService::LogOut() { PlayerPrefs::SetInt(IS_LOGGED_IN, 1); }

void SocialService::SetScore(long long score) {
  const SocialService* s = Instance.get();
  if (!s || !s->isEnabled || !GamesService::Get().authenticated()) return;
  GamesService::Get().ReportScore(score, LeaderboardId(), {});
}

void SocialService::UnlockAchievement(const std::string& id) {
  if (!GamesService::Get().authenticated()) return;
  GamesService::Get().ReportProgress(id, 100, {});
}

void SocialService::UnlockAchievement() {
  // The fraction is cut off and the match is exact: 50 finds its entry, 60 finds none and unlocks
  // nothing.
  const auto it = ACHIEVEMENT_IDS.find(static_cast<int>(ScoreManager::score));
  if (it != ACHIEVEMENT_IDS.end()) UnlockAchievement(it->second);
}

bool SocialService::IsAchievementAlreadyUnlocked(const std::string& id) { return PlayerPrefs::GetInt(id) == 1; }

// show runs at once when signed in, otherwise from the Login callback, so it may run after the
// caller has returned and must not capture its locals by reference.
void SocialService::ShowAfterSignIn(std::function<void()> show) {
  if (GamesService::Get().authenticated()) {
    show();
    return;
  }
  Login([show](bool ok) {
    if (ok)
      show();
    else
      NoNetworkPopUp();
  });
}

void SocialService::ShowLeaderBoard() {
  ShowAfterSignIn([] { GamesService::Get().ShowLeaderboardUI(LeaderboardId()); });
}

void SocialService::ShowAchievement() {
  ShowAfterSignIn([] { GamesService::Get().ShowAchievementsUI(); });
}

void SocialService::Share(bool requestPermission) {
  if (!requestPermission || NativeActivity::IsPermitted(AndroidPermission::WRITE_EXTERNAL_STORAGE)) {
    Share(SHARE_TITLE, SHARE_MESSAGE);
    return;
  }
  // Recorded before the request goes out, so that even a reply raised during the call below finds
  // it.
  requested_ = NativeActivity::GetPermissionString(AndroidPermission::WRITE_EXTERNAL_STORAGE);
  NativeActivity::RequestPremission(AndroidPermission::WRITE_EXTERNAL_STORAGE);
}

void SocialService::Share(const std::string& title, const std::string& message) {
  StartCoroutine(ScreenshotShare(title, message));
}

// The texts are taken by value: the routine resumes after a wait, when references into the caller
// could be dangling.
Routine SocialService::ScreenshotShare(std::string title, std::string message) {
  // The frame this one draws is the one shared: it is read once it has been drawn.
  co_await NextFrame();
  std::string stamp = LocalTime::Now().ToIso8601().substr(0, 19);  // 2026-12-30T09:00:00
  // Colons are not allowed in Windows file names, so 09:00:00 becomes 09-00-00.
  for (char& c : stamp)
    if (c == ':') c = '-';
  // shares_ keeps two shares within one second apart: the first two names end in -1.png and
  // -2.png.
  const std::string name = "share-" + stamp + "-" + std::to_string(++shares_) + ".png";
  std::string picture = Files::Combine(Application::persistentDataPath(), name);
  std::string reason;
  // An empty path tells ShareImage that there is no picture, and reason then says why.
  if (!ScreenCapture::WritePng(picture, &reason)) picture.clear();
  ShareAPI::ShareImage(title, message, picture, reason);
}

void ShareAPI::ShareImage(const std::string& title, const std::string& message, const std::string& picture,
                          const std::string& reason) {
  const std::string path = Files::Combine(Application::persistentDataPath(), "shares.jsonl");
  Json line = {{"title", title}, {"message", message}, {"picture", picture.empty() ? Json() : Json(picture)}};
  if (picture.empty()) line["why no picture"] = reason;
  std::ofstream out(path, std::ios::app);
  out << JsonText::Compact(line) << '\n';
  // A failed open is caught here too, since writing to an unopened stream sets its failure state.
  if (!out) {
    Debug::LogError("Share: could not record the share in " + path);
    return;
  }
  if (!picture.empty()) Application::OfferFile(picture);
  Debug::Log(picture.empty() ? "Shared \"" + message + "\" without a picture: " + reason
                             : "Shared \"" + message + "\" with " + picture);
}

/*
 * Plays the part of an online score and achievement service inside the process. Authenticate and
 * the two Report calls load the record and queue their work with After; FrameStart runs what has
 * come due, and only there do the sign-in state and the reported scores change. Each accepted
 * report is written to disk at once. The two Show calls load the record as well and list it on a
 * screen, signed in or not. Leaderboard, Achievements and playerName do not load, so they are
 * empty until one of the other calls has.
 */
#include "platform/social/games_service.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"
#include "platform/storage/settings.h"
#include "platform/ui/interface_layer.h"

namespace {
constexpr double kLatency = 0.3;
constexpr const char* kFile = "games_service.json";

std::string FilePath() { return Files::Combine(Engine::Get().dataDir(), kFile); }
}  // namespace

void InstallGamesServiceStandIn(Engine& engine) { engine.AddService(std::make_unique<GamesService>()); }

GamesService& GamesService::Get() { return Engine::Get().Service<GamesService>(); }

void GamesService::After(std::function<void()> fn) {
  due_.push_back({Time::realtimeSinceStartup() + kLatency, std::move(fn)});
}

void GamesService::FrameStart() {
  const double now = Time::realtimeSinceStartup();
  std::vector<Due> ready;
  // Moves what is due to the back and keeps call order in both halves, so a sign-in completes
  // before a report queued after it. The tiny margin absorbs rounding: a call made at 1.0 s runs
  // in the first frame at 1.3 s, even if the sum comes out a hair above that.
  auto split = std::stable_partition(due_.begin(), due_.end(), [now](const Due& d) { return d.at > now + 1e-9; });
  ready.assign(std::make_move_iterator(split), std::make_move_iterator(due_.end()));
  due_.erase(split, due_.end());
  // The callbacks run from a separate list once due_ is trimmed, because one that calls After
  // appends to due_ and would upset a loop over it. What it queues waits for a later frame.
  for (Due& d : ready) d.fn();
}

void GamesService::Load() {
  if (loaded_) return;
  // Set before reading, so a missing or unreadable file is not tried again; from here on the maps
  // in memory are what counts.
  loaded_ = true;
  player_ = AppSettings::Get("GAMES_SERVICE_PLAYER", "Player");
  const std::string path = FilePath();
  if (!Files::Exists(path)) return;
  try {
    const Json j = JsonText::Parse(Files::ReadAllText(path));
    // A section absent from the file reads as an empty object instead of failing.
    const Json boards = j.value("leaderboards", Json::object());
    const Json achievements = j.value("achievements", Json::object());
    for (const auto& [board, scores] : boards.items())
      for (const auto& [name, score] : scores.items()) boards_[board][name] = score.get<long long>();
    for (const auto& [name, list] : achievements.items())
      for (const auto& [id, progress] : list.items()) achievements_[name][id] = progress.get<double>();
  } catch (const std::exception& e) {
    // The record is the service's, not the player's progress: start it afresh, keeping the bad file.
    Debug::LogError(std::string("The games service's record ") + path + " is unreadable: " + e.what());
    Files::MoveAside(path, "corrupt");
    // The error may have come halfway through, with some entries already filled in, so both maps
    // are emptied.
    boards_.clear();
    achievements_.clear();
  }
}

void GamesService::Save() const {
  // Both sections are created up front, so they appear in the file even when empty. The whole
  // record is rewritten each time.
  Json j = {{"leaderboards", Json::object()}, {"achievements", Json::object()}};
  for (const auto& [board, scores] : boards_)
    for (const auto& [name, score] : scores) j["leaderboards"][board][name] = score;
  for (const auto& [name, list] : achievements_)
    for (const auto& [id, progress] : list) j["achievements"][name][id] = progress;
  try {
    Files::WriteAllTextAtomic(FilePath(), JsonText::Indented(j));
  } catch (const std::exception& e) {
    // A failed write loses nothing in memory; the next successful Save writes it all.
    Debug::LogError(std::string("The games service could not save its record: ") + e.what());
  }
}

void GamesService::Authenticate(std::function<void(SignInStatus)> done) {
  Load();
  const std::string mode = AppSettings::Get("GAMES_SERVICE_SIGN_IN", "success");
  // The outcome is fixed when the call is made, but takes effect only on completion. Any setting
  // other than "failure" or "cancel" counts as success.
  const SignInStatus status = mode == "failure"  ? SignInStatus::Failed
                              : mode == "cancel" ? SignInStatus::Canceled
                                                 : SignInStatus::Success;
  After([this, status, done = std::move(done)] {
    // A later attempt that fails or is cancelled also ends an earlier sign-in.
    authenticated_ = status == SignInStatus::Success;
    Debug::Log(authenticated_ ? "Games service: signed in as " + player_ : "Games service: sign-in did not succeed");
    if (done) done(status);
  });
}

void GamesService::ReportScore(long long score, const std::string& board, std::function<void(bool)> done) {
  Load();
  After([this, score, board, done = std::move(done)] {
    // Checked on completion, not at the call, so a score reported right after Authenticate still
    // counts if that sign-in succeeds.
    if (authenticated_) {
      // A first report creates the entry at 0. Scores of 50 and then 30 leave 50.
      long long& best = boards_[board][player_];
      best = std::max(best, score);
      Save();
    }
    if (done) done(authenticated_);
  });
}

void GamesService::ReportProgress(const std::string& id, double progress, std::function<void(bool)> done) {
  Load();
  After([this, id, progress, done = std::move(done)] {
    if (authenticated_) {
      double& p = achievements_[player_][id];
      // Compared before p changes, so the unlock is logged once: going from 90 to a reported 120
      // stores 100 and logs, and a further 100 logs nothing.
      const bool unlocks = p < 100 && progress >= 100;
      p = std::max(p, std::clamp(progress, 0.0, 100.0));
      Save();
      if (unlocks) Debug::Log("Games service: " + player_ + " unlocked " + id);
    }
    if (done) done(authenticated_);
  });
}

std::vector<LeaderboardEntry> GamesService::Leaderboard(const std::string& board) const {
  std::vector<LeaderboardEntry> out;
  if (auto it = boards_.find(board); it != boards_.end())
    for (const auto& [name, score] : it->second) out.push_back({name, score});
  // The map yields players by name and a stable sort keeps that order for ties: A 50, B 70, C 50
  // becomes B, A, C.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
  return out;
}

std::map<std::string, double> GamesService::Achievements() const {
  auto it = achievements_.find(player_);
  return it == achievements_.end() ? std::map<std::string, double>{} : it->second;
}

void GamesService::ShowLeaderboardUI(const std::string& board) {
  Load();
  std::vector<std::string> lines;
  // Ranks simply count rows, so tied players get successive numbers.
  int rank = 1;
  for (const LeaderboardEntry& e : Leaderboard(board))
    lines.push_back(std::to_string(rank++) + ". " + e.player + "  " + std::to_string(e.score));
  if (lines.empty()) lines.push_back("No scores yet");
  ShowScreen("Leaderboard", lines);
}

void GamesService::ShowAchievementsUI() {
  Load();
  std::vector<std::string> lines;
  // The cast cuts the fraction off, so 99.6 shows as 99% and 100% is never shown for something
  // still locked.
  for (const auto& [id, progress] : Achievements())
    lines.push_back(id + (progress >= 100 ? "  unlocked" : "  " + std::to_string(static_cast<int>(progress)) + "%"));
  if (lines.empty()) lines.push_back("No achievements yet");
  ShowScreen("Achievements", lines);
}

namespace {
GameObject* Widget(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                   Vector2 pos) {
  GameObject* go = GameObject::Create(name, parent);
  auto* r = go->AddComponent<RectTransform>();
  r->SetAnchorMin(anchorMin);
  r->SetAnchorMax(anchorMax);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return go;
}
}  // namespace

void GamesService::ShowScreen(const std::string& title, const std::vector<std::string>& lines) {
  // Only one service screen is kept at a time. The reference may already be empty, after the scene
  // was unloaded or the screen closed.
  if (GameObject* old = screen_.get()) Objects::Destroy(old);
  GameObject* root = GameObject::Create("GamesServiceScreen");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->sortingOrder = 900;  // over the game's own screens
  root->AddComponent<CanvasScaler>();
  GameObject* shade = Widget("Shade", &root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  shade->AddComponent<Image>()->color = {0.05f, 0.07f, 0.12f, 0.94f};
  GameObject* heading = Widget("Title", &shade->transform(), {0.5f, 1}, {0.5f, 1}, {900, 140}, {0, -200});
  auto* t = heading->AddComponent<Text>();
  t->text = title;
  t->fontSize = 72;
  // At most 12 lines are shown, 100 units apart: the first row is at -360 and the twelfth at
  // -1460.
  for (size_t i = 0; i < lines.size() && i < 12; ++i) {
    GameObject* row = Widget("Row " + std::to_string(i), &shade->transform(), {0.5f, 1}, {0.5f, 1}, {900, 90},
                             {0, -360 - 100 * static_cast<float>(i)});
    row->AddComponent<Text>()->text = lines[i];
  }
  GameObject* close = Widget("Close", &shade->transform(), {0.5f, 0}, {0.5f, 0}, {500, 150}, {0, 220});
  auto* face = close->AddComponent<Image>();
  face->sprite = Sprite{"button", {500, 150}};
  face->color = {0.2f, 0.48f, 0.9f, 1};  // a blue face under the white label
  auto* b = close->AddComponent<Button>();
  // The listener holds a Ref instead of a bare pointer, so a click after the screen has gone finds
  // null and does nothing.
  Ref<GameObject> self(root);
  b->onClick.AddListener([self] {
    if (GameObject* r = self.get()) Objects::Destroy(r);
  });
  GameObject* label = Widget("Text", &close->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label->AddComponent<Text>()->text = "Close";
  screen_ = root;
}

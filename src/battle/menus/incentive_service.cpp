/*
 * Keeps the offers' time stamps and flags in PlayerPrefs, and queries or hides the offer boxes of
 * the game-over page. SaveCurrentTime writes the text made by TimeStamp; IsDue reads it back
 * through GetTime and compares its age with the offer's hours. Asking whether an offer is due can
 * itself write a stamp, so the first question starts the wait.
 */
#include "battle/menus/incentive_service.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "battle/menus/ui_game_over.h"
#include "meta/score_manager.h"
#include "platform/core/local_time.h"
#include "platform/core/player_prefs.h"
#include "platform/core/log.h"
#include "toolkit/screen_helpers.h"

std::string IncentiveService::TimeStamp(const DateTime& t) {
  std::string out;
  for (int part : {t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second()})
    out += (out.empty() ? "" : "_") + std::to_string(part);
  return out;
}

std::optional<DateTime> IncentiveService::GetTime(const std::string& s) {
  std::vector<int> parts;
  // A seventh part ends the loop, so overlong text is refused by the count check below without
  // reading the rest.
  for (size_t at = 0; parts.size() <= 6;) {
    const size_t end = std::min(s.find('_', at), s.size());
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data() + at, s.data() + end, v);
    // The number must fill its whole field: "3x" stops short of the end and an empty field has no
    // digits. The minus sign needs its own test because from_chars accepts it.
    if (ec != std::errc() || p != s.data() + end || end == at || s[at] == '-') return std::nullopt;
    parts.push_back(v);
    if (end == s.size()) break;
    at = end + 1;
  }
  if (parts.size() != 6 || !DateTime::IsValid(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]))
    return std::nullopt;
  // A stamp is a wall-clock time of this device: it is read in the offset the clock has now.
  const DateTime now = LocalTime::Now();
  return DateTime::FromParts(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], 0, now.kind(),
                             now.offsetMinutes());
}

void IncentiveService::SaveCurrentTime(const std::string& key) {
  PlayerPrefs::SetString(key, TimeStamp(LocalTime::Now()));
}

void IncentiveService::SetFlagToFirstTimeOffer() { PlayerPrefs::SetInt(FIRST_TIME_OFFER, 1); }
bool IncentiveService::IsFBLiked() { return PlayerPrefs::GetInt(IS_LIKED) == 1; }
void IncentiveService::SetFlagToFBLiked() { PlayerPrefs::SetInt(IS_LIKED, 1); }
// A score of 0 passes too, as fmod(0, 10) is 0; 25 leaves 5 and fails.
bool IncentiveService::IsToGiveStar() { return std::fmod(ScoreManager::score, 10.0) == 0.0; }
bool IncentiveService::IsToShowFirstTimeOffer() const { return PlayerPrefs::GetInt(FIRST_TIME_OFFER) == 0; }

bool IncentiveService::IsDue(const std::string& key, int hours) {
  const std::string stamp = PlayerPrefs::GetString(key);
  const std::optional<DateTime> taken = stamp.empty() ? std::nullopt : GetTime(stamp);
  if (!taken) {
    // A stamp that cannot be read is treated as none, so that the offer comes again in time.
    if (!stamp.empty()) Debug::LogWarning("The offer time \"" + stamp + "\" under " + key + " cannot be read");
    SaveCurrentTime(key);
    return false;
  }
  // A due offer keeps its old stamp, so it goes on being due until SaveCurrentTime renews it.
  return LocalTime::Now().HoursSince(*taken) >= hours;
}

Vector3 IncentiveService::GetInitPosition() {
  const Vector3 at(isLeft ? 400.0f : -400.0f, 0, 0);
  isLeft = !isLeft;
  return at;
}

bool IncentiveService::IsAllDisabled() const {
  // With no page there is nothing on show, which counts as all disabled; an empty box reference
  // counts as hidden.
  const UIGameOver* page = UIGameOver::Instance.get();
  if (!page) return true;
  for (const Ref<GameObject>& box : {page->freeGift, page->watchAd, page->unlockItem, page->fbLike})
    if (box && box->activeSelf()) return false;
  return true;
}

void IncentiveService::DisableOfferBoxes() {
  if (const UIGameOver* page = UIGameOver::Instance.get())
    for (const Ref<GameObject>& box : {page->freeGift, page->watchAd, page->unlockItem}) ShowObject(box, false);
}

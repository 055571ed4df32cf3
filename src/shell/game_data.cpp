/*
 * Turns the game's saved record into JSON and back. ToJson and FromJson spell the same member
 * names separately, so a renamed or added member has to change in both or its value is lost at the
 * next load. FromJson begins with a default record and lets each reader overwrite one field, which
 * is how a partial document still gives a complete record. The small readers above them set the
 * rules for counts, dates, the steering choice and arrays; a JsonError from one of them ends the
 * whole read, and the half-filled record is dropped with it.
 */
#include "shell/game_data.h"

#include "platform/core/log.h"

namespace {
// A count below zero is no count the game ever saves: it reads as 0, and the log says so.
void ReadCount(const JsonDoc& obj, const char* key, int32_t& field) {
  // The field arrives holding its default, and a missing member leaves it so: without "coins" the
  // record keeps 50, while a stored -5 ends as 0, not 50.
  JsonRead::Int32(obj, key, field);
  if (field >= 0) return;
  Debug::LogWarning(std::string("The game data holds ") + key + " " + std::to_string(field) + "; it is read as 0");
  field = 0;
}

// A missing or null date leaves the field as it was. Text that does not parse throws instead of
// falling back to the unset date, so a damaged start time is not mistaken for a removal that never
// started.
void ReadDate(const JsonDoc& obj, const char* key, DateTime& field) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return;
  if (!it->is_string()) throw JsonError(std::string("Member '") + key + "' must be a date text");
  auto parsed = DateTime::ParseIso8601(it->get<std::string>());
  if (!parsed) throw JsonError(std::string("Member '") + key + "' is not an ISO 8601 date: " + it->get<std::string>());
  field = *parsed;
}

// Takes a name as well as the number ToJson writes: "TILT" and 1 both give TILT. The names are
// compared exactly, so "tilt" throws.
SteeringControlsType ReadSteering(const JsonDoc& v) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s == "TOUCH") return SteeringControlsType::TOUCH;
    if (s == "TILT") return SteeringControlsType::TILT;
    if (s == "STEER") return SteeringControlsType::STEER;
    throw JsonError("Member 'steeringControls' has an unknown name: " + s);
  }
  return static_cast<SteeringControlsType>(JsonRead::ToInt32(v, "steeringControls"));
}

// Keeps "no list" and "empty list" apart: a missing or null member gives nullopt, [] gives an
// empty vector. readOne turns one entry into a T and can count on getting an object.
template <class T, class F>
std::optional<std::vector<T>> ReadArray(const JsonDoc& obj, const char* key, F readOne) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) throw JsonError(std::string("Member '") + key + "' must be an array or null");
  std::vector<T> out;
  for (const JsonDoc& e : *it) {
    // One entry of another kind rejects the whole document; skipping it would shift the places of
    // the entries after it.
    if (!e.is_object()) throw JsonError(std::string("Entries of '") + key + "' must be objects");
    out.push_back(readOne(e));
  }
  return out;
}
}  // namespace

Json GameData::ToJson() const {
  Json j = Json::object();
  j["removeAds"] = removeAds;
  j["removeAds24Hrs"] = removeAds24Hrs;
  j["removeAds24HrsTimeStart"] = removeAds24HrsTimeStart.ToIso8601();
  j["coins"] = coins;
  j["unlockedCareerModeLevels"] = unlockedCareerModeLevels;
  Json s = Json::object();
  s["masterVolume"] = JsonWrite::Float(gameSettings.masterVolume);
  s["graphicsQualityLevel"] = gameSettings.graphicsQualityLevel;
  s["playerName"] = gameSettings.playerName;
  s["steeringControls"] = static_cast<int>(gameSettings.steeringControls);
  j["gameSettings"] = s;
  j["failCount"] = failCount;
  j["destroyFruit"] = destroyFruit;
  j["destroySmallFruit"] = destroySmallFruit;
  j["upgradeFruit"] = upgradeFruit;
  j["removeItemTutorial"] = removeItemTutorial;
  j["removeGroupTutorial"] = removeGroupTutorial;
  j["UpgradeItemTutorial"] = UpgradeItemTutorial;
  // nullopt is written as null and an empty vector as [], the two forms ReadArray tells apart, so
  // either state survives a save and a load.
  if (playersData) {
    Json a = Json::array();
    for (const auto& p : *playersData) {
      Json e = Json::object();
      e["name"] = p.name;
      e["isLocked"] = p.isLocked;
      a.push_back(e);
    }
    j["playersData"] = a;
  } else {
    j["playersData"] = nullptr;
  }
  if (skinPackData) {
    Json a = Json::array();
    for (const auto& p : *skinPackData) {
      Json e = Json::object();
      e["skinId"] = p.skinId;
      e["isLocked"] = p.isLocked;
      a.push_back(e);
    }
    j["skinPackData"] = a;
  } else {
    j["skinPackData"] = nullptr;
  }
  j["selectedSkinIndex"] = selectedSkinIndex;
  j["highScore"] = highScore;
  return j;
}

GameData GameData::FromJson(const JsonDoc& j) {
  if (!j.is_object()) throw JsonError("The game data must be a JSON object");
  GameData d;
  JsonRead::Bool(j, "removeAds", d.removeAds);
  JsonRead::Bool(j, "removeAds24Hrs", d.removeAds24Hrs);
  ReadDate(j, "removeAds24HrsTimeStart", d.removeAds24HrsTimeStart);
  ReadCount(j, "coins", d.coins);
  JsonRead::Int32(j, "unlockedCareerModeLevels", d.unlockedCareerModeLevels);
  // Settings are read into the defaults already in d, so an object holding only "playerName" still
  // leaves the volume at 1.0 and the quality level at 2.
  if (auto it = j.find("gameSettings"); it != j.end() && !it->is_null()) {
    if (!it->is_object()) throw JsonError("Member 'gameSettings' must be an object");
    JsonRead::Float(*it, "masterVolume", d.gameSettings.masterVolume);
    JsonRead::Int32(*it, "graphicsQualityLevel", d.gameSettings.graphicsQualityLevel);
    JsonRead::String(*it, "playerName", d.gameSettings.playerName);
    if (auto s = it->find("steeringControls"); s != it->end() && !s->is_null())
      d.gameSettings.steeringControls = ReadSteering(*s);
  }
  ReadCount(j, "failCount", d.failCount);
  ReadCount(j, "destroyFruit", d.destroyFruit);
  ReadCount(j, "destroySmallFruit", d.destroySmallFruit);
  ReadCount(j, "upgradeFruit", d.upgradeFruit);
  JsonRead::Bool(j, "removeItemTutorial", d.removeItemTutorial);
  JsonRead::Bool(j, "removeGroupTutorial", d.removeGroupTutorial);
  JsonRead::Bool(j, "UpgradeItemTutorial", d.UpgradeItemTutorial);
  d.playersData = ReadArray<PlayerSaveableData>(j, "playersData", [](const JsonDoc& e) {
    PlayerSaveableData p;
    JsonRead::String(e, "name", p.name);
    JsonRead::Bool(e, "isLocked", p.isLocked);
    return p;
  });
  d.skinPackData = ReadArray<SkinPackSaveableData>(j, "skinPackData", [](const JsonDoc& e) {
    SkinPackSaveableData p;
    JsonRead::Int32(e, "skinId", p.skinId);
    JsonRead::Bool(e, "isLocked", p.isLocked);
    return p;
  });
  JsonRead::Int32(j, "selectedSkinIndex", d.selectedSkinIndex);
  ReadCount(j, "highScore", d.highScore);
  return d;
}

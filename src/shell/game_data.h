// The fruit-drop mode's saved record, kept in "GameData.json", and its JSON form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/date_time.h"
#include "platform/storage/json.h"

enum class SteeringControlsType { TOUCH = 0, TILT = 1, STEER = 2 };

struct GameSettings {
  float masterVolume = 1.0f;
  int32_t graphicsQualityLevel = 2;
  std::string playerName = "YOU";
  SteeringControlsType steeringControls = SteeringControlsType::TOUCH;
};

struct PlayerSaveableData {
  std::string name;
  bool isLocked = false;
};

struct SkinPackSaveableData {
  int32_t skinId = 0;
  bool isLocked = false;
};

struct GameData {
  bool removeAds = false;
  bool removeAds24Hrs = false;
  DateTime removeAds24HrsTimeStart;  // the unset date until a 24-hour removal starts
  int32_t coins = 50;
  int32_t unlockedCareerModeLevels = 1;
  GameSettings gameSettings;
  int32_t failCount = 0;
  int32_t destroyFruit = 1;
  int32_t destroySmallFruit = 1;
  int32_t upgradeFruit = 1;
  bool removeItemTutorial = false;
  bool removeGroupTutorial = false;
  bool UpgradeItemTutorial = false;
  std::optional<std::vector<PlayerSaveableData>> playersData;
  std::optional<std::vector<SkinPackSaveableData>> skinPackData;
  int32_t selectedSkinIndex = 0;
  int32_t highScore = 0;

  // Members in field order; the date as ISO 8601 text, the enumeration as its number.
  Json ToJson() const;
  // Reads members by name; missing members keep the new-record values, unknown members are ignored,
  // a negative count (coins, charges, failures, high score) reads as 0 with a warning. Throws
  // JsonError on a value of the wrong type or range, and on anything but an object.
  static GameData FromJson(const JsonDoc& j);
};

// The merge-battle scene's editor data, read from data/battle/: the unit kinds and their generations
// (units.json), the grid, the starting army and the levels with their opponent armies (levels.json),
// and the camera, ground and sound clips of the scene (scene.json).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/attack_type.h"
#include "platform/core/math.h"
#include "platform/storage/json.h"

namespace content::battle {

struct GenerationData {
  float health = 100;
  float damage = 10;
  float scale = 1;
};

struct UnitKindData {
  std::string id;
  AttackType attackType = AttackType::sword;
  std::string line;  // "archer" or "melee"
  Color color;
  float minDistance = 2, maxDistance = 3, runSpeed = 250;
  std::vector<GenerationData> generations;
};

struct PlacedUnit {
  std::string id;
  int gen = 0;
  float x = 0, z = 0;
};

struct StartingUnit {
  std::string id;
  int gen = 0;
  std::string cell;
};

// The player's grid: rows of cells from the camera side towards the opponents, cell i at row
// i / columns, column i % columns, named "Quad (i)".
struct GridData {
  int columns = 5, rows = 3;
  float centerX = 0, firstRowZ = 0, spacing = 3, cellSize = 2.8f;
  int CellCount() const { return columns * rows; }
  Vector3 CellPosition(int index) const;
  static std::string CellName(int index) { return "Quad (" + std::to_string(index) + ")"; }
  // The index of a cell name, or -1.
  int IndexOf(const std::string& cellName) const;
};

struct LevelData {
  std::string name;
  std::string image;
  std::vector<PlacedUnit> opponents;
};

struct CameraPose {
  Vector3 position{0.0f};
  Vector3 euler{0.0f};
  float fieldOfView = 60;
};

// The game-over spinner's needle: the multipliers of its sectors, left to right, and its swing.
struct SpinnerData {
  std::vector<int32_t> multipliers{2, 3, 4, 5, 4, 3, 2};
  float sweepDegrees = 75;
  float period = 1.6f;
};

struct SceneData {
  CameraPose camera, fightCamera;
  SpinnerData spinner;
  float camSetTime = 1;
  Vector3 groundCenter{0.0f}, groundSize{1.0f};
  std::vector<std::pair<std::string, std::string>> sounds;  // sound manager slot -> clip name
  std::map<std::string, std::string> levelSounds;
  int debugLevel = -1;  // the level controller's debugLevel: -1, or the index every visit plays
};

struct BattleData {
  std::vector<UnitKindData> units;
  GridData grid;
  std::vector<StartingUnit> startingArmy;
  std::vector<LevelData> levels;
  SceneData scene;
  const UnitKindData* Kind(const std::string& id) const;
};

// Reads the three files from the assets folder. Throws JsonError or FileError naming the file and
// what is wrong with it: a value of the wrong type, an unknown weapon kind, a kind without
// generations, an opponent or starting unit of an unknown kind or generation, a grid of fewer than 14
// cells, or fewer than six levels.
BattleData LoadBattleData();
// The same from the files' documents.
BattleData ReadBattleData(const Json& units, const Json& levels, const Json& scene);

}  // namespace content::battle

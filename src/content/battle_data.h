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

// The flight of a thrown weapon's projectile.
struct ProjectileData {
  float divTime = 20;  // distance flown per second
  float curve = 0;     // world height of the arc's centre
  float speed = 5;
};

struct UnitKindData {
  std::string id;    // the kind's key: unit table, purchase counter, saved cells
  std::string name;  // what the screens call it ("Archer" for "archar"); the id when the data names none
  AttackType attackType = AttackType::sword;
  std::string line;  // "archer" or "melee"
  Color color;
  float minDistance = 2, maxDistance = 3, runSpeed = 250;
  float minAttackDelta = 0.1f, maxAttackDelta = 0.25f;  // the pause before each attack
  float attackTime = 1;          // the attack's duration
  float attackPointHeight = 1.2f;  // where hits land, above the unit's feet
  float throwTime = -1;          // stone and poison throwers: when the throw leaves (-1: at attackTime)
  ProjectileData projectile;     // thrown weapons only
  std::vector<GenerationData> generations;
  bool Throws() const;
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
  // The units' health bars by side, and how many score pop-ups a unit can show at once.
  Color playerBarColor{0.2f, 0.85f, 0.3f}, opponentBarColor{0.95f, 0.25f, 0.2f};
  int popUpLabels = 3;
  float wallHeight = 4, wallThickness = 1;  // the arena's invisible walls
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
// generations, a thrown weapon without a projectile, an opponent or starting unit of an unknown kind or
// generation, a grid of fewer than 14 cells, or fewer than six levels.
BattleData LoadBattleData();
// The same from the files' documents.
BattleData ReadBattleData(const Json& units, const Json& levels, const Json& scene);

}  // namespace content::battle

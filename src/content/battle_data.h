// The merge-battle scene's editor data, read from data/battle/: the unit kinds and their generations
// (units.json), the grid, the starting army and the levels with their opponent armies (levels.json),
// and the camera, ground and sound clips of the scene (scene.json).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/attack_type.h"
#include "platform/core/math.h"
#include "platform/render/rendering.h"
#include "platform/storage/json.h"

namespace content::battle {

struct GenerationData {
  float health = 100;
  float damage = 10;
  float scale = 1;
};

// A piece of a kind's look beyond the body every unit has (a hat, a helmet, a plume): a solid on the
// unit's model, in unit space at generation 0, painted in the kind's accent, its side's colour (or a
// darker shade of it), or a named colour of the scene's palette.
struct LookPart {
  enum class Paint { Accent, Side, SideDark, Palette };
  std::string name;
  MeshShape shape = MeshShape::Box;
  Vector3 at{0.0f}, size{1.0f}, euler{0.0f};
  Paint paint = Paint::Accent;
  std::string paletteColor;  // for Paint::Palette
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
  float attackTime = 1;                                 // the attack's duration
  float attackPointHeight = 1.2f;                       // where hits land, above the unit's feet
  float throwTime = -1;        // stone and poison throwers: when the throw leaves (-1: at attackTime)
  ProjectileData projectile;   // thrown weapons only
  std::vector<LookPart> look;  // what tells the kind apart besides its weapon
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
  std::string image;  // the menu's picture of the arena; it also names the arena's look
  std::vector<PlacedUnit> opponents;
};

// How an arena is dressed: its sky, its field and the ground around it, and the props that stand
// beyond the field's edge.
struct ArenaLook {
  enum class Props { Trees, Cacti, Pines, Lanterns };
  Color skyTop{0.45f, 0.7f, 0.98f}, skyBottom{0.8f, 0.92f, 1.0f};
  Color field{0.42f, 0.72f, 0.32f}, stripe{0.5f, 0.8f, 0.38f};
  Color edge{0.85f, 0.82f, 0.72f};     // the kerb around the field
  Color soil{0.55f, 0.4f, 0.28f};      // the platform's sides under the field
  Color outside{0.36f, 0.62f, 0.28f};  // the ground between the kerb and the platform's rim
  Color foliage{0.25f, 0.6f, 0.25f}, trunk{0.45f, 0.3f, 0.18f}, rock{0.6f, 0.6f, 0.62f};
  Props props = Props::Trees;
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
  // The units' health bars: the side's colour on the frame, and the fill's colour at full, half and
  // no health; how many score pop-ups a unit can show at once.
  Color playerBarColor{0.2f, 0.5f, 1.0f}, opponentBarColor{0.95f, 0.25f, 0.2f};
  Color healthFull{0.3f, 0.85f, 0.3f}, healthHalf{0.95f, 0.8f, 0.2f}, healthEmpty{0.9f, 0.2f, 0.15f};
  int popUpLabels = 3;
  // The units' bodies by side, and the named colours of their look's parts (skin, steel, wood...).
  Color playerBody{0.2f, 0.45f, 0.95f}, opponentBody{0.9f, 0.2f, 0.18f};
  std::map<std::string, Color> palette;
  float wallHeight = 4, wallThickness = 1;  // the arena's invisible walls
};

struct BattleData {
  std::vector<UnitKindData> units;
  GridData grid;
  std::vector<StartingUnit> startingArmy;
  std::vector<LevelData> levels;
  std::map<std::string, ArenaLook> arenas;  // by the level image that names them
  SceneData scene;
  const UnitKindData* Kind(const std::string& id) const;
  // The look of a level's arena: the one its image names, or the default look.
  ArenaLook ArenaOf(const LevelData& level) const;
};

// Reads the three files from the assets folder. Throws JsonError or FileError naming the file and
// what is wrong with it: a value of the wrong type, an unknown weapon kind, a kind without
// generations, a thrown weapon without a projectile, an opponent or starting unit of an unknown kind or
// generation, a grid of fewer than 14 cells, fewer than six levels, a look part of an unknown shape
// or colour, or an arena with unknown props.
BattleData LoadBattleData();
// The same from the files' documents.
BattleData ReadBattleData(const Json& units, const Json& levels, const Json& scene);

}  // namespace content::battle

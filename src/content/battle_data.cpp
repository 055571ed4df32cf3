/*
 * Turns three JSON documents into one BattleData, refusing bad input with a JsonError that says
 * where it sits. LoadBattleData parses the files and hands them to ReadBattleData, which fills a
 * single object in a fixed order: units, then levels, then scene. The order matters because levels
 * are checked against the unit kinds already read, and the scene against both the level count and
 * the colours the units' looks ask for. Small helpers fetch members, check ranges and map names to
 * enums. The lookup methods at the end serve the readers here as well as users of the finished
 * data.
 */
#include "content/battle_data.h"

#include <charconv>

#include "platform/storage/files.h"
#include "platform/storage/json.h"

namespace content::battle {
namespace {
constexpr int MIN_CELLS = 14;     // the tutorial addresses cell positions 1 and 13
constexpr size_t MIN_LEVELS = 6;  // the level index wraps to 5
// Beyond these a number breaks the scene (a cell count that overflows, shapes Bullet cannot hold)
// and no real level comes near them; docs/battle.md lists every range.
constexpr float MAX_COORD = 1000, MAX_AMOUNT = 1e9f, MAX_SECONDS = 600;
constexpr int MAX_GRID_SIDE = 20, MAX_KINDS = 100, MAX_GENERATIONS = 20, MAX_OPPONENTS = 200;
constexpr size_t MAX_LEVELS = 1000;
constexpr size_t MAX_LOOK_PARTS = 16, MAX_PALETTE = 32, MAX_ARENAS = 100;

// Names are matched exactly, case included, so "Bow" is not "bow". A new weapon kind needs a row
// here before units.json can use it, and a case in UnitKindData::Throws if it flies.
const std::pair<const char*, AttackType> kWeapons[] = {
    {"clubber", AttackType::clubber},   {"sword", AttackType::sword},     {"swordShield", AttackType::swordShield},
    {"bow", AttackType::bow},           {"bomber", AttackType::bomber},   {"bresker", AttackType::bresker},
    {"spearman", AttackType::spearman}, {"balloon", AttackType::balloon}, {"stone", AttackType::stone},
    {"poison", AttackType::poison},
};

std::string ReadFile(const std::string& name) { return Files::ReadAllText(Assets::Path("battle/" + name)); }

// Answers a reference into obj, not a copy, so the document must outlive it. A value that is not
// an object is reported as missing the key too.
const Json& Member(const Json& obj, const char* key, const std::string& where) {
  if (!obj.is_object() || !obj.contains(key)) throw JsonError(where + ": missing \"" + key + "\"");
  return obj[key];
}

// The size is checked before an element is read, so an oversized list fails at once. Without
// maxSize the limit is SIZE_MAX, in effect none.
const Json& Array(const Json& obj, const char* key, const std::string& where, size_t maxSize = SIZE_MAX) {
  const Json& a = Member(obj, key, where);
  if (!a.is_array()) throw JsonError(where + ": \"" + key + "\" is not a list");
  if (a.size() > maxSize) throw JsonError(where + ": \"" + key + "\" holds more than " + std::to_string(maxSize));
  return a;
}

// Gives the fewest digits that read back as the same float, so an error message shows 0.001 where
// std::to_string would show 0.001000. to_chars writes no terminating zero, hence the string is
// built from the end pointer.
std::string Shortest(float v) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

Vector3 Vec(const Json& obj, const char* key, const std::string& where, float min, float max) {
  const Json& a = Array(obj, key, where);
  if (a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number())
    throw JsonError(where + ": \"" + key + "\" is not three numbers");
  // The comparison is made in double before narrowing, so 1e300 fails the range instead of
  // becoming an infinite float. The negated form also refuses NaN, for which both comparisons are
  // false.
  for (const Json& v : a)
    if (!(v.get<double>() >= min && v.get<double>() <= max))
      throw JsonError(where + ": \"" + key + "\" must hold numbers from " + Shortest(min) + " to " + Shortest(max));
  return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

// Components run from 0 to 1, not 0 to 255: a value of 128 is refused.
Color ColorOf(const Json& obj, const char* key, const std::string& where) {
  const Vector3 c = Vec(obj, key, where, 0, 1);
  return {c.x, c.y, c.z};
}

// A colour member that may be absent: the field keeps its value then.
void OptionalColor(const Json& obj, const char* key, Color& field, const std::string& where) {
  if (obj.contains(key)) field = ColorOf(obj, key, where);
}

// An unknown name throws instead of falling back to a box, so a misspelt shape shows up at
// loading.
MeshShape Shape(const std::string& name, const std::string& where) {
  const std::pair<const char*, MeshShape> shapes[] = {{"box", MeshShape::Box},
                                                      {"sphere", MeshShape::Sphere},
                                                      {"capsule", MeshShape::Capsule},
                                                      {"cylinder", MeshShape::Cylinder},
                                                      {"cone", MeshShape::Cone}};
  for (auto& [n, shape] : shapes)
    if (name == n) return shape;
  throw JsonError(where + ": unknown shape \"" + name + "\" (box, sphere, capsule, cylinder or cone)");
}

// A kind's look parts; a palette colour is checked once the scene's palette is known.
std::vector<LookPart> ReadLook(const Json& u, const std::string& where) {
  std::vector<LookPart> look;
  // The look is optional: a kind without one gets an empty list, while a "look" that is present
  // must be a list.
  if (!u.contains("look")) return look;
  for (const Json& p : Array(u, "look", where, MAX_LOOK_PARTS)) {
    LookPart part;
    JsonRead::String(p, "name", part.name);
    const std::string at = where + " look part " + part.name;
    // A part that names no shape is a box; "at" and "size" have no such default and must be given.
    std::string shape = "box";
    JsonRead::String(p, "shape", shape);
    part.shape = Shape(shape, at);
    part.at = Vec(p, "at", at, -10, 10);
    part.size = Vec(p, "size", at, 0.001f, 10);
    if (p.contains("euler")) part.euler = Vec(p, "euler", at, -360, 360);
    // The three words tested below are reserved, and other text is taken as a palette name. A
    // palette entry called "side" could therefore never be reached from a part.
    std::string paint = "accent";
    JsonRead::String(p, "color", paint);
    if (paint == "accent")
      part.paint = LookPart::Paint::Accent;
    else if (paint == "side")
      part.paint = LookPart::Paint::Side;
    else if (paint == "sideDark")
      part.paint = LookPart::Paint::SideDark;
    else {
      part.paint = LookPart::Paint::Palette;
      part.paletteColor = paint;
    }
    look.push_back(std::move(part));
  }
  return look;
}

// Every member is optional: the look starts from ArenaLook's defaults and the document overrides
// what it names, so an empty object gives the default arena.
ArenaLook ReadArena(const Json& a, const std::string& where) {
  ArenaLook look;
  // Pairs each key with a pointer to the field it fills. The first entry spells out std::pair to
  // fix the type; the others can then be bare braces. A new colour field needs an entry here to be
  // read.
  for (auto [key, field] : {std::pair{"skyTop", &look.skyTop},
                            {"skyBottom", &look.skyBottom},
                            {"field", &look.field},
                            {"stripe", &look.stripe},
                            {"edge", &look.edge},
                            {"soil", &look.soil},
                            {"outside", &look.outside},
                            {"foliage", &look.foliage},
                            {"trunk", &look.trunk},
                            {"rock", &look.rock}})
    OptionalColor(a, key, *field, where);
  std::string props = "trees";
  JsonRead::String(a, "props", props);
  const std::pair<const char*, ArenaLook::Props> kinds[] = {{"trees", ArenaLook::Props::Trees},
                                                            {"cacti", ArenaLook::Props::Cacti},
                                                            {"pines", ArenaLook::Props::Pines},
                                                            {"lanterns", ArenaLook::Props::Lanterns}};
  bool known = false;
  for (auto& [n, k] : kinds)
    if (props == n) {
      look.props = k;
      known = true;
    }
  if (!known) throw JsonError(where + ": unknown props \"" + props + "\" (trees, cacti, pines or lanterns)");
  return look;
}

AttackType Weapon(const std::string& name, const std::string& where) {
  for (auto& [n, t] : kWeapons)
    if (name == n) return t;
  throw JsonError(where + ": unknown weapon kind \"" + name + "\"");
}

// Kinds are appended in file order, and each is pushed only once it is complete. The duplicate
// test through d.Kind therefore compares with earlier units, never with the unit being read.
void ReadUnits(const Json& doc, BattleData& d) {
  const std::string where = "battle/units.json";
  for (const Json& u : Array(doc, "units", where, MAX_KINDS)) {
    UnitKindData k;
    JsonRead::String(u, "id", k.id);
    const std::string at = where + " unit " + k.id;
    if (k.id.empty()) throw JsonError(where + ": a unit without an id");
    if (d.Kind(k.id)) throw JsonError(at + ": the id is used twice");
    JsonRead::String(u, "name", k.name);
    if (k.name.empty()) k.name = k.id;
    std::string weapon;
    JsonRead::String(u, "attackType", weapon);
    k.attackType = Weapon(weapon, at);
    JsonRead::String(u, "line", k.line);
    const Vector3 c = Vec(u, "color", at, 0, 1);
    k.color = Color(c.x, c.y, c.z);
    JsonRead::Float(u, "minDistance", k.minDistance, 0, MAX_COORD);
    JsonRead::Float(u, "maxDistance", k.maxDistance, 0, MAX_COORD);
    JsonRead::Float(u, "runSpeed", k.runSpeed, 0, 10000);
    if (u.contains("attackDelta")) {
      // The limit of 2 refuses a longer list inside Array; the size test after it catches a list
      // of none or one.
      const Json& a = Array(u, "attackDelta", at, 2);
      if (a.size() != 2 || !a[0].is_number() || !a[1].is_number())
        throw JsonError(at + ": \"attackDelta\" is not two numbers");
      k.minAttackDelta = a[0].get<float>();
      k.maxAttackDelta = a[1].get<float>();
      // Equal times are allowed and give a fixed pause: [0.2, 0.2] passes, [0.3, 0.2] does not.
      if (!(k.minAttackDelta >= 0 && k.minAttackDelta <= k.maxAttackDelta && k.maxAttackDelta <= MAX_SECONDS))
        throw JsonError(at + ": \"attackDelta\" must be two times from 0 to " +
                        std::to_string(static_cast<int>(MAX_SECONDS)) + " s, the first not above the second");
    }
    JsonRead::Float(u, "attackTime", k.attackTime, 0, MAX_SECONDS);
    JsonRead::Float(u, "attackPoint", k.attackPointHeight, -MAX_COORD, MAX_COORD);
    JsonRead::Float(u, "throwTime", k.throwTime, -1, MAX_SECONDS);  // -1: the throw leaves at attackTime
    // Only thrown weapons must have a projectile. For the others the member is not even looked at,
    // so a sword with one loads and keeps the defaults.
    if (k.Throws()) {
      const Json& p = Member(u, "projectile", at);
      JsonRead::Float(p, "divTime", k.projectile.divTime, 0.01f, 10000);
      JsonRead::Float(p, "curve", k.projectile.curve, -MAX_COORD, MAX_COORD);
      JsonRead::Float(p, "speed", k.projectile.speed, 0, 10000);
    }
    k.look = ReadLook(u, at);
    // A generation's number is its position in this list, starting at 0, so reordering the entries
    // changes what every "gen" in levels.json means.
    for (const Json& g : Array(u, "generations", at, MAX_GENERATIONS)) {
      GenerationData gen;
      JsonRead::Float(g, "health", gen.health, 1e-3f, MAX_AMOUNT);
      JsonRead::Float(g, "damage", gen.damage, 0, MAX_AMOUNT);
      JsonRead::Float(g, "scale", gen.scale, 0.05f, 20);
      k.generations.push_back(gen);
    }
    if (k.generations.empty()) throw JsonError(at + ": no generations");
    d.units.push_back(std::move(k));
  }
}

// Checks a reference from levels.json against the kinds read so far, so d.units must be filled
// first. With three generations, gen 0 to 2 pass and 3 is refused.
void CheckUnit(const BattleData& d, const std::string& id, int gen, const std::string& where) {
  const UnitKindData* k = d.Kind(id);
  if (!k) throw JsonError(where + ": unknown unit kind \"" + id + "\"");
  if (gen < 0 || gen >= static_cast<int>(k->generations.size()))
    throw JsonError(where + ": " + id + " has no generation " + std::to_string(gen));
}

// Needs the units already in d, since both armies are checked against them. The grid is read
// before the starting army, whose size limit and cell names depend on it.
void ReadLevels(const Json& doc, BattleData& d) {
  const std::string where = "battle/levels.json";
  const Json& grid = Member(doc, "grid", where);
  JsonRead::Int32(grid, "columns", d.grid.columns, 1, MAX_GRID_SIDE);
  JsonRead::Int32(grid, "rows", d.grid.rows, 1, MAX_GRID_SIDE);
  JsonRead::Float(grid, "centerX", d.grid.centerX, -MAX_COORD, MAX_COORD);
  JsonRead::Float(grid, "firstRowZ", d.grid.firstRowZ, -MAX_COORD, MAX_COORD);
  JsonRead::Float(grid, "spacing", d.grid.spacing, 0.1f, 100);
  JsonRead::Float(grid, "cellSize", d.grid.cellSize, 0.1f, 100);
  // The sides are each in range by now, but their product may still be too small: 4 by 3 gives 12
  // and is refused, the default 5 by 3 gives 15 and passes.
  if (d.grid.CellCount() < MIN_CELLS)
    throw JsonError(where + ": the grid needs at least " + std::to_string(MIN_CELLS) + " cells");
  for (const Json& s : Array(doc, "startingArmy", where, static_cast<size_t>(d.grid.CellCount()))) {
    StartingUnit u;
    JsonRead::String(s, "id", u.id);
    JsonRead::Int32(s, "gen", u.gen);
    JsonRead::String(s, "cell", u.cell);
    CheckUnit(d, u.id, u.gen, where + " starting army");
    if (d.grid.IndexOf(u.cell) < 0)
      throw JsonError(where + ": the starting army uses the unknown cell \"" + u.cell + "\"");
    d.startingArmy.push_back(u);
  }
  for (const Json& l : Array(doc, "levels", where, MAX_LEVELS)) {
    LevelData level;
    JsonRead::String(l, "name", level.name);
    JsonRead::String(l, "image", level.image);
    for (const Json& o : Array(l, "opponents", where + " " + level.name, MAX_OPPONENTS)) {
      PlacedUnit u;
      JsonRead::String(o, "id", u.id);
      JsonRead::Int32(o, "gen", u.gen);
      JsonRead::Float(o, "x", u.x, -MAX_COORD, MAX_COORD);
      JsonRead::Float(o, "z", u.z, -MAX_COORD, MAX_COORD);
      CheckUnit(d, u.id, u.gen, where + " " + level.name);
      level.opponents.push_back(u);
    }
    d.levels.push_back(std::move(level));
  }
  if (d.levels.size() < MIN_LEVELS)
    throw JsonError(where + ": at least " + std::to_string(MIN_LEVELS) + " levels are needed");
  // Arenas are optional, and a level's image is not checked against them: ArenaOf answers the
  // default look for an image without an entry.
  if (doc.contains("arenas")) {
    const Json& arenas = Member(doc, "arenas", where);
    if (!arenas.is_object() || arenas.size() > MAX_ARENAS)
      throw JsonError(where + ": \"arenas\" is not an object of at most " + std::to_string(MAX_ARENAS) + " looks");
    for (auto it = arenas.begin(); it != arenas.end(); ++it)
      d.arenas[it.key()] = ReadArena(it.value(), where + " arena " + it.key());
  }
}

// Must run after the units and levels are read: debugLevel is limited by the number of levels, and
// the palette is checked against the parts of every kind's look.
void ReadScene(const Json& doc, BattleData& d) {
  const std::string where = "battle/scene.json";
  const Json& cam = Member(doc, "camera", where);
  d.scene.camera.position = Vec(cam, "position", where + " camera", -MAX_COORD, MAX_COORD);
  d.scene.camera.euler = Vec(cam, "euler", where + " camera", -360, 360);
  JsonRead::Float(cam, "fieldOfView", d.scene.camera.fieldOfView, 1, 179);
  const Json& fight = Member(doc, "fightCamera", where);
  d.scene.fightCamera.position = Vec(fight, "position", where + " fightCamera", -MAX_COORD, MAX_COORD);
  d.scene.fightCamera.euler = Vec(fight, "euler", where + " fightCamera", -360, 360);
  JsonRead::Float(fight, "camSetTime", d.scene.camSetTime, 0, 60);
  // Has to follow the reading of the main camera's field of view. With 45 there and none under
  // fightCamera, both cameras get 45.
  d.scene.fightCamera.fieldOfView = d.scene.camera.fieldOfView;  // unless it has its own
  JsonRead::Float(fight, "fieldOfView", d.scene.fightCamera.fieldOfView, 1, 179);
  const Json& ground = Member(doc, "ground", where);
  d.scene.groundCenter = Vec(ground, "center", where + " ground", -MAX_COORD, MAX_COORD);
  d.scene.groundSize = Vec(ground, "size", where + " ground", 0.01f, 10 * MAX_COORD);
  // The highest value is the last level's index: with six levels the range is -1 to 5. ReadLevels
  // has already refused an empty list, so the upper bound is never below the lower one.
  JsonRead::Int32(doc, "debugLevel", d.scene.debugLevel, -1, static_cast<int32_t>(d.levels.size()) - 1);
  if (doc.contains("spinner")) {
    const Json& spinner = doc["spinner"];
    SpinnerData& s = d.scene.spinner;
    if (spinner.contains("multipliers")) {
      // Without this the file's multipliers would be added after the seven defaults. A spinner
      // that leaves the member out keeps those defaults.
      s.multipliers.clear();
      for (const Json& m : Array(spinner, "multipliers", where + " spinner"))
        s.multipliers.push_back(JsonRead::ToInt32(m, "a spinner multiplier"));
      if (s.multipliers.empty()) throw JsonError(where + ": the spinner has no multipliers");
    }
    JsonRead::Float(spinner, "sweepDegrees", s.sweepDegrees, 1, 180);
    JsonRead::Float(spinner, "period", s.period, 0.05f, 60);
  }
  if (doc.contains("walls")) {
    const Json& walls = Member(doc, "walls", where);
    JsonRead::Float(walls, "height", d.scene.wallHeight, 0, MAX_COORD);
    JsonRead::Float(walls, "thickness", d.scene.wallThickness, 0.01f, MAX_COORD);
  }
  if (doc.contains("unitCanvas")) {
    const Json& canvas = Member(doc, "unitCanvas", where);
    // Once unitCanvas is present both side colours are required, while the three health colours
    // below may each be left out.
    const Vector3 player = Vec(canvas, "playerColor", where + " unitCanvas", 0, 1);
    const Vector3 opponent = Vec(canvas, "opponentColor", where + " unitCanvas", 0, 1);
    d.scene.playerBarColor = Color(player.x, player.y, player.z);
    d.scene.opponentBarColor = Color(opponent.x, opponent.y, opponent.z);
    JsonRead::Int32(canvas, "popUps", d.scene.popUpLabels, 0, 64);
    OptionalColor(canvas, "healthFull", d.scene.healthFull, where + " unitCanvas");
    OptionalColor(canvas, "healthHalf", d.scene.healthHalf, where + " unitCanvas");
    OptionalColor(canvas, "healthEmpty", d.scene.healthEmpty, where + " unitCanvas");
  }
  if (doc.contains("unitLook")) {
    const Json& look = Member(doc, "unitLook", where);
    OptionalColor(look, "playerBody", d.scene.playerBody, where + " unitLook");
    OptionalColor(look, "opponentBody", d.scene.opponentBody, where + " unitLook");
    if (look.contains("palette")) {
      const Json& palette = Member(look, "palette", where + " unitLook");
      if (!palette.is_object() || palette.size() > MAX_PALETTE)
        throw JsonError(where + ": the palette is not an object of at most " + std::to_string(MAX_PALETTE) +
                        " colours");
      // The colour is fetched again by its key so that ColorOf can name the entry in its error.
      for (auto it = palette.begin(); it != palette.end(); ++it)
        d.scene.palette[it.key()] = ColorOf(palette, it.key().c_str(), where + " palette");
    }
  }
  // Stands outside the unitLook block so that a scene without any palette still refuses a part
  // that asks for a named colour. The message names units.json, where the part is written, and
  // InFile leaves that prefix alone.
  for (const UnitKindData& k : d.units)
    for (const LookPart& part : k.look)
      if (part.paint == LookPart::Paint::Palette && !d.scene.palette.count(part.paletteColor))
        throw JsonError("battle/units.json unit " + k.id + " look part " + part.name + ": the colour \"" +
                        part.paletteColor + "\" is not accent, side, sideDark or in the palette of battle/scene.json");
  // The object must be there but may be empty. Each key is a slot and each value a clip name; the
  // clip itself is not looked up here.
  const Json& sounds = Member(doc, "sounds", where);
  if (!sounds.is_object()) throw JsonError(where + ": \"sounds\" is not an object");
  for (auto it = sounds.begin(); it != sounds.end(); ++it) {
    if (!it.value().is_string()) throw JsonError(where + ": the clip of " + it.key() + " is not a name");
    d.scene.sounds.emplace_back(it.key(), it.value().get<std::string>());
  }
  const Json& level = Member(doc, "levelSounds", where);
  if (!level.is_object()) throw JsonError(where + ": \"levelSounds\" is not an object");
  for (auto it = level.begin(); it != level.end(); ++it) {
    if (!it.value().is_string()) throw JsonError(where + ": the clip of " + it.key() + " is not a name");
    d.scene.levelSounds[it.key()] = it.value().get<std::string>();
  }
}

// JsonRead names only the member; the file is added here.
template <class F>
void InFile(const char* file, F&& f) {
  try {
    f();
  } catch (const JsonError& e) {
    // A message that already starts with "battle/" passes unchanged; a bare one from JsonRead gets
    // the file put in front, so no message carries two file names. Only JsonError is caught: a
    // failure of another type to read the file goes through as it is.
    const std::string what = e.what();
    throw JsonError(what.rfind("battle/", 0) == 0 ? what : std::string("battle/") + file + ": " + what);
  }
}
}  // namespace

// Columns are centred on centerX. With the default five columns and spacing 3, cell 7 is row 1,
// column 2, at x 0 and z 3, and cell 0 is at x -6. With four columns the first would be at -4.5.
// The index is not checked, and columns must not be zero, which ReadLevels ensures.
Vector3 GridData::CellPosition(int i) const {
  const int row = i / columns;
  const int col = i % columns;
  return {centerX + (static_cast<float>(col) - static_cast<float>(columns - 1) * 0.5f) * spacing, 0.0f,
          firstRowZ + static_cast<float>(row) * spacing};
}

// Compares with each generated name instead of parsing the number, so only the exact spelling
// counts: in the default grid "Quad (14)" gives 14, while "Quad (15)" and "Quad (07)" give -1.
int GridData::IndexOf(const std::string& cellName) const {
  for (int i = 0; i < CellCount(); ++i)
    if (CellName(i) == cellName) return i;
  return -1;
}

// Decides whether ReadUnits demands a projectile. A new thrown weapon left out here falls to the
// default, and its projectile data would go unread.
bool UnitKindData::Throws() const {
  switch (attackType) {
    case AttackType::bow:
    case AttackType::spearman:
    case AttackType::balloon:
    case AttackType::stone:
    case AttackType::poison: return true;
    default: return false;
  }
}

// Answers a copy, since the default look is a temporary that a reference could not outlive.
ArenaLook BattleData::ArenaOf(const LevelData& level) const {
  auto it = arenas.find(level.image);
  return it == arenas.end() ? ArenaLook{} : it->second;
}

// The pointer leads into the units vector, so it must not be kept across a change to that vector
// or beyond the life of this BattleData. Null means the id is unknown.
const UnitKindData* BattleData::Kind(const std::string& id) const {
  for (const UnitKindData& k : units)
    if (k.id == id) return &k;
  return nullptr;
}

// Keep this order: each step relies on what the earlier ones stored. An error leaves by exception,
// so a caller never receives half-filled data.
BattleData ReadBattleData(const Json& units, const Json& levels, const Json& scene) {
  BattleData d;
  InFile("units.json", [&] { ReadUnits(units, d); });
  InFile("levels.json", [&] { ReadLevels(levels, d); });
  InFile("scene.json", [&] { ReadScene(scene, d); });
  return d;
}

BattleData LoadBattleData() {
  Json docs[3];
  const char* files[3] = {"units.json", "levels.json", "scene.json"};
  // All three files are parsed before any is interpreted, so a syntax error in scene.json is
  // reported ahead of a wrong value in units.json.
  for (int i = 0; i < 3; ++i) InFile(files[i], [&] { docs[i] = JsonText::Parse(ReadFile(files[i])); });
  return ReadBattleData(docs[0], docs[1], docs[2]);
}

}  // namespace content::battle

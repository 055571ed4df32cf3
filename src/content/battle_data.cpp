#include "content/battle_data.h"

#include "platform/storage/files.h"
#include "platform/storage/json.h"

namespace content::battle {
namespace {
constexpr int MIN_CELLS = 14;   // the tutorial addresses cell positions 1 and 13
constexpr size_t MIN_LEVELS = 6;  // the level index wraps to 5

const std::pair<const char*, AttackType> kWeapons[] = {
    {"clubber", AttackType::clubber}, {"sword", AttackType::sword},     {"swordShield", AttackType::swordShield},
    {"bow", AttackType::bow},         {"bomber", AttackType::bomber},   {"bresker", AttackType::bresker},
    {"spearman", AttackType::spearman}, {"balloon", AttackType::balloon}, {"stone", AttackType::stone},
    {"poison", AttackType::poison},
};

Json ReadFile(const std::string& name) {
  const std::string path = Assets::Path("battle/" + name);
  try {
    return JsonText::Parse(Files::ReadAllText(path));
  } catch (const JsonError& e) {
    throw JsonError(path + ": " + e.what());
  }
}

const Json& Member(const Json& obj, const char* key, const std::string& where) {
  if (!obj.is_object() || !obj.contains(key)) throw JsonError(where + ": missing \"" + key + "\"");
  return obj[key];
}

const Json& Array(const Json& obj, const char* key, const std::string& where) {
  const Json& a = Member(obj, key, where);
  if (!a.is_array()) throw JsonError(where + ": \"" + key + "\" is not a list");
  return a;
}

Vector3 Vec(const Json& obj, const char* key, const std::string& where) {
  const Json& a = Array(obj, key, where);
  if (a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number())
    throw JsonError(where + ": \"" + key + "\" is not three numbers");
  return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

AttackType Weapon(const std::string& name, const std::string& where) {
  for (auto& [n, t] : kWeapons)
    if (name == n) return t;
  throw JsonError(where + ": unknown weapon kind \"" + name + "\"");
}

void ReadUnits(const Json& doc, BattleData& d) {
  const std::string where = "battle/units.json";
  for (const Json& u : Array(doc, "units", where)) {
    UnitKindData k;
    JsonRead::String(u, "id", k.id);
    const std::string at = where + " unit " + k.id;
    if (k.id.empty()) throw JsonError(where + ": a unit without an id");
    if (d.Kind(k.id)) throw JsonError(at + ": the id is used twice");
    std::string weapon;
    JsonRead::String(u, "attackType", weapon);
    k.attackType = Weapon(weapon, at);
    JsonRead::String(u, "line", k.line);
    const Vector3 c = Vec(u, "color", at);
    k.color = Color(c.x, c.y, c.z);
    JsonRead::Float(u, "minDistance", k.minDistance);
    JsonRead::Float(u, "maxDistance", k.maxDistance);
    JsonRead::Float(u, "runSpeed", k.runSpeed);
    for (const Json& g : Array(u, "generations", at)) {
      GenerationData gen;
      JsonRead::Float(g, "health", gen.health);
      JsonRead::Float(g, "damage", gen.damage);
      JsonRead::Float(g, "scale", gen.scale);
      if (!(gen.health > 0) || !(gen.scale > 0)) throw JsonError(at + ": a generation needs health and scale above 0");
      k.generations.push_back(gen);
    }
    if (k.generations.empty()) throw JsonError(at + ": no generations");
    d.units.push_back(std::move(k));
  }
}

void CheckUnit(const BattleData& d, const std::string& id, int gen, const std::string& where) {
  const UnitKindData* k = d.Kind(id);
  if (!k) throw JsonError(where + ": unknown unit kind \"" + id + "\"");
  if (gen < 0 || gen >= static_cast<int>(k->generations.size()))
    throw JsonError(where + ": " + id + " has no generation " + std::to_string(gen));
}

void ReadLevels(const Json& doc, BattleData& d) {
  const std::string where = "battle/levels.json";
  const Json& grid = Member(doc, "grid", where);
  JsonRead::Int32(grid, "columns", d.grid.columns);
  JsonRead::Int32(grid, "rows", d.grid.rows);
  JsonRead::Float(grid, "centerX", d.grid.centerX);
  JsonRead::Float(grid, "firstRowZ", d.grid.firstRowZ);
  JsonRead::Float(grid, "spacing", d.grid.spacing);
  JsonRead::Float(grid, "cellSize", d.grid.cellSize);
  if (d.grid.columns <= 0 || d.grid.rows <= 0 || d.grid.CellCount() < MIN_CELLS)
    throw JsonError(where + ": the grid needs at least " + std::to_string(MIN_CELLS) + " cells");
  for (const Json& s : Array(doc, "startingArmy", where)) {
    StartingUnit u;
    JsonRead::String(s, "id", u.id);
    JsonRead::Int32(s, "gen", u.gen);
    JsonRead::String(s, "cell", u.cell);
    CheckUnit(d, u.id, u.gen, where + " starting army");
    if (d.grid.IndexOf(u.cell) < 0) throw JsonError(where + ": the starting army uses the unknown cell \"" + u.cell + "\"");
    d.startingArmy.push_back(u);
  }
  for (const Json& l : Array(doc, "levels", where)) {
    LevelData level;
    JsonRead::String(l, "name", level.name);
    JsonRead::String(l, "image", level.image);
    for (const Json& o : Array(l, "opponents", where + " " + level.name)) {
      PlacedUnit u;
      JsonRead::String(o, "id", u.id);
      JsonRead::Int32(o, "gen", u.gen);
      JsonRead::Float(o, "x", u.x);
      JsonRead::Float(o, "z", u.z);
      CheckUnit(d, u.id, u.gen, where + " " + level.name);
      level.opponents.push_back(u);
    }
    d.levels.push_back(std::move(level));
  }
  if (d.levels.size() < MIN_LEVELS)
    throw JsonError(where + ": at least " + std::to_string(MIN_LEVELS) + " levels are needed");
}

void ReadScene(const Json& doc, BattleData& d) {
  const std::string where = "battle/scene.json";
  const Json& cam = Member(doc, "camera", where);
  d.scene.camera.position = Vec(cam, "position", where + " camera");
  d.scene.camera.euler = Vec(cam, "euler", where + " camera");
  JsonRead::Float(cam, "fieldOfView", d.scene.camera.fieldOfView);
  const Json& fight = Member(doc, "fightCamera", where);
  d.scene.fightCamera.position = Vec(fight, "position", where + " fightCamera");
  d.scene.fightCamera.euler = Vec(fight, "euler", where + " fightCamera");
  JsonRead::Float(fight, "camSetTime", d.scene.camSetTime);
  const Json& ground = Member(doc, "ground", where);
  d.scene.groundCenter = Vec(ground, "center", where + " ground");
  d.scene.groundSize = Vec(ground, "size", where + " ground");
  JsonRead::Int32(doc, "debugLevel", d.scene.debugLevel);
  if (doc.contains("spinner")) {
    const Json& spinner = doc["spinner"];
    SpinnerData& s = d.scene.spinner;
    if (spinner.contains("multipliers")) {
      s.multipliers.clear();
      for (const Json& m : Array(spinner, "multipliers", where + " spinner"))
        s.multipliers.push_back(JsonRead::ToInt32(m, "a spinner multiplier"));
      if (s.multipliers.empty()) throw JsonError(where + ": the spinner has no multipliers");
    }
    JsonRead::Float(spinner, "sweepDegrees", s.sweepDegrees);
    JsonRead::Float(spinner, "period", s.period);
  }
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
    const std::string what = e.what();
    throw JsonError(what.rfind("battle/", 0) == 0 ? what : std::string("battle/") + file + ": " + what);
  }
}
}  // namespace

Vector3 GridData::CellPosition(int i) const {
  const int row = i / columns;
  const int col = i % columns;
  return {centerX + (static_cast<float>(col) - static_cast<float>(columns - 1) * 0.5f) * spacing, 0.0f,
          firstRowZ + static_cast<float>(row) * spacing};
}

int GridData::IndexOf(const std::string& cellName) const {
  for (int i = 0; i < CellCount(); ++i)
    if (CellName(i) == cellName) return i;
  return -1;
}

const UnitKindData* BattleData::Kind(const std::string& id) const {
  for (const UnitKindData& k : units)
    if (k.id == id) return &k;
  return nullptr;
}

BattleData LoadBattleData() {
  BattleData d;
  InFile("units.json", [&] { ReadUnits(ReadFile("units.json"), d); });
  InFile("levels.json", [&] { ReadLevels(ReadFile("levels.json"), d); });
  InFile("scene.json", [&] { ReadScene(ReadFile("scene.json"), d); });
  return d;
}

}  // namespace content::battle

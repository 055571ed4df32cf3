// Fuzzes the battle's editor-data reader. The first byte chooses the file that the rest of the input
// replaces (units, levels or scene); the other two are the shipped files. Beyond "no crash": data
// that reads keeps every number inside the ranges the scene is built with.
#include <cmath>
#include <cstdint>
#include <string>

#include "content/battle_data.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"

namespace {
const Json& Shipped(int file) {
  static const Json docs[3] = {
      JsonText::Parse(Files::ReadAllText(std::string(MG_SOURCE_DIR) + "/data/battle/units.json")),
      JsonText::Parse(Files::ReadAllText(std::string(MG_SOURCE_DIR) + "/data/battle/levels.json")),
      JsonText::Parse(Files::ReadAllText(std::string(MG_SOURCE_DIR) + "/data/battle/scene.json"))};
  return docs[file];
}
bool Within(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int which = data[0] % 3;
  content::battle::BattleData d;
  try {
    const Json doc = JsonText::Parse(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    d = content::battle::ReadBattleData(which == 0 ? doc : Shipped(0), which == 1 ? doc : Shipped(1),
                                        which == 2 ? doc : Shipped(2));
  } catch (const JsonError&) {
    return 0;
  }
  const auto& g = d.grid;
  if (g.CellCount() < 14 || g.CellCount() > 400) __builtin_trap();
  for (int i = 0; i < g.CellCount(); ++i) {
    const Vector3 p = g.CellPosition(i);
    if (!Within(p.x, 1e4f) || !Within(p.z, 1e4f) || g.IndexOf(g.CellName(i)) != i) __builtin_trap();
  }
  for (const auto& k : d.units)
    for (const auto& gen : k.generations)
      if (!(gen.health > 0) || !Within(gen.health, 1e9f) || !Within(gen.scale, 20)) __builtin_trap();
  for (const auto& l : d.levels)
    for (const auto& o : l.opponents)
      if (!d.Kind(o.id) || !Within(o.x, 1000) || !Within(o.z, 1000)) __builtin_trap();
  if (d.scene.debugLevel < -1 || d.scene.debugLevel >= static_cast<int>(d.levels.size())) __builtin_trap();
  return 0;
}

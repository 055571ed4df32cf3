// Fuzzes the fruit-drop editor-data readers: an even first byte makes the rest board.json, an odd one
// skins.json. Beyond "no crash": fruits made from data that reads (the outline of the board's corner
// count, the smallest and largest radius of a skin) go through a Box2D step without an assertion.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "content/fruit_drop_data.h"
#include "platform/backends/boot.h"
#include "platform/core/component_pool.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/json.h"
#include "platform/physics2d/rigidbody2d.h"

namespace {
Engine& TheEngine() {
  static const int quiet = Debug::AddSink([](const LogLine&) {});
  static auto engine = [] {
    // The component pool frees its blocks when the process ends: made before the engine, it outlives
    // the engine's components.
    component_pool::Release(component_pool::Allocate(1), 1);
    auto e = std::make_unique<Engine>();
    StartEngineServices(*e);  // the 2D world the fruits' bodies join
    return e;
  }();
  (void)quiet;
  return *engine;
}

void Drop(const content::FruitKindData& kind, int corners) {
  GameObject* go = content::MakeFruitTemplate(kind, 1, corners, content::MakeMergeEffectTemplate())
                       .Instantiate({0, 0, 0}, Quat::identity);
  if (auto* rb = go->GetComponent<Rigidbody2D>()) rb->SetKinematic(false);
  TheEngine().Tick(0.02);
  Objects::DestroyImmediate(go);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TheEngine();
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    if (data[0] % 2 == 0) {
      const content::FruitBoardData b = content::ParseFruitBoard(text);
      Drop(content::DefaultFruitSkin().fruits.front(), b.fruitCorners);
    } else {
      for (const content::FruitSkinData& s : content::ParseFruitSkins(text)) {
        auto [lo, hi] = std::minmax_element(s.fruits.begin(), s.fruits.end(),
                                            [](const auto& a, const auto& b) { return a.radius < b.radius; });
        Drop(*lo, 8);
        Drop(*hi, 64);
      }
    }
  } catch (const JsonError&) {
  }
  return 0;
}

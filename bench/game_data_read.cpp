// Reading a game-data record padded with many unknown members, as a hostile or broken file may be:
// BM_ReadRecord parses it with the map-backed document the game reads with, BM_OrderedParseAnchor
// parses the same text into the ordered object (the old reader, whose member search is linear).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/storage/json.h"
#include "shell/game_data.h"

namespace {
std::string Padded(int members) {
  std::string text = "{";
  for (int i = 0; i < members; ++i) text += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  return text + "\"coins\": 77}";
}

void BM_ReadRecord(benchmark::State& state) {
  const std::string text = Padded(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GameData::FromJson(JsonText::ParseDocument(text)).coins);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadRecord)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_OrderedParseAnchor(benchmark::State& state) {
  const std::string text = Padded(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(JsonText::Parse(text).size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderedParseAnchor)->RangeMultiplier(10)->Range(1000, 10000)->Unit(benchmark::kMillisecond)->Complexity();
}  // namespace

BENCHMARK_MAIN();

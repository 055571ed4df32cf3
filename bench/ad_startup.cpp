// Start-up of the ad service against the local back end: fetch, apply, adapters, ids and retry
// settings (the networks' own initialisation runs later, over frames). Reported per start-up; the
// median over the repetitions is the figure to quote. "no_server" shows the fallback when nothing
// listens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/backends/boot.h"
#include "ad_mediation/config_document.h"
#include "ad_mediation/fennock_ads.h"
#include "ad_server_process.h"
#include "platform/core/engine.h"
#include "platform/storage/files.h"
#include "platform/http/http_client.h"
#include "platform/core/log.h"
#include "platform/storage/settings.h"

using namespace FennockStudio;

namespace {
MediationConfig ShippedConfig() {
  return ConfigDocument::FromPushDocument(Files::ReadAllText(Assets::Path("ad_config.json")));
}

void StartUps(benchmark::State& state, const std::string& linkBase) {
  AppSettings::SetFromCommandLine("LINK_BASE", linkBase);
  AppSettings::SetFromCommandLine("ADS_SIM_SETTINGS", "/nonexistent");
  const MediationConfig config = ShippedConfig();
  std::vector<double> ms;
  for (auto _ : state) {
    Engine engine;
    StartEngineServices(engine);
    GameObject* go = GameObject::Create("FennockAds");
    auto* ads = go->AddComponent<FennockAds>();
    ads->config() = config;
    const auto t0 = std::chrono::steady_clock::now();
    engine.Tick(1.0 / 60.0);  // Start runs here
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1e3);
    if (ads->adNetworks.size() != 3) state.SkipWithError("start-up did not create the adapters");
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
}
}  // namespace

static void BM_AdServiceStartUp_LocalServer(benchmark::State& state) {
  BenchServer server;
  if (server.base().empty()) {
    state.SkipWithError("the mediation server did not start");
    return;
  }
  if (!server.PushShippedConfig()) {
    state.SkipWithError("the push failed");
    return;
  }
  const int sink = Debug::AddSink([](const LogLine&) {});
  StartUps(state, server.base());
  Debug::RemoveSink(sink);
}
BENCHMARK(BM_AdServiceStartUp_LocalServer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5);

static void BM_AdServiceStartUp_NoServer(benchmark::State& state) { StartUps(state, "http://127.0.0.1:9/"); }
BENCHMARK(BM_AdServiceStartUp_NoServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

BENCHMARK_MAIN();

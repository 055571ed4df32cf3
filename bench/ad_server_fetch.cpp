// The mediation server's fetch on loopback with 16 and 64 clients at once, each on its own
// kept-alive connection (libcurl, as the game fetches): requests per second over all clients, and
// the 50th and 99th percentile latency. bench/server_vs_nginx.sh measures the same fetch with wrk
// against nginx serving the same document.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ad_server_process.h"
#include "platform/storage/files.h"
#include "platform/http/http_client.h"

static void BM_ServerFetch(benchmark::State& state) {
  BenchServer server;
  if (server.base().empty()) {
    state.SkipWithError("the mediation server did not start");
    return;
  }
  if (!server.PushShippedConfig()) {
    state.SkipWithError("the push failed");
    return;
  }
  const int kClients = static_cast<int>(state.range(0));
  const int perClient = static_cast<int>(state.range(1));
  const std::string url = server.base() + "api/fetch-app-data.php?b_id=com.fennockstudio.mergegame&platform=Google";
  for (auto _ : state) {
    std::vector<std::vector<double>> latency(kClients);
    std::atomic<int> failures{0};
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
      clients.emplace_back([&, c] {
        HttpClient client;
        latency[static_cast<size_t>(c)].reserve(static_cast<size_t>(perClient));
        for (int k = 0; k < perClient; ++k) {
          const auto s = std::chrono::steady_clock::now();
          const HttpResponse r = client.Get(url);
          latency[static_cast<size_t>(c)].push_back(
              std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - s).count());
          if (r.status != 200) ++failures;
        }
      });
    for (auto& t : clients) t.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::vector<double> all;
    for (auto& l : latency) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    state.SetIterationTime(wall);
    state.counters["requests_per_s"] = static_cast<double>(all.size()) / wall;
    state.counters["p50_us"] = all[all.size() / 2];
    state.counters["p99_us"] = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    state.counters["failures"] = failures.load();
  }
}
BENCHMARK(BM_ServerFetch)
    ->ArgNames({"clients", "each"})
    ->Args({16, 4000})
    ->Args({64, 1000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

BENCHMARK_MAIN();

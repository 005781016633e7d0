#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/store/StoreDirectory.h"

namespace {

// A store the size of the game's settings and scores, about 4 KiB as JSON.
nlohmann::json fourKibOfValues() {
    nlohmann::json values = nlohmann::json::object();
    for (int i = 0; values.dump().size() < 4096; ++i) {
        const std::string key = "entry" + std::to_string(i);
        switch (i % 4) {
            case 0:
                values[key] = i * 1234567;
                break;
            case 1:
                values[key] = "name of level " + std::to_string(i);
                break;
            case 2:
                values[key] = {{"best", i}, {"stars", i % 3}, {"done", i % 2 == 0}};
                break;
            default:
                values[key] = i * 0.25;
                break;
        }
    }
    return values;
}

double percentile99(const std::vector<double>& samples) {
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

std::filesystem::path makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "store_bench_XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// The store under test, shared by all repetitions, and removed with its folder at exit.
struct BenchStore {
    std::filesystem::path dir = makeTempDir();
    platform::StoreDirectory stores{dir};
    std::shared_ptr<platform::Store> store = stores.open("bench");

    BenchStore() { store->data() = fourKibOfValues(); }
    ~BenchStore() {
        stores.drain();
        std::filesystem::remove_all(dir);
    }
};

// Each repetition times a single flush, so the statistics over repetitions are those of single
// flushes as the game thread sees them, with the writer busy saving earlier ones meanwhile.
void flushOfFourKibStore(benchmark::State& state) {
    static BenchStore bench;
    if (bench.dir.empty()) {
        state.SkipWithError("no temp folder");
        return;
    }
    platform::Store* store = bench.store.get();

    for (auto _ : state) {
        store->data()["entry0"] = store->data()["entry0"].get<int>() + 1;
        const auto start = std::chrono::steady_clock::now();
        const bool queued = store->flush();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(queued);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["bytes"] = static_cast<double>(store->data().dump().size());
    if (!bench.stores.poll()) state.SkipWithError("a save failed");
}

BENCHMARK(flushOfFourKibStore)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(2000)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", percentile99)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

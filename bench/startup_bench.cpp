// Start-up of the real program, started as a player starts it, in a process of its own: the
// window up to its first presented frame (needs a display: `xvfb-run -a zp_bench
// --benchmark_filter=startup`) and the headless driver up to its first answer, each next to the
// floor of starting the same executable only to print its usage. ZPCAT_BASELINE_EXE=PATH adds
// the same measures of another build of the program (an earlier one), taken in turn with them.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "FrameTiming.h"

namespace {

// A data folder of its own for the measured runs, kept across them as a player's is.
class DataFolder {
public:
    DataFolder() {
        std::string pattern = "/tmp/zpcat-startup.XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~DataFolder() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// What one start of the program cost: until it was ready, from then until it had exited, and
// the processor time it used (all its threads).
struct StartUp {
    double readyMs = 0;
    double exitMs = 0;
    double cpuMs = 0;
};

using Starter = StartUp (*)(const std::string& exe, const std::string& dataDir, std::string& error);

StartUp headlessStart(const std::string& exe, const std::string& dataDir, std::string& error) {
    StartUp cost;
    auto start = std::chrono::steady_clock::now();
    bench::ChildProgram child({exe, "--headless", "--seed", "1", "--data-dir", dataDir});
    if (!child.writeInput("state\n") || !child.waitForLine(child.output(), "{", error)) {
        error = "no answer from the headless driver: " + error;
        return cost;
    }
    cost.readyMs = bench::millisecondsSince(start);
    auto quitting = std::chrono::steady_clock::now();
    child.closeInput();
    cost.cpuMs = child.wait();
    cost.exitMs = bench::millisecondsSince(quitting);
    return cost;
}

StartUp windowStart(const std::string& exe, const std::string& dataDir, std::string& error) {
    StartUp cost;
    auto start = std::chrono::steady_clock::now();
    bench::ChildProgram child({exe, "--seed", "1", "--data-dir", dataDir});
    if (!child.waitForLine(child.log(), "Window: first frame shown", error)) {
        error = "no first frame: " + error;
        return cost;
    }
    cost.readyMs = bench::millisecondsSince(start);
    // As closing the window does: SDL turns the signal into a quit event.
    auto quitting = std::chrono::steady_clock::now();
    child.signal(SIGTERM);
    cost.cpuMs = child.wait();
    cost.exitMs = bench::millisecondsSince(quitting);
    return cost;
}

// Starting the executable only to print its usage: loading it and its libraries, no game.
double floorMs(const std::string& exe) {
    auto start = std::chrono::steady_clock::now();
    bench::ChildProgram child({exe, "--help"});
    child.waitForEnd(child.output());
    child.wait();
    return bench::millisecondsSince(start);
}

// The program's starts, each followed (untimed) by the floor's and, when there is one, by a start
// of the earlier build, so that all three see the same load on the machine.
void measure(benchmark::State& state, Starter starter) {
    if (starter == windowStart && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    const char* baseline = std::getenv("ZPCAT_BASELINE_EXE");
    DataFolder data, baselineData;
    std::string error;
    // The first start makes the data folder and fills the file caches; a player's later starts
    // are the common case.
    starter(ZPCAT_EXE, data.path(), error);
    if (baseline) starter(baseline, baselineData.path(), error);
    std::vector<double> ready, exits, cpu, floors, baselineReady, baselineExits;
    for (auto _ : state) {
        StartUp cost = starter(ZPCAT_EXE, data.path(), error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(cost.readyMs / 1000);
        ready.push_back(cost.readyMs);
        exits.push_back(cost.exitMs);
        cpu.push_back(cost.cpuMs);
        state.PauseTiming();
        floors.push_back(floorMs(ZPCAT_EXE));
        if (baseline) {
            StartUp before = starter(baseline, baselineData.path(), error);
            baselineReady.push_back(before.readyMs);
            baselineExits.push_back(before.exitMs);
        }
        state.ResumeTiming();
    }
    const double readyMs = bench::percentile(ready, 0.5);
    const double floor = bench::percentile(floors, 0.5);
    state.counters["ready_p50_ms"] = readyMs;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? readyMs / floor : 0;
    state.counters["quit_p50_ms"] = bench::percentile(exits, 0.5);
    state.counters["cpu_p50_ms"] = bench::percentile(cpu, 0.5);
    if (baseline) {
        const double before = bench::percentile(baselineReady, 0.5);
        state.counters["baseline_ready_p50_ms"] = before;
        state.counters["baseline_quit_p50_ms"] = bench::percentile(baselineExits, 0.5);
        state.counters["x_baseline"] = before > 0 ? readyMs / before : 0;
    }
}

void startupHeadless(benchmark::State& state) {
    measure(state, headlessStart);
}
BENCHMARK(startupHeadless)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void startupWindow(benchmark::State& state) {
    measure(state, windowStart);
}
BENCHMARK(startupWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

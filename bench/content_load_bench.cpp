/*
 * Times the loading of the game's content from disk, first as the whole start-up sequence and then
 * as art, clips, fonts and sounds alone. Each benchmark hands measure a step, and measure runs it
 * against a loader and registries newly made in every iteration, so nothing loaded earlier
 * shortens a later one. The counters of clip classes and problems help to tell a fast load from
 * one that found little.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/app/Log.h"
#include "platform/app/Stage.h"
#include "platform/content/ContentLoader.h"

namespace {

namespace fs = std::filesystem;

// The source tree's content, and the folder the build's tools generate into (beside bench/).
platform::ContentSearchPath gameContent() {
    fs::path source = fs::path(__FILE__).parent_path().parent_path() / "content";
    // Goes by the running program's place, not the working directory: a program at build/bench/x
    // looks in build/content.
    fs::path generated = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
    return platform::ContentSearchPath({source, generated});
}

using Step =
    std::function<void(platform::ContentLoader&, platform::Library&, platform::SoundLibrary&,
                       platform::ContentResources&, platform::ContentReport&)>;

// Loads into fresh registries each iteration, as the program does once at start-up.
void measure(benchmark::State& state, const Step& step) {
    // Drops the log lines, so that writing them does not count towards the load times.
    platform::setLogSink([](const std::string&) {});
    std::size_t problems = 0, clips = 0;
    for (auto _ : state) {
        platform::ContentLoader loader(gameContent());
        platform::Library library;
        platform::SoundLibrary sounds;
        platform::ContentResources resources;
        platform::ContentReport report;
        step(loader, library, sounds, resources, report);
        // Overwritten, not summed, so the counters give the last iteration's numbers however many
        // iterations run. They are copied out because the report and loader end with the
        // iteration.
        problems = report.problems().size();
        clips = loader.clipClasses().size();
        benchmark::DoNotOptimize(library);
    }
    platform::setLogSink({});
    state.counters["clipClasses"] = double(clips);
    state.counters["problems"] = double(problems);
}

// Everything the program does before its first frame.
void BM_StartUpContent(benchmark::State& state) {
    measure(state, [](auto& loader, auto& library, auto& sounds, auto& resources, auto& report) {
        // The settings are needed twice, for the stage's size and rate and again by buildStage,
        // which also needs the library that load has filled.
        auto settings = loader.readStage(report);
        loader.load(library, sounds, resources, report);
        loader.verify(library, report);
        platform::Stage stage(settings.width, settings.height, settings.frameRate);
        loader.buildStage(settings, library, stage, report);
    });
}
// Wall-clock time, so that waiting for the disk counts as well as processor work.
BENCHMARK(BM_StartUpContent)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts alone, to see which one dominates.
void BM_LoadArt(benchmark::State& state) {
    measure(state, [](auto& loader, auto& library, auto&, auto&, auto& report) {
        loader.loadArt(library, report);
    });
}
BENCHMARK(BM_LoadArt)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadClips(benchmark::State& state) {
    measure(state, [](auto& loader, auto& library, auto&, auto&, auto& report) {
        loader.loadClips(library, report);
    });
}
BENCHMARK(BM_LoadClips)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadFonts(benchmark::State& state) {
    measure(state, [](auto& loader, auto&, auto&, auto& resources, auto& report) {
        loader.loadFonts(resources, report);
    });
}
BENCHMARK(BM_LoadFonts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadSounds(benchmark::State& state) {
    measure(state, [](auto& loader, auto&, auto& sounds, auto&, auto& report) {
        loader.loadSounds(sounds, report);
    });
}
BENCHMARK(BM_LoadSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The window path: the game frame drawn at the window's pixel size and shown through SDL, as the
// desktop shell does it, once for each way of presenting: GL through a streaming texture, SDL's
// software renderer, and the window's own surface. Reports the process's CPU time per frame
// (every thread of it, so a software GL's worker threads count; the X server's does not) as
// well as the wall time. Needs a display: run it under Xvfb, e.g.
// `xvfb-run -a -s "-screen 0 2400x1400x24" build/release/bench/zp_bench
//  --benchmark_filter=windowFrame`.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "FrameTiming.h"
#include "GameScene.h"
#include "platform/app/Stage.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/Letterbox.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/WindowPresenter.h"

namespace {

using platform::WindowPresenter;

double cpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

const char* nameOf(WindowPresenter::Choice choice) {
    switch (choice) {
        case WindowPresenter::Choice::Accelerated:
            return "gl_texture";
        case WindowPresenter::Choice::SoftwareRenderer:
            return "sdl_software";
        case WindowPresenter::Choice::WindowSurface:
            return "window_surface";
        case WindowPresenter::Choice::Cheapest:
            break;
    }
    return "cheapest";
}

// Arguments: the presentation path (a WindowPresenter::Choice) and the window's scale of the
// stage (1: 1136 x 640, 2: 2272 x 1280).
void windowFrame(benchmark::State& state) {
    auto choice = WindowPresenter::Choice(state.range(0));
    const int scale = int(state.range(1));
    state.SetLabel(std::string(nameOf(choice)) + " " + std::to_string(scale) + "x");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    SDL_Window* window =
        SDL_CreateWindow("zp_bench", 0, 0, bench::kStageWidth * scale, bench::kStageHeight * scale,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    {
        WindowPresenter presenter;
        if (!window || !presenter.open(window, choice)) {
            state.SkipWithError(window ? presenter.error().c_str() : SDL_GetError());
        } else {
            bench::GameScene scene;
            platform::Renderer frameRenderer;
            std::unique_ptr<platform::BitmapData> frame;
            std::vector<double> wall, cpu, presentCpu;
            for (auto _ : state) {
                const double cpuStart = cpuMilliseconds();
                const double ms = bench::millisecondsOf([&] {
                    scene.advance();
                    int w = 0, h = 0;
                    presenter.outputSize(w, h);
                    auto place =
                        platform::Letterbox::fit(bench::kStageWidth, bench::kStageHeight, w, h);
                    if (!frame || frame->width() != place.width ||
                        frame->height() != place.height) {
                        frame = std::make_unique<platform::BitmapData>(place.width, place.height,
                                                                       false);
                    }
                    frameRenderer.render(scene.stage(), *frame,
                                         platform::Matrix::scaling(place.scale, place.scale));
                    const double presentStart = cpuMilliseconds();
                    presenter.present(*frame, place);
                    presentCpu.push_back(cpuMilliseconds() - presentStart);
                });
                cpu.push_back(cpuMilliseconds() - cpuStart);
                wall.push_back(ms);
                state.SetIterationTime(ms / 1000);
            }
            state.counters["cpu_p50_ms"] = bench::percentile(cpu, 0.5);
            state.counters["present_cpu_p50_ms"] = bench::percentile(presentCpu, 0.5);
            state.counters["wall_p50_ms"] = bench::percentile(wall, 0.5);
            state.counters["wall_p99_ms"] = bench::percentile(wall, 0.99);
            // Which GL served the texture path (1: a software rasterizer).
            state.counters["gl_is_software"] =
                WindowPresenter::isSoftwareRasterizer(presenter.description());
        }
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(windowFrame)
    ->ArgsProduct({{int(WindowPresenter::Choice::Accelerated),
                    int(WindowPresenter::Choice::SoftwareRenderer),
                    int(WindowPresenter::Choice::WindowSurface)},
                   {1, 2}})
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

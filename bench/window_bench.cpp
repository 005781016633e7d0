// The window path: the game frame rendered and presented through SDL, as the desktop shell does
// it (streaming texture, show-all copy, present). Needs a display: run it under Xvfb, e.g.
// `xvfb-run -a build/release/bench/zp_bench --benchmark_filter=windowFrame`.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "FrameTiming.h"
#include "GameScene.h"
#include "platform/app/Stage.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/Renderer.h"

namespace {

void windowFrame(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("zp_bench", 0, 0, bench::kStageWidth, bench::kStageHeight,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING,
                                                        bench::kStageWidth, bench::kStageHeight)
                                    : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
    } else {
        bench::GameScene scene;
        platform::Renderer frameRenderer;
        platform::BitmapData frame(bench::kStageWidth, bench::kStageHeight, false);
        std::vector<double> times;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            scene.advance();
            frameRenderer.render(scene.stage(), frame);
            SDL_UpdateTexture(texture, nullptr, frame.data(), frame.stride());
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            auto view =
                platform::ShowAllViewport::fit(bench::kStageWidth, bench::kStageHeight, w, h);
            SDL_Rect dest{int(view.offsetX), int(view.offsetY),
                          int(std::lround(bench::kStageWidth * view.scale)),
                          int(std::lround(bench::kStageHeight * view.scale))};
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, &dest);
            SDL_RenderPresent(renderer);
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            times.push_back(ms);
            state.SetIterationTime(ms / 1000);
        }
        state.counters["p50_ms"] = bench::percentile(times, 0.5);
        state.counters["p99_ms"] = bench::percentile(times, 0.99);
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(windowFrame)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMillisecond);

}  // namespace

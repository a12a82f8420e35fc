// game_bench.cpp: what a computer roll and a level start cost, on the headless backend.
#include <benchmark/benchmark.h>

#include "game/form1.h"
#include "game/module1.h"
#include "toolkit/headless/headless_platform.h"
#include "toolkit/sdl/sdl_platform.h"
#include "validation/code_tail.h"

namespace {

struct Game {
    tk::HeadlessPlatform platform;
    Form1 form{platform};
    Game() {
        Module1::resetGameState();
        form.onLoad();
    }
};

void BM_ComputerRoll(benchmark::State& state) {
    Game game;
    for (auto _ : state) game.form.ComputerClick();
}
BENCHMARK(BM_ComputerRoll);

void BM_LevelStart(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        Module1::state.Level = static_cast<int>(state.range(0)) - 1;
        game.form.NewLevel();
    }
}
BENCHMARK(BM_LevelStart)->Arg(1)->Arg(10)->Arg(100);

// The whole frame of a game painted into the window surface (SDL_VIDEODRIVER=offscreen
// where there is no display).
void BM_FullRepaint(benchmark::State& state) {
    Module1::resetGameState();
    tk::SdlPlatform platform;
    Form1 form(platform);
    form.onLoad();
    for (auto _ : state) platform.present(form, form.clientRect());
}
BENCHMARK(BM_FullRepaint);

// What a tick repaints: its label and a square of the bar.
void BM_TickRepaint(benchmark::State& state) {
    Module1::resetGameState();
    tk::SdlPlatform platform;
    Form1 form(platform);
    form.onLoad();
    tk::Rect area = form.lblTime.pixelRect().united(form.imgCountDown(29).pixelRect());
    for (auto _ : state) platform.present(form, area);
}
BENCHMARK(BM_TickRepaint);

void BM_MakeCodeTail(benchmark::State& state) {
    const std::string prefix = "QV1.18x5x57x2/3/2000";
    for (auto _ : state) {
        tail::Work work = tail::fromPrefix(tail::toAnsi(prefix));
        tail::mix(work, 57);
        tail::deduplicate(work, [] {});
        benchmark::DoNotOptimize(tail::plant(work, 57));
    }
}
BENCHMARK(BM_MakeCodeTail);

}  // namespace

BENCHMARK_MAIN();

// game_bench.cpp: what a computer roll and a level start cost, on the headless backend.
#include <benchmark/benchmark.h>

#include "game/form1.h"
#include "game/module1.h"
#include "toolkit/headless/headless_platform.h"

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

}  // namespace

BENCHMARK_MAIN();

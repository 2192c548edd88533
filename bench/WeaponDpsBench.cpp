// The damage per second of one soldier of each level 1 to 9, measured in the game (bench/WeaponDps.h):
// the counter "dps" of each level. tools/balance.py reads them into docs/balance.md.
#include "BenchGame.h"
#include "WeaponDps.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

// All nine levels in one game, booted into a run with the wave timer held; the game is gone again
// before the process ends, while the engine's systems still stand.
std::array<double, 9> MeasureAll() {
    bench::BenchGame game("dps");
    game.BootReturning();
    for (int i = 0; i < 30; ++i) game.session.Frame(1.0f / 60.0f);
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    LevelMgr::Instance().timerProxy.curTime = -1.0e9f;
    const auto step = [&game](float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i)
            game.session.Frame(1.0f / 60.0f);
    };
    std::array<double, 9> dps{};
    for (int level = 1; level <= 9; ++level)
        dps[static_cast<std::size_t>(level - 1)] = bench::MeasureDps(level, {}, step);
    return dps;
}

void BM_WeaponDps(benchmark::State& state) {
    static const std::array<double, 9> dps = MeasureAll();
    const auto level = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(dps[level - 1]);
    state.counters["dps"] = dps[level - 1];
}
BENCHMARK(BM_WeaponDps)->DenseRange(1, 9)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

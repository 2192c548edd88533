// One battle frame with a full wave: ten zombies alive and walking or striking the bus, every lane
// unlocked and full of soldiers that fire (each gun type among them), a shot from the bus every frame so
// that projectiles are in flight, without rendering. Counts the heap allocations of a warm frame beside
// the time.
#include "BenchGame.h"
#include "engine/util/AllocationCount.h"
#include "units/BulletProxy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

void BM_BattleFrameFullWave(benchmark::State& state) {
    // The game booted once per process (the managers keep their records).
    static bench::BattleUnderFire battle("battle", 600);
    // Each frame's time, for the median and the 99th percentile of single frames; room made first so
    // that the count below is the game's alone.
    static std::vector<double> times(1 << 20);
    std::size_t n = 0;
    const std::uint64_t before = engine::AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        battle.Step();
        times[n++ % times.size()] =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const long frames = static_cast<long>(n);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(engine::AllocationCount() - before) / static_cast<double>(std::max(frames, 1L)));
    const auto kept = times.begin() + static_cast<std::ptrdiff_t>(std::min(n, times.size()));
    if (n > 0) {
        std::nth_element(times.begin(), times.begin() + (kept - times.begin()) / 2, kept);
        state.counters["frameMedianUs"] = times[static_cast<std::size_t>((kept - times.begin()) / 2)];
        const auto p99 = times.begin() + (kept - times.begin()) * 99 / 100;
        std::nth_element(times.begin(), p99, kept);
        state.counters["frameP99Us"] = *p99;
    }
    state.counters["zombies"] = static_cast<double>(battle.view->inUseZombieViews.size());
    state.counters["soldiers"] = battle.Soldiers();
    state.counters["in flight"] = static_cast<double>(BulletProxy::InFlight().size());
}
BENCHMARK(BM_BattleFrameFullWave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// From nothing to the first frame of the game: session (store, log, seed), component registration, the
// first scene, the boot's table loads and manager set-up, one frame.
#include "app/Game.h"
#include "platform/Options.h"
#include "platform/Session.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BM_BootToFirstFrame(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lanefire-bench-boot-" + std::to_string(::getpid()));
    platform::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    options.assetsDir = LANEFIRE_ASSETS_DIR;
    for (auto _ : state) {
        // Every boot on an empty data directory, as a first launch.
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        const platform::GameHooks hooks = app::MakeGameHooks(options);
        platform::Session session(options);
        hooks.boot();
        session.Frame(1.0f / 60.0f);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BootToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

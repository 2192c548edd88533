// From nothing to the first frame of the game, and to the home screen: session (store, log, seed),
// component registration, the first scene, the boot's table loads and manager set-up, the frames until
// the screen is up. Each boot in a fresh process (forked), so nothing is cached from an earlier one.
#include "InChild.h"
#include "app/Game.h"
#include "core/GameStateMgr.h"
#include "core/LocalSave.h"
#include "platform/Options.h"
#include "platform/Session.h"
#include "ui/WindowMgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct Boot {
    double seconds;
    int frames;
};

std::filesystem::path DataDir() {
    return std::filesystem::temp_directory_path() / ("lanefire-bench-boot-" + std::to_string(::getpid()));
}

// A first launch (empty data directory) runs one frame; a returning player's boot runs frames until the
// main window is open at home.
Boot BootOnce(const std::filesystem::path& dir, bool toHome) {
    const auto start = std::chrono::steady_clock::now();
    platform::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    options.assetsDir = LANEFIRE_ASSETS_DIR;
    const platform::GameHooks hooks = app::MakeGameHooks(options);
    platform::Session session(options);
    if (toHome) LocalSave::SetInt("GameCount", 3);
    hooks.boot();
    int frames = 0;
    do {
        session.Frame(1.0f / 60.0f);
        ++frames;
    } while (toHome && frames < 600 &&
             !(GameStateMgr::Instance().curState == GameState::Main &&
               WindowMgr::Instance().IsOpen("MainWindow")));
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), frames};
}

void Measure(benchmark::State& state, bool toHome) {
    const std::filesystem::path dir = DataDir();
    int frames = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const std::optional<Boot> boot = bench::InChild<Boot>([&] { return BootOnce(dir, toHome); });
        if (!boot) {
            state.SkipWithError("the boot failed");
            break;
        }
        state.SetIterationTime(boot->seconds);
        frames = boot->frames;
    }
    std::filesystem::remove_all(dir);
    state.counters["frames"] = frames;
}

void BM_BootToFirstFrame(benchmark::State& state) {
    Measure(state, false);
}
void BM_BootToHomeScreen(benchmark::State& state) {
    Measure(state, true);
}
BENCHMARK(BM_BootToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootToHomeScreen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

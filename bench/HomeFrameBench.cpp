// One frame of the home screen, idle: a returning player's city and bus behind the main window, nothing
// pressed. What every frame costs before any battle.
#include "app/Game.h"
#include "core/GameStateMgr.h"
#include "core/LocalSave.h"
#include "platform/Options.h"
#include "platform/Session.h"
#include "ui/WindowMgr.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct Home {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lanefire-bench-home-" + std::to_string(::getpid()));
    platform::Options options = [this] {
        std::filesystem::remove_all(dir);
        platform::Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.assetsDir = LANEFIRE_ASSETS_DIR;
        return o;
    }();
    platform::GameHooks hooks = app::MakeGameHooks(options);
    platform::Session session{options};
    int framesToHome = 0;

    Home() {
        LocalSave::SetInt("GameCount", 3);
        hooks.boot();
        while (framesToHome < 600 && !(GameStateMgr::Instance().curState == GameState::Main &&
                                       WindowMgr::Instance().IsOpen("MainWindow"))) {
            session.Frame(1.0f / 60.0f);
            ++framesToHome;
        }
        // Past the window's opening animation.
        for (int i = 0; i < 120; ++i) session.Frame(1.0f / 60.0f);
    }
    ~Home() { std::filesystem::remove_all(dir); }
};

void BM_HomeFrameIdle(benchmark::State& state) {
    static Home home;
    for (auto _ : state) home.session.Frame(1.0f / 60.0f);
    state.counters["framesToHome"] = home.framesToHome;
}
BENCHMARK(BM_HomeFrameIdle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// One frame of the home screen, idle: a returning player's city and bus behind the main window, nothing
// pressed. What every frame costs before any battle.
#include "BenchGame.h"
#include "core/GameStateMgr.h"
#include "ui/WindowMgr.h"

#include <benchmark/benchmark.h>

namespace {

struct Home {
    bench::BenchGame game{"home"};
    platform::Session& session = game.session;
    int framesToHome = 0;

    Home() {
        game.BootReturning();
        while (framesToHome < 600 && !(GameStateMgr::Instance().curState == GameState::Main &&
                                       WindowMgr::Instance().IsOpen("MainWindow"))) {
            session.Frame(1.0f / 60.0f);
            ++framesToHome;
        }
        // Past the window's opening animation.
        for (int i = 0; i < 120; ++i) session.Frame(1.0f / 60.0f);
    }
};

void BM_HomeFrameIdle(benchmark::State& state) {
    static Home home;
    for (auto _ : state) home.session.Frame(1.0f / 60.0f);
    state.counters["framesToHome"] = home.framesToHome;
}
BENCHMARK(BM_HomeFrameIdle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

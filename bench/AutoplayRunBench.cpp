// The bot's whole runs, in process and headless: game seconds played per wall second, and the heap
// allocations of every game frame once warm (the bot's own looks at the screen are not counted: they
// happen before the frame). The frames that allocated are printed by what the game showed then.
#include "InChild.h"
#include "app/Autoplay.h"
#include "app/Game.h"
#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/util/AllocationCount.h"
#include "platform/Options.h"
#include "platform/Session.h"
#include "ui/WindowMgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Game time a run plays before its frames count as warm: the first battle has begun and its pools filled.
constexpr double kWarmUpSeconds = 20.0;
constexpr int kRuns = 3;

struct Run {
    double wallSeconds;
    double gameSeconds;
    long frames;
    long warmFrames;
    long allocatingFrames; // warm frames that allocated
    unsigned long long warmAllocations;
    char report[8192]; // per screen shown: the warm frames that allocated, as many lines as fit
};

std::string Showing() {
    std::string s = EnumName(GameStateMgr::Instance().curState) + "/" + EnumName(BattleMgr::Instance().state);
    for (const std::string& w : WindowMgr::Instance().OpenList()) s += " " + w;
    return s;
}

Run PlayRuns(const std::filesystem::path& dir) {
    Run run{};
    platform::Options options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = dir.string();
    options.assetsDir = LANEFIRE_ASSETS_DIR;
    std::ostringstream lines;
    auto bot = std::make_shared<app::Autoplay>(0, kRuns, false, lines);
    const platform::GameHooks hooks = app::MakeGameHooks(options, nullptr, bot);
    platform::Session session(options);
    engine::Screen::SetSize(options.width, options.height);
    hooks.boot();
    // Allocating warm frames by what the game showed.
    struct Seen {
        long frames = 0;
        std::uint64_t allocations = 0;
        double first = 0.0;
    };
    std::map<std::string, Seen> seenBy;
    const auto start = std::chrono::steady_clock::now();
    const double gameStart = engine::Time::Now();
    while (!bot->Finished()) {
        bot->BeforeFrame();
        const std::uint64_t before = engine::AllocationCount();
        session.Frame(1.0f / 60.0f);
        const std::uint64_t made = engine::AllocationCount() - before;
        ++run.frames;
        if (engine::Time::Now() - gameStart < kWarmUpSeconds) continue;
        ++run.warmFrames;
        if (made == 0) continue;
        ++run.allocatingFrames;
        run.warmAllocations += made;
        Seen& seen = seenBy[Showing()];
        if (seen.frames++ == 0) seen.first = engine::Time::Now() - gameStart;
        seen.allocations += made;
    }
    std::string report;
    for (const auto& [showing, seen] : seenBy) {
        char line[512];
        std::snprintf(line, sizeof line, "%s: %ld frames, %llu allocations, first at %.2f s\n",
                      showing.c_str(), seen.frames, static_cast<unsigned long long>(seen.allocations),
                      seen.first);
        if (report.size() + std::string_view(line).size() < sizeof run.report) report += line;
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.gameSeconds = engine::Time::Now() - gameStart;
    report.copy(run.report, sizeof run.report - 1);
    return run;
}

void BM_AutoplayRuns(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lanefire-bench-autoplay-" + std::to_string(::getpid()));
    std::optional<Run> run;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        run = bench::InChild<Run>([&] { return PlayRuns(dir); });
        if (!run) {
            state.SkipWithError("the run failed");
            break;
        }
        state.SetIterationTime(run->wallSeconds);
    }
    std::filesystem::remove_all(dir);
    if (!run) return;
    state.counters["gameSecondsPerWallSecond"] = run->gameSeconds / run->wallSeconds;
    state.counters["frames"] = static_cast<double>(run->frames);
    state.counters["warmFrames"] = static_cast<double>(run->warmFrames);
    state.counters["warmFramesAllocating"] = static_cast<double>(run->allocatingFrames);
    state.counters["warmAllocations"] = static_cast<double>(run->warmAllocations);
    if (run->report[0]) std::fprintf(stderr, "Warm frames that allocated:\n%s", run->report);
}
BENCHMARK(BM_AutoplayRuns)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// One battle frame with a full wave: ten zombies alive and walking or striking the bus, every lane
// unlocked and full of soldiers that fire (each gun type among them), a shot from the bus every frame so
// that projectiles are in flight, without rendering. Counts the heap allocations of a warm frame beside
// the time.
#include "app/Game.h"
#include "battle/CarView.h"
#include "battle/GameView.h"
#include "battle/GameViewMgr.h"
#include "battle/LineView.h"
#include "core/GameStateMgr.h"
#include "core/LocalSave.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/util/AllocationCount.h"
#include "logic/LevelMgr.h"
#include "logic/SoldierInfo.h"
#include "platform/Options.h"
#include "platform/Session.h"
#include "units/BaseZombieView.h"
#include "units/BulletProxy.h"
#include "units/GunShot.h"
#include "units/SoldierProxy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The game booted once per process (the managers keep their records), with a wave under fire.
struct Battle {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lanefire-bench-battle-" + std::to_string(::getpid()));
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
    GameView* view = nullptr;
    GunShot shot;
    int frame = 0;

    Battle() {
        // A returning player's run.
        LocalSave::SetInt("GameCount", 3);
        hooks.boot();
        for (int i = 0; i < 30; ++i) session.Frame(1.0f / 60.0f);
        GameStateMgr::Instance().SwitchState(GameState::Battle);
        LevelMgr::Instance().timerProxy.curTime = -1.0e9f;
        view = GameViewMgr::Instance().gameView.get();
        Send::SendMsg(SendType::SpawnZombie, Payload(13, 5, 5));
        // The wave must stay whole: the bus outlasts it and no hit kills.
        view->carView->curHp = view->carView->MaxHp = 1.0e300;
        for (BaseZombieView* z : view->inUseZombieViews) z->HP = z->MaxHP = 1.0e300;
        FillLanes();
        engine::Node* muzzle = view->carView->GetNode();
        shot = {.gun = GunType::Pistol,
                .soldierID = 1,
                .damage = 1.0,
                .muzzle = muzzle,
                .soldierPos = muzzle->Position(),
                .offsetY = 1.0f,
                .shootLayer = engine::Layers::GetMask({"Zombie"})};
        for (int i = 0; i < 600; ++i) Step();
    }
    // Distinct levels in a lane so that none merges; lanes take the levels in turn, so every gun fires.
    void FillLanes() {
        CarView& car = *view->carView;
        int lv = 1;
        for (LineView& lane : car.lineViews) {
            lane.Unlock();
            for (int i = 0; i < lane.StandPointCount(); ++i, lv = lv % 9 + 1)
                car.AddSoldier(lane.index, 1, LevelMgr::Instance().GetSoldierInfoWithLV(lv), lv, false);
        }
    }
    int Soldiers() const {
        int n = 0;
        for (const LineView& lane : view->carView->lineViews) n += lane.GetSoldierCount();
        return n;
    }
    ~Battle() { std::filesystem::remove_all(dir); }
    void Step() {
        const BaseZombieView* target = view->inUseZombieViews[static_cast<std::size_t>(frame++ % 10)];
        FireGun(shot, *target);
        session.Frame(1.0f / 60.0f);
    }
};

void BM_BattleFrameFullWave(benchmark::State& state) {
    static Battle battle;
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

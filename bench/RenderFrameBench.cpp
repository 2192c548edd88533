// The rendered frame mid-wave at 540×960 on whatever GL SDL's offscreen driver gives (Mesa's software
// rasteriser on CI), against the baseline: one such frame's GL calls, recorded and issued again with
// prebuilt buffer contents and nothing else (render::Replay). Both wait for the frame to be finished. The
// wave is the one of BattleFrameBench: ten zombies, every lane full of soldiers firing, projectiles in
// flight; the simulation step between frames is not timed.
#include "app/Game.h"
#include "battle/CarView.h"
#include "battle/GameView.h"
#include "battle/GameViewMgr.h"
#include "battle/LineView.h"
#include "core/GameStateMgr.h"
#include "core/LocalSave.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "engine/input/Input.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "logic/LevelMgr.h"
#include "logic/SoldierInfo.h"
#include "platform/Options.h"
#include "platform/Session.h"
#include "render/GlReplay.h"
#include "render/Renderer.h"
#include "units/BaseZombieView.h"
#include "units/GunShot.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWidth = 540, kHeight = 960;

// A hidden window on SDL's offscreen driver with a current GL 3.3 core context.
struct OffscreenContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    OffscreenContext() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~OffscreenContext() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// The game booted once per process with a wave under fire, and a renderer drawing it.
struct RenderedBattle {
    OffscreenContext gl;
    render::Renderer renderer;
    std::string error;
    bool ok = gl.context && renderer.Init(kWidth, kHeight, error);
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lanefire-bench-render-" + std::to_string(::getpid()));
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
    render::GlRecording recording;

    RenderedBattle() {
        if (!ok) return;
        engine::Screen::SetSize(kWidth, kHeight);
        LocalSave::SetInt("GameCount", 3); // a returning player's run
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
        for (int i = 0; i < 300; ++i) Step();
        for (int i = 0; i < 10; ++i) renderer.DrawFrame();
        renderer.Record(&recording);
        renderer.DrawFrame();
        renderer.Record(nullptr);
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
    ~RenderedBattle() { std::filesystem::remove_all(dir); }
    void Step() {
        const BaseZombieView* target = view->inUseZombieViews[static_cast<std::size_t>(frame++ % 10)];
        FireGun(shot, *target);
        session.Frame(1.0f / 60.0f);
    }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each iteration: a simulation step (not timed), the game's frame, then the baseline's replay.
void BM_RenderFrameMidWave(benchmark::State& state) {
    static RenderedBattle battle;
    if (!battle.ok) {
        state.SkipWithError(("no offscreen GL: " + battle.error + SDL_GetError()).c_str());
        return;
    }
    double game = 0.0, baseline = 0.0;
    for (auto _ : state) {
        battle.Step();
        auto start = std::chrono::steady_clock::now();
        battle.renderer.DrawFrame();
        glFinish();
        const double frame = Seconds(start);
        game += frame;
        state.SetIterationTime(frame);
        start = std::chrono::steady_clock::now();
        render::Replay(battle.recording);
        glFinish();
        baseline += Seconds(start);
    }
    const auto n = static_cast<double>(state.iterations());
    const render::FrameStats& stats = battle.renderer.Stats();
    state.counters["fps"] = n / game;
    state.counters["baselineFps"] = n / baseline;
    state.counters["ratio"] = baseline / game;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["stateChanges"] = stats.StateChanges();
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_RenderFrameMidWave)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();

// The rendered frame mid-wave at 540×960 and at 1080×2400 on whatever GL SDL's offscreen driver gives (Mesa's
// software rasteriser on CI), against the baseline: one such frame's GL calls, recorded and issued again with
// prebuilt buffer contents and nothing else (render::Replay). Both wait for the frame to be finished. The
// wave is the one of BattleFrameBench: ten zombies, every lane full of soldiers firing, projectiles in
// flight; the simulation step between frames is not timed. Each size draws in its own window.
// BM_BattleStepRendered times that step instead, in the same rendered game.
#include "BenchGame.h"
#include "engine/input/Input.h"
#include "render/GlReplay.h"
#include "render/Renderer.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A hidden window of the given size on SDL's offscreen driver with a current GL 3.3 core context.
struct OffscreenContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    OffscreenContext(int width, int height) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~OffscreenContext() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
};

// A window of one size and a renderer drawing into it.
struct Window {
    OffscreenContext gl;
    render::Renderer renderer;
    std::string error;
    bool ok;

    Window(int width, int height) : gl(width, height) {
        ok = gl.context && renderer.Init(width, height, error);
    }
};

// The game booted once per process with a wave under fire, drawn in a window of the size asked for.
struct RenderedBattle {
    // The game goes before the window that draws it.
    std::unique_ptr<Window> window;
    std::optional<bench::BattleUnderFire> battle;
    render::GlRecording recording;

    // Booted here, so that what the boot makes for good (the log) outlives it at exit.
    RenderedBattle() {
        engine::Screen::SetSize(540, 960);
        battle.emplace("render", 300);
    }
    // Makes the window at this size (a new one when the size changes) and records the baseline.
    bool UseSize(int width, int height) {
        if (!window || window->renderer.Width() != width || window->renderer.Height() != height) {
            window.reset();
            window = std::make_unique<Window>(width, height);
            if (!window->ok) return false;
        }
        engine::Screen::SetSize(width, height);
        for (int i = 0; i < 10; ++i) {
            battle->Step();
            window->renderer.DrawFrame();
        }
        window->renderer.Record(&recording);
        window->renderer.DrawFrame();
        window->renderer.Record(nullptr);
        return true;
    }
};

// One game for every benchmark here: the process holds one.
RenderedBattle& Shared() {
    static RenderedBattle battle;
    return battle;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each iteration: a simulation step (not timed), the game's frame, then the baseline's replay.
void BM_RenderFrameMidWave(benchmark::State& state) {
    RenderedBattle& battle = Shared();
    if (!battle.UseSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError(("no offscreen GL: " + battle.window->error + SDL_GetError()).c_str());
        return;
    }
    render::Renderer& renderer = battle.window->renderer;
    double game = 0.0, baseline = 0.0;
    for (auto _ : state) {
        battle.battle->Step();
        auto start = std::chrono::steady_clock::now();
        renderer.DrawFrame();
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
    const render::FrameStats& stats = renderer.Stats();
    state.counters["fps"] = n / game;
    state.counters["baselineFps"] = n / baseline;
    state.counters["ratio"] = baseline / game;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["stateChanges"] = stats.StateChanges();
    state.counters["textureBinds"] = stats.textureBinds;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["uploadedBytes"] = static_cast<double>(stats.uploadedBytes);
}
BENCHMARK(BM_RenderFrameMidWave)
    ->Args({540, 960})
    ->Args({1080, 2400})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// The same frame with the 3D scene at half scale under the full-resolution interface, as the browser
// draws when frames run long: a quarter of the scene's pixels, and one more pass to stretch them up.
void BM_RenderFrameMidWaveHalfScale(benchmark::State& state) {
    RenderedBattle& battle = Shared();
    if (!battle.UseSize(540, 960)) {
        state.SkipWithError(("no offscreen GL: " + battle.window->error + SDL_GetError()).c_str());
        return;
    }
    render::Renderer& renderer = battle.window->renderer;
    renderer.SetRenderScale(0.5f);
    double game = 0.0;
    for (auto _ : state) {
        battle.battle->Step();
        const auto start = std::chrono::steady_clock::now();
        renderer.DrawFrame();
        glFinish();
        const double frame = Seconds(start);
        game += frame;
        state.SetIterationTime(frame);
    }
    renderer.SetRenderScale(1.0f);
    state.counters["fps"] = static_cast<double>(state.iterations()) / game;
}
BENCHMARK(BM_RenderFrameMidWaveHalfScale)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The battle step of BM_BattleFrameFullWave (the same wave), timed between rendered frames: it runs with
// the caches and branch predictors the rasteriser left, as in a player's frame, and costs many times the
// step of the headless loop. Each iteration draws a frame (not timed), then steps.
void BM_BattleStepRendered(benchmark::State& state) {
    RenderedBattle& battle = Shared();
    if (!battle.UseSize(540, 960)) {
        state.SkipWithError(("no offscreen GL: " + battle.window->error + SDL_GetError()).c_str());
        return;
    }
    render::Renderer& renderer = battle.window->renderer;
    std::vector<double> steps;
    steps.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        renderer.DrawFrame();
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        battle.battle->Step();
        const double step = Seconds(start);
        steps.push_back(step * 1.0e6);
        state.SetIterationTime(step);
    }
    if (steps.empty()) return;
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    state.counters["stepMedianUs"] = *middle;
}
BENCHMARK(BM_BattleStepRendered)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();

#include "platform/WindowLoop.h"

#include "engine/audio/Audio.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/input/Input.h"
#include "engine/util/AllocationCount.h"
#include "platform/FrameTimes.h"
#include "platform/GlWindow.h"
#include "platform/Session.h"
#include "render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace platform {
namespace {

// Longest step in seconds the game is given: after a stall of 2 s it advances by 0.1 s only.
constexpr float kMaxFrameTime = 0.1f;

// Returns the exit code 1, so that a caller can report and leave in one statement.
int Fail(const std::string& what) {
    std::cerr << "lanefire: " << what << "\n";
    return 1;
}

void CreateContext(GlWindow& w, bool multisample) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
    w.context = SDL_GL_CreateContext(w.window);
}

// Window coordinates (origin top-left) to screen pixels (origin bottom-left) of the drawable, which
// is larger than the window on high-density displays.
struct PointerMapping {
    float scaleX = 1.0f, scaleY = 1.0f;
    int drawableHeight = 0;

    void Update(SDL_Window* window, int drawableW, int drawableH) {
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(window, &windowW, &windowH);
        // A window of zero size keeps the scale at 1 instead of dividing by zero.
        scaleX = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
        scaleY = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1.0f;
        drawableHeight = drawableH;
    }
    glm::vec2 operator()(int x, int y) const {
        // With a 540x960 window on a 1080x1920 drawable both scales are 2, so (10, 20) becomes
        // (20, 1919 - 40) = (20, 1879).
        return {static_cast<float>(x) * scaleX,
                static_cast<float>(drawableHeight - 1) - static_cast<float>(y) * scaleY};
    }
};

// The F3 overlay: the last frame's time, draw calls and heap allocations.
struct FrameOverlay {
    bool shown = false;
    std::uint64_t allocations = engine::AllocationCount();

    void Show(render::Renderer& renderer, double frameSeconds) {
        // Read before the text is built, so allocations made for the overlay itself fall into the
        // next frame's count.
        const std::uint64_t now = engine::AllocationCount();
        if (shown) {
            char text[128];
            std::snprintf(text, sizeof text, "frame %.2f ms\ndraw calls %d\nallocations %llu",
                          frameSeconds * 1000.0, renderer.Stats().drawCalls,
                          static_cast<unsigned long long>(now - allocations));
            renderer.SetOverlay(text);
        }
        // Kept up to date while hidden too, so the first figure after F3 covers one frame and not
        // the whole time hidden.
        allocations = now;
    }
    void Toggle(render::Renderer& renderer) {
        shown = !shown;
        if (!shown) renderer.SetOverlay({});
    }
};

} // namespace

int RunWindow(const Options& options, const GameHooks& hooks) {
    // SDL quietly falls back to its offscreen driver when there is no display; a player should hear
    // about the missing display instead, so offscreen runs only when asked for.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    GlWindow w;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Fail(std::string("cannot open a window: ") + SDL_GetError() +
                    " (no display? run under xvfb-run, set SDL_VIDEODRIVER=offscreen, or use --headless)");
    w.videoUp = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "offscreen") == 0 &&
        !(requested && std::strcmp(requested, "offscreen") == 0))
        return Fail("no display found (DISPLAY and WAYLAND_DISPLAY are unset); run under xvfb-run, set "
                    "SDL_VIDEODRIVER=offscreen, or use --headless");

    const int width = std::max(options.width, 1), height = std::max(options.height, 1);
    w.window = SDL_CreateWindow("Lanefire", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!w.window) return Fail(std::string("cannot create the window: ") + SDL_GetError());
    CreateContext(w, true);
    if (!w.context) CreateContext(w, false);
    if (!w.context) return Fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_SetSwapInterval(options.uncapped ? 0 : 1);

    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(w.window, &drawableW, &drawableH);
    PointerMapping pointer;
    pointer.Update(w.window, drawableW, drawableH);
    render::Renderer renderer;
    std::string error;
    if (!renderer.Init(drawableW, drawableH, error)) return Fail("renderer: " + error);
    renderer.SetRenderScale(options.renderScale);

    Session session(options);
    // No device (a server, a machine without sound): the silent backend and one info line. The device
    // closes with the window, before the program's static objects go.
    struct AudioDevice {
        AudioDevice() { engine::Audio::UseBackend(std::make_unique<engine::OpenAlBackend>()); }
        ~AudioDevice() { engine::Audio::UseBackend(nullptr); }
    } audio;
    engine::Screen::SetSize(drawableW, drawableH);
    // SDL 2 tells no display's safe area (that came with SDL 3): the insets are the command line's.
    engine::Screen::SetSafeArea(options.safeArea);
    // The display's rate caps the game's frame rate; a display that does not say counts as 60 Hz.
    SDL_DisplayMode mode;
    const bool known = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w.window), &mode) == 0;
    engine::Screen::SetRefreshRate(known && mode.refresh_rate > 0 ? mode.refresh_rate : 60);
    if (hooks.boot) hooks.boot();
    if (hooks.bootFailed && hooks.bootFailed()) return 1;

    FrameOverlay overlay;
    double frameSeconds = 0.0;
    // The time each frame takes to update and draw, and the time from one frame to the next, written to
    // $LANEFIRE_FRAME_TIMES at the end when set (the browser build's test compares its own frames with
    // these).
    const char* timesPath = std::getenv("LANEFIRE_FRAME_TIMES");
    FrameTimes work(timesPath ? 216000 : 0), interval(timesPath ? 216000 : 0);
    bool held = false, running = true;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int frame = 0; running && (options.frames < 0 || frame < options.frames); ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    held = true;
                    engine::Input::PointerDown(0, pointer(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (held) engine::Input::PointerMove(0, pointer(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && held) {
                    held = false;
                    engine::Input::PointerUp(0, pointer(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F3 && e.key.repeat == 0) overlay.Toggle(renderer);
                break;
            case SDL_MOUSEWHEEL: {
                const float steps =
                    e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
                engine::Input::Scroll(steps);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GL_GetDrawableSize(w.window, &drawableW, &drawableH);
                    pointer.Update(w.window, drawableW, drawableH);
                    engine::Screen::SetSize(drawableW, drawableH);
                    renderer.Resize(drawableW, drawableH);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    session.Focus(true);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    session.Focus(false);
                }
                break;
            default:
                break;
            }
        }
        if (!running) break;
        if (hooks.finished && hooks.finished()) break;
        if (hooks.beforeFrame) hooks.beforeFrame();

        const Uint64 now = SDL_GetPerformanceCounter();
        // The first frame has no previous one to measure from.
        const float elapsed =
            frame == 0 ? 1.0f / 60.0f : static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        session.Frame(std::clamp(elapsed, 0.0f, kMaxFrameTime));
        overlay.Show(renderer, frameSeconds);
        renderer.DrawFrame();
        if (frame > 0) {
            work.Add(static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 / ticksPerSecond);
            interval.Add(elapsed * 1000.0);
        }
        SDL_GL_SwapWindow(w.window);
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
        frameSeconds = spent;
        // No faster than the frame rate the game asks for, also where vertical sync does not hold the
        // swap (offscreen, Xvfb).
        const double minFrame = 1.0 / std::max(1, engine::Screen::TargetFrameRate());
        if (!options.uncapped && spent < minFrame)
            SDL_Delay(static_cast<Uint32>((minFrame - spent) * 1000.0));
    }

    int code = 0;
    if (!options.screenshot.empty()) {
        // The back buffer is undefined after a swap: draw the final state once more and read it.
        renderer.DrawFrame();
        if (!render::WritePng(options.screenshot, renderer.Width(), renderer.Height(), renderer.ReadPixels(),
                              error))
            code = Fail("screenshot: " + error);
    }
    session.Quit();
    if (timesPath && !(std::ofstream(timesPath)
                       << "{\"work\":" << work.Json() << ",\"interval\":" << interval.Json() << "}\n"))
        code = Fail(std::string("cannot write ") + timesPath);
    if (hooks.shutdown) hooks.shutdown();
    if (code == 0 && hooks.exitCode) code = hooks.exitCode();
    return code;
}

} // namespace platform

// The browser's loop: requestAnimationFrame drives the frames, <emscripten/html5.h> brings touch, mouse,
// wheel and page visibility, WebGL 2 draws. It stands where the desktop has its SDL window.
#include "engine/audio/Audio.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/input/Input.h"
#include "engine/store/web/StoreWritten.h"
#include "platform/FrameTimes.h"
#include "platform/RenderScalePolicy.h"
#include "platform/Session.h"
#include "platform/WindowLoop.h"
#include "render/Renderer.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

namespace platform {
namespace {

constexpr const char* kCanvas = "#canvas";
// Device pixels per CSS pixel drawn at most: a phone's 2.6 or 3 would draw up to twice the pixels of
// 2 for a difference no one sees at arm's length, and text is still sharp at 2.
constexpr double kMaxPixelRatio = 2.0;
constexpr float kMaxFrameTime = 0.1f;
// An hour of frames at 60 Hz.
constexpr std::size_t kFrameTimesKept = 216000;

struct WebRun {
    GameHooks hooks;
    render::Renderer renderer;
    std::unique_ptr<Session> session;
    FrameTimes work{kFrameTimesKept};     // update and draw of each frame
    FrameTimes interval{kFrameTimesKept}; // from the start of the frame before
    RenderScalePolicy scalePolicy;
    float lowestScale = 1.0f;  // since the frame times last started over
    int width = 0, height = 0; // drawing buffer, in device pixels
    double scale = 1.0;        // drawing buffer pixels per CSS pixel
    double last = 0.0;         // start of the previous game frame, ms
    bool hidden = false;
    bool resumed = false; // the first frame after the page showed again has no interval
    bool mouseHeld = false;
    bool inRun = false; // as the page was last told, for its screen wake lock
    // Browser touch identifiers by engine finger (-1: free).
    std::array<long, 10> fingers{};
    int frame = 0;
    std::string stateText, timesText;
};

WebRun* s_run = nullptr;

// The drawing buffer's size: the canvas's CSS size times the device pixel ratio, capped.
void MeasureCanvas(WebRun& run, int& w, int& h) {
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    run.scale = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    w = std::max(1, static_cast<int>(std::lround(cssW * run.scale)));
    h = std::max(1, static_cast<int>(std::lround(cssH * run.scale)));
}

// How far the page's safe area (CSS env(safe-area-inset-*), the padding of its #safe-area probe) reaches
// into the canvas from side `side` (0 top, 1 right, 2 bottom, 3 left), in CSS pixels.
double CanvasInset(int side) {
    return EM_ASM_DOUBLE(
        {
            var probe = document.getElementById('safe-area');
            if (!probe || !Module.canvas) return 0;
            var style = getComputedStyle(probe);
            var r = Module.canvas.getBoundingClientRect();
            var page = document.documentElement;
            if ($0 == 0) return Math.max(0, parseFloat(style.paddingTop) - r.top);
            if ($0 == 1) return Math.max(0, r.right - (page.clientWidth - parseFloat(style.paddingRight)));
            if ($0 == 2) return Math.max(0, r.bottom - (page.clientHeight - parseFloat(style.paddingBottom)));
            return Math.max(0, parseFloat(style.paddingLeft) - r.left);
        },
        side);
}

// The safe area in device pixels of the drawing buffer.
void ReadSafeArea(const WebRun& run) {
    const auto inset = [&run](int side) {
        return static_cast<int>(std::lround(CanvasInset(side) * run.scale));
    };
    engine::Screen::SetSafeArea({inset(0), inset(1), inset(2), inset(3)});
}

void FitCanvas(WebRun& run) {
    int w = 0, h = 0;
    MeasureCanvas(run, w, h);
    ReadSafeArea(run);
    if (w == run.width && h == run.height) return;
    run.width = w;
    run.height = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    engine::Screen::SetSize(w, h);
    run.renderer.Resize(w, h);
}

// CSS pixels from the canvas's top-left to screen pixels from the bottom-left.
glm::vec2 ToScreen(const WebRun& run, double x, double y) {
    return {static_cast<float>(x * run.scale),
            static_cast<float>(run.height - 1) - static_cast<float>(y * run.scale)};
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    WebRun& run = *static_cast<WebRun*>(data);
    const glm::vec2 at = ToScreen(run, e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) {
        run.mouseHeld = true;
        engine::Input::PointerDown(0, at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && run.mouseHeld) {
        engine::Input::PointerMove(0, at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0 && run.mouseHeld) {
        run.mouseHeld = false;
        engine::Input::PointerUp(0, at);
    }
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
    // Steps away from the user, as a desktop wheel counts them: a notch is about 100 pixels or 3 lines.
    double perStep = 1.0;
    if (e->deltaMode == DOM_DELTA_PIXEL) perStep = 100.0;
    if (e->deltaMode == DOM_DELTA_LINE) perStep = 3.0;
    engine::Input::Scroll(static_cast<float>(-e->deltaY / perStep));
    return EM_TRUE;
}

int FingerOf(WebRun& run, long identifier, bool claim) {
    for (std::size_t i = 0; i < run.fingers.size(); ++i)
        if (run.fingers[i] == identifier) return static_cast<int>(i);
    if (!claim) return -1;
    for (std::size_t i = 0; i < run.fingers.size(); ++i) {
        if (run.fingers[i] == -1) {
            run.fingers[i] = identifier;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Touches take the engine's fingers in the order they land; the mouse is finger 0 too, and a browser
// sends no mouse events for a touch whose event is handled here.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    WebRun& run = *static_cast<WebRun*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const glm::vec2 at = ToScreen(run, static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        const int finger = FingerOf(run, t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
        if (finger < 0) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            engine::Input::PointerDown(finger, at);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            engine::Input::PointerMove(finger, at);
        } else {
            engine::Input::PointerUp(finger, at);
            run.fingers[static_cast<std::size_t>(finger)] = -1;
        }
    }
    return EM_TRUE;
}

// Hidden is the focus loss of a phone: the game pauses and flushes; shown again, it goes on from where
// it was, the time away not counted.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    WebRun& run = *static_cast<WebRun*>(data);
    const bool hidden = e->hidden != 0;
    if (hidden == run.hidden) return EM_TRUE;
    run.hidden = hidden;
    if (hidden) {
        run.session->Focus(false);
        emscripten_pause_main_loop();
    } else {
        run.last = emscripten_get_now();
        run.resumed = true;
        run.session->Focus(true);
        emscripten_resume_main_loop();
    }
    return EM_TRUE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    FitCanvas(*static_cast<WebRun*>(data));
    return EM_FALSE;
}

void Tick(void* data) {
    WebRun& run = *static_cast<WebRun*>(data);
    if (run.hidden) return;
    const double now = emscripten_get_now();
    // No faster than the frame rate the game asks for; a little early is on time, as display frames
    // do not land exactly.
    const double minFrame = 1000.0 / std::max(1, engine::Screen::TargetFrameRate());
    if (run.frame > 0 && now - run.last < minFrame * 0.9) return;
    if (run.hooks.finished && run.hooks.finished()) {
        emscripten_cancel_main_loop();
        run.session->Quit();
        if (run.hooks.shutdown) run.hooks.shutdown();
        return;
    }
    if (run.hooks.beforeFrame) run.hooks.beforeFrame();
    const float elapsed = run.frame == 0 ? 1.0f / 60.0f : static_cast<float>((now - run.last) / 1000.0);
    run.last = now;
    run.session->Frame(std::clamp(elapsed, 0.0f, kMaxFrameTime));
    run.renderer.DrawFrame();
    run.work.Add(emscripten_get_now() - now);
    if (run.frame > 0 && !run.resumed) {
        run.interval.Add(elapsed * 1000.0);
        // Frames that run long draw the scene at fewer pixels; frames on time again restore them.
        if (run.scalePolicy.Add(elapsed * 1000.0, minFrame)) {
            run.renderer.SetRenderScale(run.scalePolicy.Scale());
            run.lowestScale = std::min(run.lowestScale, run.scalePolicy.Scale());
        }
    }
    run.resumed = false;
    if (const bool inRun = run.hooks.inRun && run.hooks.inRun(); inRun != run.inRun) {
        run.inRun = inRun;
        EM_ASM(
            {
                if (Module.keepAwake) Module.keepAwake($0 != 0);
            },
            inRun);
    }
    if (run.frame++ == 0)
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
}

} // namespace

int RunWindow(const Options& options, const GameHooks& hooks) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    // Phones draw at two or three device pixels per CSS pixel, where multisampling costs more than it
    // shows; without a GPU (software WebGL) it would cost most of the frame.
    attributes.antialias = EM_FALSE;
    attributes.alpha = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        std::cerr << "lanefire: this browser offers no WebGL 2\n";
        return 1;
    }
    emscripten_webgl_make_context_current(context);

    // Lives as long as the page: the loop returns to the browser after each frame.
    s_run = new WebRun{};
    WebRun& run = *s_run;
    run.hooks = hooks;
    run.fingers.fill(-1);
    MeasureCanvas(run, run.width, run.height);
    emscripten_set_canvas_element_size(kCanvas, run.width, run.height);
    std::string error;
    if (!run.renderer.Init(run.width, run.height, error)) {
        std::cerr << "lanefire: renderer: " << error << "\n";
        return 1;
    }
    // Set before the session opens the save, which writes a fresh one at once.
    engine::SetStoreWrittenHook([] {
        EM_ASM({
            if (Module.saveWritten) Module.saveWritten();
        });
    });
    // The page asked the browser, before the game started, whether another tab owns the save.
    engine::SetStoreHeldElsewhere(EM_ASM_INT({ return Module.saveElsewhere ? 1 : 0; }) != 0);
    run.session = std::make_unique<Session>(options);
    // The page's audio waits for the first tap, which the toolchain's OpenAL resumes it on.
    engine::Audio::UseBackend(std::make_unique<engine::OpenAlBackend>());
    engine::Screen::SetSize(run.width, run.height);
    ReadSafeArea(run);
    engine::Screen::SetRefreshRate(60);
    if (hooks.boot) hooks.boot();
    if (hooks.bootFailed && hooks.bootFailed()) return 1;

    emscripten_set_mousedown_callback(kCanvas, &run, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &run, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &run, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, &run, EM_TRUE, OnWheel);
    emscripten_set_touchstart_callback(kCanvas, &run, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, &run, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, &run, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, &run, EM_TRUE, OnTouch);
    emscripten_set_visibilitychange_callback(&run, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &run, EM_FALSE, OnResize);
    // requestAnimationFrame; never returns here.
    emscripten_set_main_loop_arg(Tick, &run, 0, EM_TRUE);
    return 0;
}

} // namespace platform

// What the page's script reads: the state dump (the same JSON as --dump-state), and the frame times since
// the previous call that asked to start over, with the render scale now and the lowest since then.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanefire_state() {
    using platform::s_run;
    if (!s_run || !s_run->hooks.state) return "{}";
    s_run->stateText = s_run->hooks.state();
    return s_run->stateText.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* lanefire_frame_times(int restart) {
    using platform::s_run;
    if (!s_run) return "{}";
    const float scale = s_run->renderer.RenderScale();
    s_run->timesText = "{\"work\":" + s_run->work.Json() + ",\"interval\":" + s_run->interval.Json() +
                       ",\"renderScale\":" + std::to_string(scale) +
                       ",\"lowestRenderScale\":" + std::to_string(s_run->lowestScale) + "}";
    if (restart) {
        s_run->work.Clear();
        s_run->interval.Clear();
        s_run->lowestScale = scale;
    }
    return s_run->timesText.c_str();
}

#include "platform/HeadlessLoop.h"

#include "engine/input/Input.h"
#include "platform/OffscreenFrame.h"
#include "platform/Session.h"

#include <csignal>
#include <iostream>
#include <optional>

namespace platform {
namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signal) {
    g_stopSignal = signal;
}

// SIGTERM and SIGINT end the run after the frame under way, so the store is flushed and closed as at a
// normal end. The exit code says which signal it was (128 + its number), as a shell would.
void CatchStopSignals() {
    g_stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT}) ::sigaction(signal, &action, nullptr);
}

} // namespace

int RunHeadless(const Options& options, const GameHooks& hooks) {
    constexpr float kStep = 1.0f / 60.0f;
    CatchStopSignals();
    // Before the session, so that a run which cannot take its picture touches no save.
    std::optional<OffscreenFrame> picture;
    if (!options.screenshot.empty()) {
        std::string error;
        if (!picture.emplace().Open(options.width, options.height, options.renderScale, error)) {
            std::cerr << "lanefire: screenshot: " << error << "\n";
            return 1;
        }
    }
    Session session(options);
    engine::Screen::SetSize(options.width, options.height);
    engine::Screen::SetSafeArea(options.safeArea);
    if (hooks.boot) hooks.boot();
    if (hooks.bootFailed && hooks.bootFailed()) return 1;
    // Without a frame count or a script to end it, a headless run is one frame long.
    const int frames = options.frames >= 0 ? options.frames : (hooks.finished ? -1 : 1);
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (g_stopSignal != 0) break;
        if (hooks.finished && hooks.finished()) break;
        if (hooks.beforeFrame) hooks.beforeFrame();
        session.Frame(kStep);
    }
    if (g_stopSignal != 0) {
        session.Quit();
        return 128 + g_stopSignal;
    }
    int code = 0;
    if (picture) {
        std::string error;
        if (!picture->Capture(options.screenshot, error)) {
            std::cerr << "lanefire: screenshot: " << error << "\n";
            code = 1;
        }
    }
    session.Quit();
    if (hooks.shutdown) hooks.shutdown();
    if (code == 0 && hooks.exitCode) code = hooks.exitCode();
    return code;
}

} // namespace platform

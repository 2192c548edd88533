#include "platform/HeadlessLoop.h"

#include "platform/Session.h"

namespace platform {

int RunHeadless(const Options& options, const GameHooks& hooks) {
    constexpr float kStep = 1.0f / 60.0f;
    Session session(options);
    if (hooks.boot) hooks.boot();
    // Without a frame count or a script to end it, a headless run is one frame long.
    const int frames = options.frames >= 0 ? options.frames : (hooks.finished ? -1 : 1);
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (hooks.finished && hooks.finished()) break;
        if (hooks.beforeFrame) hooks.beforeFrame();
        session.Frame(kStep);
    }
    session.Quit();
    if (hooks.shutdown) hooks.shutdown();
    return hooks.exitCode ? hooks.exitCode() : 0;
}

} // namespace platform

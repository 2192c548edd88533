#pragma once

#include "platform/GameHooks.h"
#include "platform/Options.h"

namespace platform {

// Runs the game in an SDL2 window with the OpenGL renderer (mouse = touch, wheel = pinch).
// Works with SDL_VIDEODRIVER=offscreen and under xvfb-run. Returns the process exit code.
int RunWindow(const Options& options, const GameHooks& hooks);

} // namespace platform

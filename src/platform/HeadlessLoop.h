#pragma once

#include "platform/GameHooks.h"
#include "platform/Options.h"

namespace platform {

// Runs the game without a window at a fixed 1/60 s step. Returns the process exit code.
int RunHeadless(const Options& options, const GameHooks& hooks);

} // namespace platform

#pragma once

#include "platform/GameHooks.h"
#include "platform/Options.h"

namespace app {

// The game as the platform loops see it: boot, scripted input, state dump.
platform::GameHooks MakeGameHooks(const platform::Options& options);

} // namespace app
